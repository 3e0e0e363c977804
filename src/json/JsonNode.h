#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "json/JsonTree.h"

class JsonMemberIterator;
class JsonItemIterator;
template <typename It>
struct JsonRange;

// One value of a document kept whole (JsonDocument): small texts looked up
// at will, such as push payloads and stored settings. A node is valid while
// its document lives. A node made without a document, and the member of an
// object that lacks it, reads as a JSON null. Records are not read from here
// but from the text, in one pass (JsonInput).
class JsonNode {
public:
    JsonNode() = default;
    explicit JsonNode(const Json* value) : value_(value) {}

    bool is_null() const { return value_ == nullptr || value_->is_null(); }
    bool is_boolean() const { return value_ != nullptr && value_->is_boolean(); }
    bool is_string() const { return value_ != nullptr && value_->is_string(); }
    bool is_array() const { return value_ != nullptr && value_->is_array(); }
    bool is_object() const { return value_ != nullptr && value_->is_object(); }
    bool is_structured() const { return is_array() || is_object(); }
    bool is_number() const { return is_number_integer() || is_number_float(); }
    // Whole numbers, as the text wrote them (no fraction, no exponent).
    bool is_number_integer() const { return value_ != nullptr && value_->is_number_integer(); }
    // Whole numbers at or above zero.
    bool is_number_unsigned() const {
        return is_number_integer() && (value_->is_number_unsigned() || value_->get<std::int64_t>() >= 0);
    }
    // Whole numbers too large for Int64 (at or above 2^63).
    bool is_number_big_unsigned() const {
        return value_ != nullptr && value_->is_number_unsigned() &&
               value_->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX);
    }
    bool is_number_float() const { return value_ != nullptr && value_->is_number_float(); }
    // The type's name in error texts: null, boolean, number, string, array, object.
    const char* type_name() const;

    // The value itself; the type must be the one asked for (checked above),
    // else the type's zero.
    bool Bool() const { return is_boolean() && value_->get<bool>(); }
    std::string_view String() const;
    std::int64_t Int64() const { return is_number() ? value_->get<std::int64_t>() : 0; }
    std::uint64_t Uint64() const { return is_number() ? value_->get<std::uint64_t>() : 0; }
    // Any number as a double.
    double Double() const { return is_number() ? value_->get<double>() : 0.0; }
    // Whole numbers as a signed value; false when out of its range.
    bool TryInt64(std::int64_t& out) const {
        if (!is_number_integer() || is_number_big_unsigned())
            return false;
        out = value_->get<std::int64_t>();
        return true;
    }

    // Members of an object, elements of an array; 0 for anything else.
    std::size_t size() const { return is_structured() ? value_->size() : 0; }
    bool empty() const { return size() == 0; }

    // The member of an object with this key (a key given twice: the last one);
    // a null node when there is none or this is not an object.
    JsonNode Find(std::string_view key) const;
    JsonNode operator[](std::string_view key) const { return Find(key); }
    bool contains(std::string_view key) const { return Find(key).present(); }
    // As Find, but a missing member throws JsonReadError.
    JsonNode at(std::string_view key) const;
    bool present() const { return value_ != nullptr; }

    // Members of an object in document order; nothing for anything else.
    JsonRange<JsonMemberIterator> Members() const;
    // Elements of an array in order; nothing for anything else.
    JsonRange<JsonItemIterator> Items() const;

    // The value as a tree (a JSON null for a missing one), and a copy of it
    // for values kept as they came and written back later.
    const Json& Tree() const;
    Json ToTree() const { return Tree(); }

private:
    const Json* value_ = nullptr;
};

// A member of an object: its key and value live as long as the document.
struct JsonMember {
    std::string_view key;
    JsonNode value;
};

class JsonMemberIterator {
public:
    explicit JsonMemberIterator(Json::const_iterator it) : it_(it) {}
    JsonMember operator*() const { return {it_.key(), JsonNode(&it_.value())}; }
    JsonMemberIterator& operator++() {
        ++it_;
        return *this;
    }
    bool operator!=(const JsonMemberIterator& other) const { return it_ != other.it_; }

private:
    Json::const_iterator it_;
};

class JsonItemIterator {
public:
    explicit JsonItemIterator(Json::const_iterator it) : it_(it) {}
    JsonNode operator*() const { return JsonNode(&*it_); }
    JsonItemIterator& operator++() {
        ++it_;
        return *this;
    }
    bool operator!=(const JsonItemIterator& other) const { return it_ != other.it_; }

private:
    Json::const_iterator it_;
};

template <typename It>
struct JsonRange {
    It first, last;
    It begin() const { return first; }
    It end() const { return last; }
};

// A document kept whole: owns what its nodes point into. Moving it keeps the
// nodes valid.
class JsonDocument {
public:
    JsonDocument() = default;
    explicit JsonDocument(Json tree) : tree_(std::make_unique<const Json>(std::move(tree))) {}

    JsonNode Root() const { return JsonNode(tree_.get()); }

private:
    std::unique_ptr<const Json> tree_;
};
