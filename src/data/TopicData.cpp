/*
 * Describes a topic's JSON on top of BaseQuizGroupData and holds back image set-up while
 * IsRequesting is set.
 */
#include "data/TopicData.h"

#include "data/JsonRecord.h"

// Defaulting it outside the class makes it user-provided; "= default" in the header would bring
// the zeroing back.
TopicData::TopicData() = default;

const JsonSchema<TopicData>& TopicData::Schema() {
    static const JsonSchema<TopicData> schema =
        JsonSchema<TopicData>()
            .Inherit<BaseQuizGroupData>()
            .Member("image_square", &TopicData::image_square)
            .Member("category_id", &TopicData::category_id)
            .Member("number_of_questions", &TopicData::number_of_questions)
            .Member("completion_percentage", &TopicData::completion_percentage)
            .Member("eligible", &TopicData::eligible);
    return schema;
}

void TopicData::InitializeImageData(std::shared_ptr<BaseImageData> imageData) {
    // The handle is dropped, not queued; setting it takes another call.
    if (IsRequesting)
        return;
    BaseQuizGroupData::InitializeImageData(std::move(imageData));
}

Json TopicData::ToJson() const {
    return JsonRecord::ToJson(*this);
}
