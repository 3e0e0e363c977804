/*
 * Maps a question to JSON, prints it as indented text and releases its picture.
 */
#include "data/QuestionData.h"

#include "data/JsonRecord.h"

// ImageData has no entry here, which keeps the picture handle out of reading and writing.
const JsonSchema<QuestionData>& QuestionData::Schema() {
    static const JsonSchema<QuestionData> schema =
        JsonSchema<QuestionData>()
            .Member("id", &QuestionData::id)
            .Member("question", &QuestionData::question)
            .Member("options", &QuestionData::options)
            .Member("time_to_guess_in_seconds", &QuestionData::time_to_guess_in_seconds)
            .Member("fifty_fifties_remaining", &QuestionData::fifty_fifties_remaining)
            .Member("time_extensions_remaining", &QuestionData::time_extensions_remaining)
            .Member("question_number", &QuestionData::question_number)
            .Member("number_of_questions", &QuestionData::number_of_questions);
    return schema;
}

void QuestionData::Dispose() {
    // The picture may never have been set, or may be gone after an earlier call.
    if (!ImageData)
        return;
    // Disposed explicitly, since dropping this pointer alone would leave the handle alive for any
    // other owner.
    ImageData->Dispose();
    ImageData.reset();
}

std::string QuestionData::ToString() const {
    return JsonRecord::ToIndentedText(*this);
}
