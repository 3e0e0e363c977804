#pragma once

#include <simdjson.h>

#include <cstddef>
#include <cstdint>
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
class JsonNode {
public:
    JsonNode() = default;
    explicit JsonNode(simdjson::dom::element element) : element_(element), present_(true) {}

    bool is_null() const { return !present_ || Type() == simdjson::dom::element_type::NULL_VALUE; }
    bool is_boolean() const { return present_ && Type() == simdjson::dom::element_type::BOOL; }
    bool is_string() const { return present_ && Type() == simdjson::dom::element_type::STRING; }
    bool is_array() const { return present_ && Type() == simdjson::dom::element_type::ARRAY; }
    bool is_object() const { return present_ && Type() == simdjson::dom::element_type::OBJECT; }
    bool is_structured() const { return is_array() || is_object(); }
    bool is_number() const { return is_number_integer() || is_number_float(); }
    // Whole numbers, as the text wrote them (no fraction, no exponent).
    bool is_number_integer() const {
        return present_ && (Type() == simdjson::dom::element_type::INT64 ||
                            Type() == simdjson::dom::element_type::UINT64);
    }
    // Whole numbers at or above zero.
    bool is_number_unsigned() const {
        return present_ && (Type() == simdjson::dom::element_type::UINT64 ||
                            (Type() == simdjson::dom::element_type::INT64 && Int64() >= 0));
    }
    // Whole numbers too large for Int64 (at or above 2^63).
    bool is_number_big_unsigned() const {
        return present_ && Type() == simdjson::dom::element_type::UINT64;
    }
    bool is_number_float() const { return present_ && Type() == simdjson::dom::element_type::DOUBLE; }
    // The type's name in error texts: null, boolean, number, string, array, object.
    const char* type_name() const;

    // The value itself; the type must be the one asked for (checked above).
    bool Bool() const { return Get<bool>(); }
    std::string_view String() const { return Get<std::string_view>(); }
    std::int64_t Int64() const { return Get<std::int64_t>(); }
    std::uint64_t Uint64() const { return Get<std::uint64_t>(); }
    // Any number as a double.
    double Double() const { return Get<double>(); }
    // Whole numbers as a signed value; false when out of its range.
    bool TryInt64(std::int64_t& out) const {
        return element_.get_int64().get(out) == simdjson::SUCCESS;
    }

    // Members of an object, elements of an array; 0 for anything else.
    std::size_t size() const;
    bool empty() const { return size() == 0; }

    // The member of an object with this key (a key given twice: the last one);
    // a null node when there is none or this is not an object.
    JsonNode Find(std::string_view key) const;
    JsonNode operator[](std::string_view key) const { return Find(key); }
    bool contains(std::string_view key) const { return Find(key).present_; }
    // As Find, but a missing member throws JsonReadError.
    JsonNode at(std::string_view key) const;
    bool present() const { return present_; }

    // Members of an object in document order; nothing for anything else.
    JsonRange<JsonMemberIterator> Members() const;
    // Elements of an array in order; nothing for anything else.
    JsonRange<JsonItemIterator> Items() const;

    // A copy of the value as a tree, for values kept as they came and written
    // back later. Numbers keep their kind (whole numbers at or above zero are
    // unsigned, as when written), so the tree writes the same text.
    Json ToTree() const;

private:
    simdjson::dom::element_type Type() const { return element_.type(); }
    template <typename T>
    T Get() const {
        T value{};
        if (element_.get(value) != simdjson::SUCCESS)
            return T{};
        return value;
    }

    simdjson::dom::element element_;
    bool present_ = false;
};

// A member of an object: its key and value live as long as the document.
struct JsonMember {
    std::string_view key;
    JsonNode value;
};

class JsonMemberIterator {
public:
    explicit JsonMemberIterator(simdjson::dom::object::iterator it) : it_(it) {}
    JsonMember operator*() const { return {it_.key(), JsonNode(it_.value())}; }
    JsonMemberIterator& operator++() {
        ++it_;
        return *this;
    }
    bool operator!=(const JsonMemberIterator& other) const { return it_ != other.it_; }

private:
    simdjson::dom::object::iterator it_;
};

class JsonItemIterator {
public:
    explicit JsonItemIterator(simdjson::dom::array::iterator it) : it_(it) {}
    JsonNode operator*() const { return JsonNode(*it_); }
    JsonItemIterator& operator++() {
        ++it_;
        return *this;
    }
    bool operator!=(const JsonItemIterator& other) const { return it_ != other.it_; }

private:
    simdjson::dom::array::iterator it_;
};

template <typename It>
struct JsonRange {
    It first, last;
    It begin() const { return first; }
    It end() const { return last; }
};

inline JsonRange<JsonMemberIterator> JsonNode::Members() const {
    if (!is_object())
        return {JsonMemberIterator({}), JsonMemberIterator({})};
    const simdjson::dom::object object = Get<simdjson::dom::object>();
    return {JsonMemberIterator(object.begin()), JsonMemberIterator(object.end())};
}

inline JsonRange<JsonItemIterator> JsonNode::Items() const {
    if (!is_array())
        return {JsonItemIterator({}), JsonItemIterator({})};
    const simdjson::dom::array array = Get<simdjson::dom::array>();
    return {JsonItemIterator(array.begin()), JsonItemIterator(array.end())};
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
