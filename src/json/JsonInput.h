#pragma once

#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "json/JsonTree.h"

// Reading JSON text forward, in one pass: the text is indexed once, then its
// values are read straight where they go, in document order, each once. No
// tree of the whole text is built. Text that is not JSON is refused as it is
// met (JsonUnreadable); a value read by nobody is still checked as it is
// passed, so text that is broken anywhere never reads as a success.

// The text itself cannot be read: broken syntax, nested deeper than the
// limit, a number out of range. No member-level handler takes it: the whole
// read fails.
class JsonUnreadable : public JsonReadError {
public:
    using JsonReadError::JsonReadError;
};

// One scalar value as read: its kind and its value. A text points into the
// reader's buffers and lives as long as the read.
struct JsonScalar {
    enum class Kind : std::uint8_t { Null, Boolean, Int64, Uint64, Double, String };

    Kind kind = Kind::Null;
    bool boolean = false;
    std::int64_t int64 = 0;    // Int64: any whole number below 2^63
    std::uint64_t uint64 = 0;  // Uint64: whole numbers from 2^63 on
    double number = 0;         // Double: numbers with a fraction or an exponent
    std::string_view text;

    bool is_null() const { return kind == Kind::Null; }
    bool is_boolean() const { return kind == Kind::Boolean; }
    bool is_string() const { return kind == Kind::String; }
    bool is_number() const { return is_number_integer() || is_number_float(); }
    // Whole numbers, as the text wrote them (no fraction, no exponent).
    bool is_number_integer() const { return kind == Kind::Int64 || kind == Kind::Uint64; }
    // Whole numbers too large for Int64 (at or above 2^63).
    bool is_number_big_unsigned() const { return kind == Kind::Uint64; }
    bool is_number_float() const { return kind == Kind::Double; }

    bool Bool() const { return boolean; }
    std::string_view String() const { return text; }
    std::int64_t Int64() const { return int64; }
    std::uint64_t Uint64() const { return uint64; }
    // Any number as a double.
    double Double() const;
    // Whole numbers as a signed value; false when out of its range.
    bool TryInt64(std::int64_t& out) const {
        out = int64;
        return kind == Kind::Int64;
    }

    // The type's name in error texts: null, boolean, number, string.
    const char* type_name() const;
    // The value as a tree writes it: whole numbers at or above zero are
    // unsigned, as when written.
    Json ToTree() const;
};

class JsonPass;

// One value of a text being read, forward only: it is read once, by one of
// Scalar, Members, Items, ToTree, Excerpt or Skip. Its kind can be asked first
// without reading it.
class JsonInput {
public:
    enum class Type : std::uint8_t { Null, Boolean, Number, String, Array, Object };

    JsonInput(simdjson::ondemand::value value, int depth, JsonPass& pass)
        : value_(value), pass_(&pass), depth_(depth) {}
    // A text that is a single scalar: read already.
    JsonInput(const JsonScalar& scalar, JsonPass& pass);

    Type type();
    bool is_null() { return type() == Type::Null; }
    bool is_array() { return type() == Type::Array; }
    bool is_object() { return type() == Type::Object; }
    bool is_structured() { return is_array() || is_object(); }
    // The type's name in error texts: null, boolean, number, string, array, object.
    const char* type_name();

    // The scalar itself; an array or an object reads as a mismatch of its
    // caller's, so ask type() first.
    const JsonScalar& Scalar();

    // Each member of an object in document order, a key given twice as
    // often as it is given: read(key, value). A value read leaves nothing
    // unread: what read left is passed (and checked).
    template <typename Read>
    void Members(Read&& read);
    // Each element of an array in order: read(element).
    template <typename Read>
    void Items(Read&& read);

    // Passes the value, checking it.
    void Skip();
    // A copy of the value as a tree, for values kept as they came.
    Json ToTree();
    // The value for an error line, as a tree writes it, cut after
    // JsonText::kExcerptLength characters; all of it is passed.
    std::string Excerpt();

    bool read() const { return read_; }
    int depth() const { return depth_; }
    JsonPass& pass() const { return *pass_; }

private:
    void EnterContainer();
    [[noreturn]] void Fail(simdjson::error_code code) const;

    simdjson::ondemand::value value_;
    JsonPass* pass_;
    int depth_;
    bool read_ = false;
    bool haveScalar_ = false;
    Type type_ = Type::Null;
    bool haveType_ = false;
    JsonScalar scalar_;
};

// One read of one text: the padded copy of the text, the parser that indexed
// it and the document being read. A pass lives on the stack of the reader;
// passes nest (a value read from a tree inside another read) and each has a
// parser of its own.
class JsonPass {
public:
    // Indexes text; unreadable text throws JsonUnreadable.
    explicit JsonPass(std::string_view text);
    JsonPass(const JsonPass&) = delete;
    JsonPass& operator=(const JsonPass&) = delete;
    ~JsonPass();

    // The root value, once.
    JsonInput& Root();
    // The root value was read: passes what it left and checks that nothing
    // follows it.
    void Finish();
    // Reads the whole text as a check, then starts again at its beginning:
    // for reads that fill a record already in use, which broken text must
    // leave as it was.
    void CheckFirst();
    // Checks the whole text (once) with a pass of its own, throwing
    // JsonUnreadable when it is broken: a read that fails for another
    // reason is told as that reason only for readable text.
    void CheckWhole();

    // The error texts of unreadable text.
    [[noreturn]] static void Fail(simdjson::error_code code);
    [[noreturn]] static void FailDepth();

private:
    struct Slot;
    void Start();

    Slot* slot_;
    std::string_view text_;
    simdjson::ondemand::document document_;
    std::unique_ptr<JsonInput> root_;
    bool checked_ = false;
};

template <typename Read>
void JsonInput::Members(Read&& read) {
    EnterContainer();
    simdjson::ondemand::object object;
    if (const auto code = value_.get_object().get(object))
        Fail(code);
    for (auto member : object) {
        simdjson::ondemand::field field;
        if (const auto code = std::move(member).get(field))
            Fail(code);
        std::string_view key;
        if (const auto code = field.unescaped_key().get(key))
            Fail(code);
        JsonInput value(field.value(), depth_ + 1, *pass_);
        read(key, value);
        if (!value.read())
            value.Skip();
    }
}

template <typename Read>
void JsonInput::Items(Read&& read) {
    EnterContainer();
    simdjson::ondemand::array array;
    if (const auto code = value_.get_array().get(array))
        Fail(code);
    for (auto element : array) {
        simdjson::ondemand::value item;
        if (const auto code = std::move(element).get(item))
            Fail(code);
        JsonInput value(item, depth_ + 1, *pass_);
        read(value);
        if (!value.read())
            value.Skip();
    }
}
