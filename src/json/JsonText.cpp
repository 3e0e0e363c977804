#include "json/JsonText.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// One parser per thread, kept: its buffers grow to the largest text seen and
// are reused, and documents it fills are owned by their JsonDocument.
simdjson::dom::parser& Parser() {
    thread_local simdjson::dom::parser parser = [] {
        simdjson::dom::parser made;
        // The depth limit counts brackets the way a reader recurses: the
        // parser knows strings, so brackets inside texts never count. Its
        // count includes the document's own level, hence one more.
        if (made.allocate(simdjson::SIMDJSON_PADDING, JsonText::kMaxDepth + 1) != simdjson::SUCCESS)
            throw std::bad_alloc();
        return made;
    }();
    return parser;
}

// The parser reads past the end of its input: the text is copied into a
// buffer with room behind it, kept per thread.
const std::uint8_t* Padded(std::string_view text) {
    thread_local std::vector<std::uint8_t> buffer;
    if (buffer.size() < text.size() + simdjson::SIMDJSON_PADDING)
        buffer.resize(text.size() + simdjson::SIMDJSON_PADDING);
    if (!text.empty())
        std::memcpy(buffer.data(), text.data(), text.size());
    std::memset(buffer.data() + text.size(), 0, simdjson::SIMDJSON_PADDING);
    return buffer.data();
}

// A finished document leaves its storage behind for the next parse on the
// same thread: a large answer then reuses pages already mapped instead of
// faulting in fresh ones (and handing them back) on every read.
thread_local bool spareDocumentGone = false;
struct SpareDocument {
    std::unique_ptr<simdjson::dom::document> document;
    ~SpareDocument() { spareDocumentGone = true; }
};
thread_local SpareDocument spareDocument;

std::unique_ptr<simdjson::dom::document> TakeDocument() {
    if (!spareDocumentGone && spareDocument.document)
        return std::move(spareDocument.document);
    return std::make_unique<simdjson::dom::document>();
}

std::string ErrorText(simdjson::error_code code) {
    if (code == simdjson::DEPTH_ERROR)
        return "Unreadable JSON: nested deeper than " + std::to_string(JsonText::kMaxDepth) + " levels";
    return "Unreadable JSON: " + std::string(simdjson::error_message(code));
}

}  // namespace

const char* JsonNode::type_name() const {
    switch (present_tag()) {
    case 't':
    case 'f': return "boolean";
    case '"': return "string";
    case '[': return "array";
    case '{': return "object";
    case 'l':
    case 'u':
    case 'd': return "number";
    default: return "null";
    }
}

std::size_t JsonNode::size() const {
    if (!is_structured())
        return 0;
    const std::size_t count = (*word_ >> 32) & kCountSaturated;
    if (count < kCountSaturated)
        return count;
    // The tape's count stops at its field's width: larger ones are counted.
    std::size_t counted = 0;
    if (is_object()) {
        for (auto it = Members().begin(), end = Members().end(); it != end; ++it)
            ++counted;
    } else {
        for (auto it = Items().begin(), end = Items().end(); it != end; ++it)
            ++counted;
    }
    return counted;
}

JsonNode JsonNode::Find(std::string_view key) const {
    JsonNode found;
    for (const JsonMember& member : Members()) {
        if (member.key == key)
            found = member.value;
    }
    return found;
}

JsonNode JsonNode::at(std::string_view key) const {
    if (!is_object())
        throw JsonReadError("Cannot use at() with " + std::string(type_name()) + ".");
    JsonNode found = Find(key);
    if (!found.present())
        throw JsonReadError("Key '" + std::string(key) + "' not found.");
    return found;
}

Json JsonNode::ToTree() const {
    switch (present_tag()) {
    case 't': return Json(true);
    case 'f': return Json(false);
    case '"': return Json(std::string(String()));
    case 'l':
        if (Int64() >= 0)
            return Json(static_cast<std::uint64_t>(Int64()));
        return Json(Int64());
    case 'u': return Json(Uint64());
    case 'd': return Json(Double());
    case '[': {
        Json array = Json::array();
        for (JsonNode item : Items())
            array.push_back(item.ToTree());
        return array;
    }
    case '{': {
        Json object = Json::object();
        for (const JsonMember& member : Members())
            object[std::string(member.key)] = member.value.ToTree();
        return object;
    }
    default: return Json(nullptr);
    }
}

JsonDocument::JsonDocument() : document_(TakeDocument()) {}

JsonDocument::~JsonDocument() {
    if (document_ && !spareDocumentGone && !spareDocument.document)
        spareDocument.document = std::move(document_);
}

std::optional<JsonDocument> JsonText::TryParse(std::string_view text, std::string* error) {
    JsonDocument document;
    simdjson::dom::element root;
    const simdjson::error_code code =
        Parser()
            .parse_into_document(*document.document_, Padded(text), text.size(),
                                 /*realloc_if_needed=*/false)
            .get(root);
    if (code != simdjson::SUCCESS) {
        if (error != nullptr)
            *error = ErrorText(code);
        return std::nullopt;
    }
    // The tape opens with the document's own word; the root value follows it.
    document.root_ = JsonNode(document.document_.get(), document.document_->tape.get() + 1);
    return document;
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
    // As for trees: scalars are written as a tree writes them, containers cut
    // member by member.
    if (!value.is_structured())
        return Excerpt(value.ToTree());
    std::string text(1, value.is_array() ? '[' : '{');
    bool first = true;
    auto add = [&](std::string_view key, JsonNode item) {
        if (!first)
            text += ',';
        first = false;
        if (value.is_object())
            text += Compact(Json(std::string(key))) + ':';
        text += Excerpt(item);
    };
    if (value.is_object()) {
        for (const JsonMember& member : value.Members()) {
            if (text.size() > kExcerptLength)
                break;
            add(member.key, member.value);
        }
    } else {
        for (JsonNode item : value.Items()) {
            if (text.size() > kExcerptLength)
                break;
            add({}, item);
        }
    }
    text += value.is_array() ? ']' : '}';
    return Excerpt(std::string_view(text));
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
