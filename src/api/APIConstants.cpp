/*
 * Turns the numeric code of a server answer into a title and message for the player, and adds the
 * error details the server sent as JSON. GetApiResponseDataByCode copies a row from a fixed table;
 * TryParseException then fills the exception part of that copy from the answer's body. Text that
 * can't be used is at most logged and leaves the copy unchanged, so both calls are made without
 * expecting an exception for bad input.
 */
#include "api/APIConstants.h"


#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <stdexcept>

#include "json/JsonText.h"
#include "engine/Debug.h"

namespace {

constexpr const char* kGenericMessage =
    "Something unexpected happened.\n\nGo back or report the bug to support if this keeps "
    "happening...";
constexpr const char* kMaintenanceMessage =
    "We're currently updating our servers. This should only last for a few minutes. Please "
    "retry in a few minutes or try again later...";

// Built once, on the first call, and constant from then on. The empty last member of each row is
// the exception part, which is filled only in the copies handed out.
const std::map<std::int64_t, APIConstants::ApiResponseData>& Table() {
    static const std::map<std::int64_t, APIConstants::ApiResponseData> table = [] {
        std::map<std::int64_t, APIConstants::ApiResponseData> rows;
        auto add = [&rows](std::int64_t code, const char* format, const char* title,
                           const char* message) {
            rows[code] = APIConstants::ApiResponseData{code, format, title, message, {}};
        };
        add(200, "OK", "Completed", "");
        add(201, "Created", "Created", "");
        add(400, "Bad Request", "Whoops!", kGenericMessage);
        add(401, "Unauthorized", "Whoops!", kGenericMessage);
        add(403, "Forbidden", "Whoops!", kGenericMessage);
        add(404, "Not Found", "Whoops!", kGenericMessage);
        add(409, "Conflict", "Conflict", "This action already was performed!");
        add(500, "Internal Server Error", "Whoops!", kGenericMessage);
        add(502, "Bad Gateway", "Down for Maintenance", kMaintenanceMessage);
        add(503, "Service Maintenance", "Down for Maintenance", kMaintenanceMessage);
        add(504, "Gateway Timeout", "Down for Maintenance", kMaintenanceMessage);
        return rows;
    }();
    return table;
}

bool IsBlank(const std::string& text) {
    // The cast is required: isspace has undefined behaviour for negative values, which a plain
    // char can have for non-ASCII bytes. Empty text counts as blank.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

// Looks only at the first and last character, without trimming, so an object followed by a line
// break is turned away. The text must not be empty, because front and back are undefined then.
bool LooksLikeJson(const std::string& text) {
    return (text.front() == '{' && text.back() == '}') ||
           (text.front() == '[' && text.back() == ']');
}

// Reads one text member: absent or null leaves the target as it was; any
// other type makes the whole read fail.
void ReadText(JsonNode object, const char* key, std::string& target) {
    JsonNode value = object.Find(key);
    if (value.is_null())
        return;
    if (!value.is_string())
        throw std::runtime_error("The member " + std::string(key) + " is a " + value.type_name() +
                                 ", not a text.");
    target = value.String();
}

}  // namespace

APIConstants::ApiResponseData APIConstants::GetApiResponseDataByCode(std::int64_t code) {
    auto it = Table().find(code);
    if (it != Table().end())
        return it->second;
    // An unlisted code is not kept: asking for 418 returns a record with Code 0 and the title
    // "Undefined".
    return ApiResponseData{0, "", "Undefined", "This code wasn't found", {}};
}

void APIConstants::ApiResponseData::TryParseException(const std::string* text) {
    // The order matters: the null test protects the dereferences, and the empty test protects
    // front and back in LooksLikeJson. Plain text bodies end here without a log entry.
    if (text == nullptr || text->empty() || IsBlank(*text) || !LooksLikeJson(*text))
        return;
    std::string parseError;
    const std::optional<JsonDocument> parsed = JsonText::TryParse(*text, &parseError);
    if (!parsed) {  // broken syntax, a number out of range, too deep
        engine::Debug::Log("Couldn't parse the string: <" + *text +
                           "> to JSON object. Bad string format! Msg: " + parseError);
        return;
    }
    const JsonNode document = parsed->Root();
    try {
        // An array passes LooksLikeJson and parses well, but has no named members, so it is
        // refused here with a warning.
        if (!document.is_object())
            throw std::runtime_error("Cannot read " + std::string(document.type_name()) +
                                     " as an error object.");
        // Both members are read into a copy that is moved back only when both succeed. For
        // {"error":"E","message":5} the error is read, the number makes ReadText throw, and the
        // stored exception keeps its old texts.
        APIConstants::ApiResponseException parsed = ApiResponseException;
        ReadText(document, "error", parsed.error);
        ReadText(document, "message", parsed.message);
        ApiResponseException = std::move(parsed);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning("Couldn't parse the string: <" + *text +
                                  "> to JSON object. Msg: " + e.what());
    }
}

void APIConstants::ApiResponseData::HandleDeserializationError(const void* /*sender*/,
                                                               bool& handled) {
    engine::Debug::Log("HandleDeserializationError");
    handled = true;
}

std::string APIConstants::ApiResponseData::ToString() const {
    return "Code: <" + std::to_string(Code) + ">, Network format: <" + NetworkFormat + ">" +
           "\nTitle: <" + Title + ">, Message: <" + Message + ">" + "\nException error: <" +
           ApiResponseException.error + ">, Message: <" + ApiResponseException.message + ">";
}
