#include "data/JsonText.h"

std::optional<Json> JsonText::TryParse(std::string_view text, std::string* error) {
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        // Parse again with exceptions only to learn where the text breaks.
        if (error != nullptr) {
            try {
                Json unused = Json::parse(text.begin(), text.end());
                *error = "Unreadable JSON";
            } catch (const Json::parse_error& e) {
                *error = e.what();
            }
        }
        return std::nullopt;
    }
    return parsed;
}

Json JsonText::Parse(std::string_view text) {
    std::string error;
    std::optional<Json> parsed = TryParse(text, &error);
    if (!parsed)
        throw JsonReadError(error);
    return std::move(*parsed);
}

std::string JsonText::Indented(const Json& json) {
    return json.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::string JsonText::Compact(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}
