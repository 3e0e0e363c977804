#include "json/JsonText.h"

#include "json/JsonInput.h"

namespace {

const Json& EmptyObject() {
    static const Json empty = Json::object();
    return empty;
}

const Json& EmptyArray() {
    static const Json empty = Json::array();
    return empty;
}

}  // namespace

const char* JsonNode::type_name() const {
    if (is_null())
        return "null";
    if (is_boolean())
        return "boolean";
    if (is_string())
        return "string";
    if (is_array())
        return "array";
    if (is_object())
        return "object";
    return "number";
}

std::string_view JsonNode::String() const {
    if (!is_string())
        return {};
    return value_->get_ref<const std::string&>();
}

JsonNode JsonNode::Find(std::string_view key) const {
    if (!is_object())
        return JsonNode();
    // A document's objects hold each key once, with its last value.
    const auto found = value_->find(key);
    return found == value_->end() ? JsonNode() : JsonNode(&*found);
}

JsonNode JsonNode::at(std::string_view key) const {
    if (!is_object())
        throw JsonReadError("Cannot use at() with " + std::string(type_name()) + ".");
    JsonNode found = Find(key);
    if (!found.present())
        throw JsonReadError("Key '" + std::string(key) + "' not found.");
    return found;
}

const Json& JsonNode::Tree() const {
    static const Json null;
    return value_ != nullptr ? *value_ : null;
}

JsonRange<JsonMemberIterator> JsonNode::Members() const {
    const Json& object = is_object() ? *value_ : EmptyObject();
    return {JsonMemberIterator(object.begin()), JsonMemberIterator(object.end())};
}

JsonRange<JsonItemIterator> JsonNode::Items() const {
    const Json& array = is_array() ? *value_ : EmptyArray();
    return {JsonItemIterator(array.begin()), JsonItemIterator(array.end())};
}

std::optional<JsonDocument> JsonText::TryParse(std::string_view text, std::string* error) {
    try {
        JsonPass pass(text);
        Json tree = pass.Root().ToTree();
        pass.Finish();
        return JsonDocument(std::move(tree));
    } catch (const JsonUnreadable& unreadable) {
        if (error != nullptr)
            *error = unreadable.what();
        return std::nullopt;
    }
}

JsonDocument JsonText::Parse(std::string_view text) {
    std::string error;
    std::optional<JsonDocument> parsed = TryParse(text, &error);
    if (!parsed)
        throw JsonReadError(error);
    return std::move(*parsed);
}

std::string JsonText::Excerpt(const Json& value) {
    // Containers are cut before they are written out whole: a large answer
    // costs no more than its first members.
    if (!value.is_structured())
        return Excerpt(std::string_view(Compact(value)));
    std::string text(1, value.is_array() ? '[' : '{');
    for (auto it = value.begin(); it != value.end() && text.size() <= kExcerptLength; ++it) {
        if (it != value.begin())
            text += ',';
        if (value.is_object())
            text += Compact(Json(it.key())) + ':';
        text += Excerpt(it.value());
    }
    text += value.is_array() ? ']' : '}';
    return Excerpt(std::string_view(text));
}

std::string JsonText::Excerpt(JsonNode value) {
    return Excerpt(value.Tree());
}

std::string JsonText::Excerpt(std::string_view text) {
    if (text.size() <= kExcerptLength)
        return std::string(text);
    // Cut before a character, not inside one.
    std::size_t cut = kExcerptLength;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "...";
}

std::string JsonText::Indented(const Json& json) {
    return json.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::string JsonText::Compact(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}
