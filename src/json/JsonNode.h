#pragma once

#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "json/JsonTree.h"

class JsonMemberIterator;
class JsonItemIterator;
template <typename It>
struct JsonRange;

// One value of a parsed document (JsonDocument), read in place: no copy of
// the text is made. A node is valid while its document lives. A node made
// without a document, and the member of an object that lacks it, reads as a
// JSON null.
//
// A node is a cursor on the parser's tape (one 64-bit word per value: a type
// letter in the top byte, a payload below; numbers keep their bits in the
// next word, texts an offset into the document's string buffer, where a
// 32-bit length precedes the characters; an opening bracket holds the index
// after its closing one and, in bits 32-55, its count of members). Two
// pointers wide and trivially copied, a node travels in registers: readers
// pass one per member of every object read.
class JsonNode {
public:
    JsonNode() = default;

    bool is_null() const { return word_ == nullptr || Tag() == 'n'; }
    bool is_boolean() const { return present_tag() == 't' || present_tag() == 'f'; }
    bool is_string() const { return present_tag() == '"'; }
    bool is_array() const { return present_tag() == '['; }
    bool is_object() const { return present_tag() == '{'; }
    bool is_structured() const { return is_array() || is_object(); }
    bool is_number() const { return is_number_integer() || is_number_float(); }
    // Whole numbers, as the text wrote them (no fraction, no exponent).
    bool is_number_integer() const { return present_tag() == 'l' || present_tag() == 'u'; }
    // Whole numbers at or above zero.
    bool is_number_unsigned() const {
        return present_tag() == 'u' || (present_tag() == 'l' && NumberBits<std::int64_t>() >= 0);
    }
    // Whole numbers too large for Int64 (at or above 2^63).
    bool is_number_big_unsigned() const { return present_tag() == 'u'; }
    bool is_number_float() const { return present_tag() == 'd'; }
    // The type's name in error texts: null, boolean, number, string, array, object.
    const char* type_name() const;

    // The value itself; the type must be the one asked for (checked above):
    // anything else reads as the type's zero.
    bool Bool() const { return present_tag() == 't'; }
    std::string_view String() const { return is_string() ? Text() : std::string_view(); }
    std::int64_t Int64() const {
        std::int64_t value = 0;
        return TryInt64(value) ? value : 0;
    }
    std::uint64_t Uint64() const {
        if (present_tag() == 'u')
            return NumberBits<std::uint64_t>();
        if (present_tag() == 'l' && NumberBits<std::int64_t>() >= 0)
            return static_cast<std::uint64_t>(NumberBits<std::int64_t>());
        return 0;
    }
    // Any number as a double.
    double Double() const {
        switch (present_tag()) {
        case 'd': return NumberBits<double>();
        case 'l': return static_cast<double>(NumberBits<std::int64_t>());
        case 'u': return static_cast<double>(NumberBits<std::uint64_t>());
        default: return 0.0;
        }
    }
    // Whole numbers as a signed value; false when out of its range or not a
    // whole number.
    bool TryInt64(std::int64_t& out) const {
        if (present_tag() == 'l') {
            out = NumberBits<std::int64_t>();
            return true;
        }
        if (present_tag() == 'u' &&
            NumberBits<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX)) {
            out = static_cast<std::int64_t>(NumberBits<std::uint64_t>());
            return true;
        }
        return false;
    }

    // Members of an object, elements of an array; 0 for anything else.
    std::size_t size() const;
    bool empty() const { return size() == 0; }

    // The member of an object with this key (a key given twice: the last one);
    // a null node when there is none or this is not an object.
    JsonNode Find(std::string_view key) const;
    JsonNode operator[](std::string_view key) const { return Find(key); }
    bool contains(std::string_view key) const { return Find(key).present(); }
    // As Find, but a missing member throws JsonReadError.
    JsonNode at(std::string_view key) const;
    bool present() const { return word_ != nullptr; }

    // Members of an object in document order; nothing for anything else.
    JsonRange<JsonMemberIterator> Members() const;
    // Elements of an array in order; nothing for anything else.
    JsonRange<JsonItemIterator> Items() const;

    // A copy of the value as a tree, for values kept as they came and written
    // back later. Numbers keep their kind (whole numbers at or above zero are
    // unsigned, as when written), so the tree writes the same text.
    Json ToTree() const;

private:
    friend class JsonText;
    friend class JsonMemberIterator;
    friend class JsonItemIterator;

    static constexpr std::uint64_t kPayload = (std::uint64_t(1) << 56) - 1;
    static constexpr std::uint64_t kCountSaturated = 0xFFFFFF;

    JsonNode(const simdjson::dom::document* doc, const std::uint64_t* word) : doc_(doc), word_(word) {}

    char Tag() const { return static_cast<char>(*word_ >> 56); }
    // The characters of a text (a string value or a member's key).
    std::string_view Text() const { return TextAt(doc_->string_buf.get(), word_); }
    // The type letter, or none for a missing node.
    char present_tag() const { return word_ == nullptr ? '\0' : Tag(); }
    template <typename T>
    T NumberBits() const {
        T value;
        std::memcpy(&value, word_ + 1, sizeof value);
        return value;
    }
    // The word after this value, and after the closing bracket of a container.
    const std::uint64_t* After() const { return Next(doc_->tape.get(), word_); }
    // The word after the value at `word` of the tape that starts at `tape`.
    static const std::uint64_t* Next(const std::uint64_t* tape, const std::uint64_t* word) {
        switch (static_cast<char>(*word >> 56)) {
        case '{':
        case '[': return tape + static_cast<std::uint32_t>(*word);
        case 'l':
        case 'u':
        case 'd': return word + 2;
        default: return word + 1;
        }
    }
    // The characters of the text at `word`, in the string buffer at `strings`.
    static std::string_view TextAt(const std::uint8_t* strings, const std::uint64_t* word) {
        const std::uint8_t* at = strings + (*word & kPayload);
        std::uint32_t length;
        std::memcpy(&length, at, sizeof length);
        return {reinterpret_cast<const char*>(at + sizeof length), length};
    }

    const simdjson::dom::document* doc_ = nullptr;
    const std::uint64_t* word_ = nullptr;
};

// A member of an object: its key and value live as long as the document.
struct JsonMember {
    std::string_view key;
    JsonNode value;
};

// At a member's key; the value is the word after it. The iterators keep the
// tape's and the string buffer's starts: reaching them through the document
// would be a load per step, repeated after every store the reader makes
// (records are filled with characters, which may alias anything).
class JsonMemberIterator {
public:
    JsonMemberIterator() = default;
    JsonMember operator*() const {
        return {JsonNode::TextAt(strings_, at_), JsonNode(doc_, at_ + 1)};
    }
    JsonMemberIterator& operator++() {
        at_ = JsonNode::Next(tape_, at_ + 1);
        return *this;
    }
    bool operator!=(const JsonMemberIterator& other) const { return at_ != other.at_; }

private:
    friend class JsonNode;
    JsonMemberIterator(const simdjson::dom::document* doc, const std::uint64_t* at)
        : doc_(doc), at_(at), tape_(doc->tape.get()), strings_(doc->string_buf.get()) {}
    const simdjson::dom::document* doc_ = nullptr;
    const std::uint64_t* at_ = nullptr;
    const std::uint64_t* tape_ = nullptr;
    const std::uint8_t* strings_ = nullptr;
};

class JsonItemIterator {
public:
    JsonItemIterator() = default;
    JsonNode operator*() const { return JsonNode(doc_, at_); }
    JsonItemIterator& operator++() {
        at_ = JsonNode::Next(tape_, at_);
        return *this;
    }
    bool operator!=(const JsonItemIterator& other) const { return at_ != other.at_; }

private:
    friend class JsonNode;
    JsonItemIterator(const simdjson::dom::document* doc, const std::uint64_t* at)
        : doc_(doc), at_(at), tape_(doc->tape.get()) {}
    const simdjson::dom::document* doc_ = nullptr;
    const std::uint64_t* at_ = nullptr;
    const std::uint64_t* tape_ = nullptr;
};

template <typename It>
struct JsonRange {
    It first, last;
    It begin() const { return first; }
    It end() const { return last; }
};

// A container's members lie between its bracket and the closing one, the
// word before After().
inline JsonRange<JsonMemberIterator> JsonNode::Members() const {
    if (!is_object())
        return {};
    return {JsonMemberIterator(doc_, word_ + 1), JsonMemberIterator(doc_, After() - 1)};
}

inline JsonRange<JsonItemIterator> JsonNode::Items() const {
    if (!is_array())
        return {};
    return {JsonItemIterator(doc_, word_ + 1), JsonItemIterator(doc_, After() - 1)};
}

// A parsed document: owns what its nodes point into. Moving it keeps the
// nodes valid.
class JsonDocument {
public:
    JsonDocument();
    JsonDocument(JsonDocument&&) noexcept = default;
    JsonDocument& operator=(JsonDocument&&) noexcept = default;
    ~JsonDocument();

    JsonNode Root() const { return root_; }

private:
    friend class JsonText;
    std::unique_ptr<simdjson::dom::document> document_;
    JsonNode root_;
};
