#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/DateTime.h"
#include "data/EnumNames.h"
#include "data/InlineText.h"
#include "data/RecordChunk.h"
#include "data/Json.h"
#include "json/JsonNode.h"
#include "json/ShortText.h"
#include "data/JsonReadContext.h"
#include "json/JsonText.h"
#include "engine/Object.h"

// The record layer. A record declares its JSON members once, in a schema:
//
//   const JsonSchema<ScoreData>& ScoreData::Schema() {
//       static const JsonSchema<ScoreData> schema = JsonSchema<ScoreData>()
//           .Member("wins", &ScoreData::wins)
//           .Member("losses", &ScoreData::losses);
//       return schema;
//   }
//
// and JsonRecord reads and writes it by that schema. Members the record keeps
// for itself are simply not declared: they are never read and never written.

template <typename T>
class JsonSchema;

// A record type: one that declares its own schema (not only inherits one).
template <typename T>
concept JsonRecordType = requires {
    { T::Schema() } -> std::same_as<const JsonSchema<T>&>;
};

// How a record describes itself in an error report.
template <typename T>
std::string JsonDescribe(const T& target) {
    if constexpr (requires { target.ToString(); }) {
        return target.ToString();
    } else {
        return engine::TypeName<T>();
    }
}

// Reading and writing of one member type. Read throws JsonReadError when the
// value does not fit; Write gives nothing for a null value (left out).
// ReadNull is what a strict read does with a JSON null.
template <typename T>
struct JsonValue;

namespace jsonvalue {

[[noreturn]] inline void Mismatch(JsonNode json, std::string_view expected) {
    throw JsonReadError("Unexpected " + std::string(json.type_name()) + " value " + JsonText::Excerpt(json) +
                        " while reading " + std::string(expected) + ".");
}

[[noreturn]] inline void NullNotAllowed(std::string_view type) {
    throw JsonReadError("Error converting value {null} to type '" + std::string(type) + "'.");
}

}  // namespace jsonvalue

template <typename T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct JsonValue<T> {
    static void Read(const JsonNode& json, T& out, JsonReadContext&) {
        long long value = 0;
        if (json.is_number_integer()) {
            std::int64_t whole = 0;
            if (!json.TryInt64(whole))  // at or above 2^63
                jsonvalue::Mismatch(json, "a whole number");
            value = whole;
        } else if (json.is_number_float()) {
            double d = json.Double();
            if (std::floor(d) != d || std::abs(d) > 9.0e18)
                jsonvalue::Mismatch(json, "a whole number");
            value = static_cast<long long>(d);
        } else if (json.is_string()) {
            const std::string text(json.String());
            std::size_t used = 0;
            try {
                value = std::stoll(text, &used);
            } catch (const std::exception&) {
                jsonvalue::Mismatch(json, "a whole number");
            }
            if (used != text.size())
                jsonvalue::Mismatch(json, "a whole number");
        } else {
            jsonvalue::Mismatch(json, "a whole number");
        }
        if (value < static_cast<long long>(std::numeric_limits<T>::min()) ||
            value > static_cast<long long>(std::numeric_limits<T>::max()))
            throw JsonReadError("Value " + JsonText::Excerpt(json) + " is too large or too small.");
        out = static_cast<T>(value);
    }
    static void ReadNull(T&, JsonReadContext&) { jsonvalue::NullNotAllowed("integer"); }
    static std::optional<Json> Write(const T& value) { return Json(value); }
};

template <typename T>
requires std::is_floating_point_v<T>
struct JsonValue<T> {
    static void Read(const JsonNode& json, T& out, JsonReadContext&) {
        if (json.is_number()) {
            out = static_cast<T>(json.Double());
        } else if (json.is_string()) {
            try {
                std::size_t used = 0;
                const std::string text(json.String());
                out = static_cast<T>(std::stod(text, &used));
                if (used != text.size())
                    jsonvalue::Mismatch(json, "a number");
            } catch (const std::logic_error&) {
                jsonvalue::Mismatch(json, "a number");
            }
        } else {
            jsonvalue::Mismatch(json, "a number");
        }
    }
    static void ReadNull(T&, JsonReadContext&) { jsonvalue::NullNotAllowed("number"); }
    static std::optional<Json> Write(const T& value) { return Json(value); }
};

template <>
struct JsonValue<bool> {
    static void Read(const JsonNode& json, bool& out, JsonReadContext&) {
        if (json.is_boolean()) {
            out = json.Bool();
        } else if (json.is_number_integer()) {
            out = json.is_number_big_unsigned() || json.Int64() != 0;
        } else if (json.is_string() && enumtext::EqualsIgnoreCase(json.String(), "true")) {
            out = true;
        } else if (json.is_string() && enumtext::EqualsIgnoreCase(json.String(), "false")) {
            out = false;
        } else {
            jsonvalue::Mismatch(json, "a boolean");
        }
    }
    static void ReadNull(bool&, JsonReadContext&) { jsonvalue::NullNotAllowed("boolean"); }
    static std::optional<Json> Write(const bool& value) { return Json(value); }
};

// Texts. An empty text stands for the null of the server's records, so it is
// left out when written.
template <>
struct JsonValue<std::string> {
    static void Read(const JsonNode& json, std::string& out, JsonReadContext&) {
        if (json.is_string()) {
            // A fresh record's texts are empty: appending skips the checks an
            // assignment makes for a text that overlaps its target.
            const std::string_view text = json.String();
            if (out.empty())
                out.append(text.data(), text.size());
            else
                out = text;
        } else if (json.is_number() || json.is_boolean()) {
            // As a tree writes it: 1.0 stays "1.0", 1e2 is "100.0".
            out = json.ToTree().dump();
        } else {
            jsonvalue::Mismatch(json, "a text");
        }
    }
    static void ReadNull(std::string& out, JsonReadContext&) { out.clear(); }
    static std::optional<Json> Write(const std::string& value) {
        if (value.empty())
            return std::nullopt;
        return Json(value);
    }
};

// Short texts held in place, read and written as any text.
template <std::size_t N>
struct JsonValue<InlineText<N>> {
    static void Read(const JsonNode& json, InlineText<N>& out, JsonReadContext& context) {
        if (json.is_string()) {
            out = json.String();
            return;
        }
        std::string text;
        JsonValue<std::string>::Read(json, text, context);
        out = text;
    }
    static void ReadNull(InlineText<N>& out, JsonReadContext&) { out.clear(); }
    static std::optional<Json> Write(const InlineText<N>& value) {
        if (value.empty())
            return std::nullopt;
        return Json(value.str());
    }
};

template <NamedEnum E>
struct JsonValue<E> {
    static void Read(const JsonNode& json, E& out, JsonReadContext&) {
        // Names first: servers nearly always send them.
        if (json.is_string()) {
            std::optional<E> parsed = ParseEnum<E>(json.String());
            if (!parsed) {
                throw JsonReadError("Requested value '" + std::string(json.String()) +
                                    "' was not found in " + engine::TypeName<E>() + ".");
            }
            out = *parsed;
            return;
        }
        if (!json.is_number_integer())
            jsonvalue::Mismatch(json, "a name of " + engine::TypeName<E>());
        out = static_cast<E>(json.is_number_big_unsigned() ? static_cast<long long>(json.Uint64())
                                                           : json.Int64());
    }
    static void ReadNull(E&, JsonReadContext&) { jsonvalue::NullNotAllowed(engine::TypeName<E>()); }
    static std::optional<Json> Write(const E& value) {
        std::string name = EnumName(value);
        if (!name.empty() &&
            (std::isdigit(static_cast<unsigned char>(name.front())) || name.front() == '-'))
            return Json(static_cast<long long>(value));
        return Json(name);
    }
};

template <>
struct JsonValue<DateTime> {
    static void Read(const JsonNode& json, DateTime& out, JsonReadContext&) {
        if (!json.is_string())
            jsonvalue::Mismatch(json, "an ISO 8601 time");
        std::optional<DateTime> parsed = DateTime::ParseIso8601(std::string(json.String()));
        if (!parsed)
            throw JsonReadError("Could not read time: " + std::string(json.String()) + ".");
        out = *parsed;
    }
    static void ReadNull(DateTime& out, JsonReadContext&) { out = DateTime(); }
    static std::optional<Json> Write(const DateTime& value) { return Json(value.ToIso8601()); }
};

// A JSON value kept as it came.
template <>
struct JsonValue<Json> {
    static void Read(const JsonNode& json, Json& out, JsonReadContext&) { out = json.ToTree(); }
    static void ReadNull(Json& out, JsonReadContext&) { out = nullptr; }
    static std::optional<Json> Write(const Json& value) {
        if (value.is_null())
            return std::nullopt;
        return value;
    }
};

template <typename T>
struct JsonValue<std::optional<T>> {
    static void Read(const JsonNode& json, std::optional<T>& out, JsonReadContext& context) {
        T value{};
        JsonValue<T>::Read(json, value, context);
        out = std::move(value);
    }
    static void ReadNull(std::optional<T>& out, JsonReadContext&) { out.reset(); }
    static std::optional<Json> Write(const std::optional<T>& value) {
        if (!value)
            return std::nullopt;
        return JsonValue<T>::Write(*value);
    }
};

// Records that come by the hundred in one list (a games overview) opt in to
// being stored a chunk at a time (RecordChunk).
template <typename R>
inline constexpr bool kReadInChunks = false;

template <typename T>
struct ChunkedRecordList : std::false_type {};
template <typename R>
requires kReadInChunks<R>
struct ChunkedRecordList<std::shared_ptr<R>> : std::true_type {};

template <typename T>
struct JsonValue<std::vector<T>> {
    static void Read(const JsonNode& json, std::vector<T>& out, JsonReadContext& context) {
        if (!json.is_array())
            jsonvalue::Mismatch(json, "an array");
        std::vector<T> items;
        const std::size_t size = json.size();
        items.reserve(size);
        [[maybe_unused]] std::optional<RecordChunkFeed> feed;
        if constexpr (ChunkedRecordList<T>::value)
            feed.emplace(size);
        std::size_t i = 0;
        for (JsonNode element : json.Items()) {
            JsonReadContext::Scope scope(context, i++);
            T item{};
            if (element.is_null()) {
                JsonValue<T>::ReadNull(item, context);
            } else if constexpr (ChunkedRecordList<T>::value) {
                JsonValue<T>::Read(element, item, context, *feed);
            } else {
                JsonValue<T>::Read(element, item, context);
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
    }
    static void ReadNull(std::vector<T>& out, JsonReadContext&) { out.clear(); }
    static std::optional<Json> Write(const std::vector<T>& items) {
        Json array = Json::array();
        for (const T& item : items) {
            std::optional<Json> written = JsonValue<T>::Write(item);
            array.push_back(written ? std::move(*written) : Json(nullptr));
        }
        return array;
    }
};

template <>
struct JsonValue<std::map<std::string, std::string>> {
    using Map = std::map<std::string, std::string>;
    static void Read(const JsonNode& json, Map& out, JsonReadContext& context) {
        if (!json.is_object())
            jsonvalue::Mismatch(json, "an object");
        Map map;
        for (const JsonMember& member : json.Members()) {
            JsonReadContext::Scope scope(context, member.key);
            std::string value;
            if (!member.value.is_null())
                JsonValue<std::string>::Read(member.value, value, context);
            map[std::string(member.key)] = std::move(value);
        }
        out = std::move(map);
    }
    static void ReadNull(Map& out, JsonReadContext&) { out.clear(); }
    static std::optional<Json> Write(const Map& map) {
        Json object = Json::object();
        for (const auto& [key, value] : map)
            object[key] = value;
        return object;
    }
};

namespace jsonschema {

// A cheap hash of a key: its length and three of its characters. Keys of a
// record differ in those nearly always; the table resolves the rest.
inline std::uint32_t KeyHash(std::string_view key) {
    if (key.empty())
        return 0;
    const auto at = [&key](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(key[i])); };
    std::uint32_t h = static_cast<std::uint32_t>(key.size()) * 0x9E3779B1u;
    h ^= at(0) | (at(key.size() - 1) << 8) | (at(key.size() / 2) << 16);
    return h * 0x85EBCA6Bu;
}

}  // namespace jsonschema

// The member-by-member description of a record type.
template <typename T>
class JsonSchema {
public:
    using AfterReadFn = std::function<void(T&, JsonNode, JsonReadContext&)>;

    // One declared member. Its functions are plain ones, not std::function:
    // a read calls one for every member of every object. A member declared
    // here keeps its member pointer in `member`; one taken from a base record
    // keeps the base's own field in `baseField` and is read through it.
    struct Field {
        std::string key;
        void (*read)(const Field&, const JsonNode&, T&, JsonReadContext&) = nullptr;
        void (*readNull)(const Field&, T&, JsonReadContext&) = nullptr;
        std::optional<Json> (*write)(const Field&, const T&) = nullptr;
        void (*whenMissing)(const Field&, T&) = nullptr;  // runs when the key is absent
        alignas(std::max_align_t) unsigned char member[2 * sizeof(void*)] = {};
        const void* baseField = nullptr;

        template <typename M>
        M T::*MemberPointer() const {
            M T::*pointer;
            std::memcpy(&pointer, member, sizeof pointer);
            return pointer;
        }
    };

    JsonSchema() = default;

    // The members and after-read steps of a base record, in front of ours.
    template <JsonRecordType Base>
    requires std::is_base_of_v<Base, T> JsonSchema && Inherit() && {
        using BaseField = typename JsonSchema<Base>::Field;
        // The base's schema is a static built before ours and never changed:
        // its fields outlive ours.
        for (const BaseField& field : Base::Schema().fields()) {
            Field derived;
            derived.key = field.key;
            derived.baseField = &field;
            derived.read = [](const Field& f, const JsonNode& json, T& target, JsonReadContext& c) {
                const BaseField& base = *static_cast<const BaseField*>(f.baseField);
                base.read(base, json, static_cast<Base&>(target), c);
            };
            derived.readNull = [](const Field& f, T& target, JsonReadContext& c) {
                const BaseField& base = *static_cast<const BaseField*>(f.baseField);
                base.readNull(base, static_cast<Base&>(target), c);
            };
            derived.write = [](const Field& f, const T& target) {
                const BaseField& base = *static_cast<const BaseField*>(f.baseField);
                return base.write(base, static_cast<const Base&>(target));
            };
            if (field.whenMissing) {
                derived.whenMissing = [](const Field& f, T& target) {
                    const BaseField& base = *static_cast<const BaseField*>(f.baseField);
                    base.whenMissing(base, static_cast<Base&>(target));
                };
                hasWhenMissing_ = true;
            }
            Add(std::move(derived));
        }
        for (const auto& step : Base::Schema().afterRead()) {
            afterRead_.push_back([step](T& target, JsonNode json, JsonReadContext& c) {
                step(static_cast<Base&>(target), json, c);
            });
        }
        return std::move(*this);
    }

    // A member read and written by its type's own rules.
    template <typename Owner, typename M>
    requires std::is_base_of_v<Owner, T> JsonSchema && Member(std::string key, M Owner::*member) &&
    {
        return std::move(*this).template Member<JsonValue<M>>(std::move(key), member);
    }

    // A member read and written by a converter (a type with the static Read,
    // Write and ReadNull of JsonValue).
    template <typename Converter, typename Owner, typename M>
    requires std::is_base_of_v<Owner, T> JsonSchema && Member(std::string key, M Owner::*member) &&
    {
        Field field;
        field.key = std::move(key);
        StoreMember<M>(field, member);
        field.read = [](const Field& f, const JsonNode& json, T& target, JsonReadContext& c) {
            Converter::Read(json, target.*f.template MemberPointer<M>(), c);
        };
        field.readNull = [](const Field& f, T& target, JsonReadContext& c) {
            Converter::ReadNull(target.*f.template MemberPointer<M>(), c);
        };
        field.write = [](const Field& f, const T& target) {
            return Converter::Write(target.*f.template MemberPointer<M>());
        };
        Add(std::move(field));
        return std::move(*this);
    }

    // A member that becomes its type's zero when its key is missing.
    template <typename Owner, typename M>
    requires std::is_base_of_v<Owner, T> JsonSchema &&
        MemberOrZero(std::string key, M Owner::*member) && {
        std::move(*this).Member(std::move(key), member);
        fields_.back().whenMissing = [](const Field& f, T& target) {
            target.*f.template MemberPointer<M>() = M{};
        };
        hasWhenMissing_ = true;
        return std::move(*this);
    }

    // A step that runs when the object is complete (it sees the object read).
    JsonSchema&& AfterRead(AfterReadFn step) && {
        afterRead_.push_back(std::move(step));
        return std::move(*this);
    }

    const std::vector<Field>& fields() const { return fields_; }
    const std::vector<AfterReadFn>& afterRead() const { return afterRead_; }

    void Read(const JsonNode& object, T& target, JsonReadContext& context) const {
        if (hasWhenMissing_) {
            for (const Field& field : fields_) {
                if (field.whenMissing && !object.contains(field.key))
                    field.whenMissing(field, target);
            }
        }
        // One pass over the object's members. Answers list their members in a
        // steady order, mostly the declared one: the field after the last one
        // read is tried before the table, and then the one after it (a member
        // the answer left out). The fields are reached through locals: the
        // reads store characters, which the compiler must assume may change
        // any member of this schema.
        const Field* const fields = fields_.data();
        const std::size_t count = fields_.size();
        const bool strict = context.strict();
        std::size_t expected = 0;
        for (const JsonMember& member : object.Members()) {
            std::size_t at = expected;
            if (at >= count || !ShortTextEqual(fields[at].key, member.key)) {
                ++at;
                if (at >= count || !ShortTextEqual(fields[at].key, member.key)) {
                    at = Find(member.key);
                    if (at == kNone)
                        continue;
                }
            }
            expected = at + 1;
            const bool isNull = member.value.is_null();
            if (isNull && !strict)
                continue;
            JsonReadContext::Scope scope(context, member.key);
            ReadMember(fields[at], member.value, isNull, target, context);
        }
        for (const AfterReadFn& step : afterRead_)
            step(target, object, context);
    }

    Json Write(const T& target, const std::vector<std::string_view>& leaveOut = {}) const {
        Json object = Json::object();
        for (const Field& field : fields_) {
            if (std::find(leaveOut.begin(), leaveOut.end(), field.key) != leaveOut.end())
                continue;
            std::optional<Json> value = field.write(field, target);
            if (value)
                object[field.key] = std::move(*value);
        }
        return object;
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    template <typename M, typename Owner>
    static void StoreMember(Field& field, M Owner::*member) {
        // A member of a base is a member of the record too.
        M T::*pointer = member;
        static_assert(sizeof pointer <= sizeof field.member);
        static_assert(std::is_trivially_copyable_v<decltype(pointer)>);
        std::memcpy(field.member, &pointer, sizeof pointer);
    }

    // The field of a key; kNone for keys the record does not declare.
    std::size_t Find(std::string_view key) const {
        if (slots_.empty())
            return kNone;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = jsonschema::KeyHash(key) & mask;; i = (i + 1) & mask) {
            const std::uint32_t slot = slots_[i];
            if (slot == 0)
                return kNone;
            if (ShortTextEqual(fields_[slot - 1].key, key))
                return slot - 1;
        }
    }

    void Add(Field field) {
        if (!slots_.empty()) {
            const std::size_t existing = Find(field.key);
            if (existing != kNone) {
                // A derived record redeclares a key of its base: the derived one reads it.
                fields_[existing] = std::move(field);
                return;
            }
        }
        fields_.push_back(std::move(field));
        // Open addressing at most half full, so a probe for an unknown key
        // soon meets an empty slot. Schemas are built once: rebuilding the
        // table on every member costs nothing that matters.
        std::size_t size = 8;
        while (size < 2 * fields_.size())
            size *= 2;
        slots_.assign(size, 0);
        for (std::size_t f = 0; f < fields_.size(); ++f) {
            std::size_t i = jsonschema::KeyHash(fields_[f].key) & (size - 1);
            while (slots_[i] != 0)
                i = (i + 1) & (size - 1);
            slots_[i] = static_cast<std::uint32_t>(f + 1);
        }
    }

    static void ReadMember(const Field& field, const JsonNode& value, bool isNull, T& target,
                           JsonReadContext& context) {
        auto describe = [&target] { return JsonDescribe(target); };
        try {
            if (isNull) {
                field.readNull(field, target, context);
            } else {
                field.read(field, value, target, context);
            }
        } catch (const JsonReadAborted&) {
            throw;
        } catch (const JsonReadError& e) {
            context.MemberFailed(field.key, e.what(), describe);
        } catch (const Json::exception& e) {  // a converter's own tree work
            context.MemberFailed(field.key, e.what(), describe);
        }
    }

    std::vector<Field> fields_;
    // Field index + 1 per slot, 0 for an empty slot.
    std::vector<std::uint32_t> slots_;
    bool hasWhenMissing_ = false;
    std::vector<AfterReadFn> afterRead_;
};

// Nested records held by reference (the data model's shared records).
template <JsonRecordType R>
struct JsonValue<std::shared_ptr<R>> {
    static void Read(const JsonNode& json, std::shared_ptr<R>& out, JsonReadContext& context) {
        ReadInto(json, out, context, [] { return std::make_shared<R>(); });
    }
    // One record of a list stored by chunks.
    static void Read(const JsonNode& json, std::shared_ptr<R>& out, JsonReadContext& context,
                     RecordChunkFeed& feed) {
        ReadInto(json, out, context, [&feed] { return feed.Make<R>(); });
    }
    static void ReadNull(std::shared_ptr<R>& out, JsonReadContext&) { out.reset(); }
    static std::optional<Json> Write(const std::shared_ptr<R>& value) {
        if (!value)
            return std::nullopt;
        return R::Schema().Write(*value);
    }

private:
    template <typename Make>
    static void ReadInto(const JsonNode& json, std::shared_ptr<R>& out, JsonReadContext& context,
                         Make make) {
        if (!json.is_object())
            jsonvalue::Mismatch(json, "an object of " + engine::TypeName<R>());
        std::shared_ptr<R> record = make();
        R::Schema().Read(json, *record, context);
        out = std::move(record);
    }
};

// Nested value records, filled in place.
template <JsonRecordType R>
struct JsonValue<R> {
    static void Read(const JsonNode& json, R& out, JsonReadContext& context) {
        if (!json.is_object())
            jsonvalue::Mismatch(json, "an object of " + engine::TypeName<R>());
        R::Schema().Read(json, out, context);
    }
    static void ReadNull(R& out, JsonReadContext&) { out = R{}; }
    static std::optional<Json> Write(const R& value) { return R::Schema().Write(value); }
};
