#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "data/DateTime.h"
#include "data/EnumNames.h"
#include "data/Json.h"
#include "json/JsonNode.h"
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
    static void Read(JsonNode json, T& out, JsonReadContext&) {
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
    static void Read(JsonNode json, T& out, JsonReadContext&) {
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
    static void Read(JsonNode json, bool& out, JsonReadContext&) {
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
    static void Read(JsonNode json, std::string& out, JsonReadContext&) {
        if (json.is_string()) {
            out = json.String();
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

template <NamedEnum E>
struct JsonValue<E> {
    static void Read(JsonNode json, E& out, JsonReadContext&) {
        if (json.is_number_integer()) {
            out = static_cast<E>(json.is_number_big_unsigned() ? static_cast<long long>(json.Uint64())
                                                               : json.Int64());
            return;
        }
        if (!json.is_string())
            jsonvalue::Mismatch(json, "a name of " + engine::TypeName<E>());
        std::optional<E> parsed = ParseEnum<E>(json.String());
        if (!parsed) {
            throw JsonReadError("Requested value '" + std::string(json.String()) +
                                "' was not found in " + engine::TypeName<E>() + ".");
        }
        out = *parsed;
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
    static void Read(JsonNode json, DateTime& out, JsonReadContext&) {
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
    static void Read(JsonNode json, Json& out, JsonReadContext&) { out = json.ToTree(); }
    static void ReadNull(Json& out, JsonReadContext&) { out = nullptr; }
    static std::optional<Json> Write(const Json& value) {
        if (value.is_null())
            return std::nullopt;
        return value;
    }
};

template <typename T>
struct JsonValue<std::optional<T>> {
    static void Read(JsonNode json, std::optional<T>& out, JsonReadContext& context) {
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

template <typename T>
struct JsonValue<std::vector<T>> {
    static void Read(JsonNode json, std::vector<T>& out, JsonReadContext& context) {
        if (!json.is_array())
            jsonvalue::Mismatch(json, "an array");
        std::vector<T> items;
        items.reserve(json.size());
        std::size_t i = 0;
        for (JsonNode element : json.Items()) {
            JsonReadContext::Scope scope(context, i++);
            T item{};
            if (element.is_null()) {
                JsonValue<T>::ReadNull(item, context);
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
    static void Read(JsonNode json, Map& out, JsonReadContext& context) {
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

// The member-by-member description of a record type.
template <typename T>
class JsonSchema {
public:
    using ReadFn = std::function<void(JsonNode, T&, JsonReadContext&)>;
    using ReadNullFn = std::function<void(T&, JsonReadContext&)>;
    using WriteFn = std::function<std::optional<Json>(const T&)>;
    using AfterReadFn = std::function<void(T&, JsonNode, JsonReadContext&)>;

    struct Field {
        std::string key;
        ReadFn read;
        ReadNullFn readNull;
        WriteFn write;
        std::function<void(T&)> whenMissing;  // runs when the key is absent
    };

    JsonSchema() = default;

    // The members and after-read steps of a base record, in front of ours.
    template <JsonRecordType Base>
    requires std::is_base_of_v<Base, T> JsonSchema && Inherit() && {
        for (const auto& field : Base::Schema().fields()) {
            Field derived;
            derived.key = field.key;
            derived.read = [read = field.read](JsonNode json, T& target, JsonReadContext& c) {
                read(json, static_cast<Base&>(target), c);
            };
            derived.readNull = [readNull = field.readNull](T& target, JsonReadContext& c) {
                readNull(static_cast<Base&>(target), c);
            };
            derived.write = [write = field.write](const T& target) {
                return write(static_cast<const Base&>(target));
            };
            if (field.whenMissing) {
                derived.whenMissing = [missing = field.whenMissing](T& target) {
                    missing(static_cast<Base&>(target));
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
        field.read = [member](JsonNode json, T& target, JsonReadContext& c) {
            Converter::Read(json, target.*member, c);
        };
        field.readNull = [member](T& target, JsonReadContext& c) {
            Converter::ReadNull(target.*member, c);
        };
        field.write = [member](const T& target) { return Converter::Write(target.*member); };
        Add(std::move(field));
        return std::move(*this);
    }

    // A member that becomes its type's zero when its key is missing.
    template <typename Owner, typename M>
    requires std::is_base_of_v<Owner, T> JsonSchema &&
        MemberOrZero(std::string key, M Owner::*member) && {
        std::move(*this).Member(std::move(key), member);
        fields_.back().whenMissing = [member](T& target) { target.*member = M{}; };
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

    void Read(JsonNode object, T& target, JsonReadContext& context) const {
        if (hasWhenMissing_) {
            for (const Field& field : fields_) {
                if (field.whenMissing && !object.contains(field.key))
                    field.whenMissing(target);
            }
        }
        // Answers list their members in a steady order, mostly the declared
        // one: the field after the last one read is tried before the index.
        std::size_t expected = 0;
        for (const JsonMember& member : object.Members()) {
            std::size_t at = expected;
            if (at >= fields_.size() || !SameKey(fields_[at].key, member.key)) {
                auto found = index_.find(member.key);
                if (found == index_.end())
                    continue;
                at = found->second;
            }
            expected = at + 1;
            const Field& field = fields_[at];
            JsonReadContext::Scope scope(context, member.key);
            if (member.value.is_null() && !context.strict())
                continue;
            ReadMember(field, member.value, target, context);
        }
        for (const AfterReadFn& step : afterRead_)
            step(target, object, context);
    }

    Json Write(const T& target, const std::vector<std::string_view>& leaveOut = {}) const {
        Json object = Json::object();
        for (const Field& field : fields_) {
            if (std::find(leaveOut.begin(), leaveOut.end(), field.key) != leaveOut.end())
                continue;
            std::optional<Json> value = field.write(target);
            if (value)
                object[field.key] = std::move(*value);
        }
        return object;
    }

private:
    static bool SameKey(const std::string& key, std::string_view other) {
        return key.size() == other.size() && std::char_traits<char>::compare(key.data(), other.data(), key.size()) == 0;
    }

    void Add(Field field) {
        auto existing = index_.find(field.key);
        if (existing != index_.end()) {
            // A derived record redeclares a key of its base: the derived one reads it.
            fields_[existing->second] = std::move(field);
            return;
        }
        index_[field.key] = fields_.size();
        fields_.push_back(std::move(field));
    }

    static void ReadMember(const Field& field, JsonNode value, T& target,
                           JsonReadContext& context) {
        auto describe = [&target] { return JsonDescribe(target); };
        try {
            if (value.is_null()) {
                field.readNull(target, context);
            } else {
                field.read(value, target, context);
            }
        } catch (const JsonReadAborted&) {
            throw;
        } catch (const JsonReadError& e) {
            context.MemberFailed(field.key, e.what(), describe);
        } catch (const Json::exception& e) {  // a converter's own tree work
            context.MemberFailed(field.key, e.what(), describe);
        }
    }

    // Keys are looked up as the document's own texts, without a copy.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>{}(key);
        }
    };

    std::vector<Field> fields_;
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> index_;
    bool hasWhenMissing_ = false;
    std::vector<AfterReadFn> afterRead_;
};

// Nested records held by reference (the data model's shared records).
template <JsonRecordType R>
struct JsonValue<std::shared_ptr<R>> {
    static void Read(JsonNode json, std::shared_ptr<R>& out, JsonReadContext& context) {
        if (!json.is_object())
            jsonvalue::Mismatch(json, "an object of " + engine::TypeName<R>());
        auto record = std::make_shared<R>();
        R::Schema().Read(json, *record, context);
        out = std::move(record);
    }
    static void ReadNull(std::shared_ptr<R>& out, JsonReadContext&) { out.reset(); }
    static std::optional<Json> Write(const std::shared_ptr<R>& value) {
        if (!value)
            return std::nullopt;
        return R::Schema().Write(*value);
    }
};

// Nested value records, filled in place.
template <JsonRecordType R>
struct JsonValue<R> {
    static void Read(JsonNode json, R& out, JsonReadContext& context) {
        if (!json.is_object())
            jsonvalue::Mismatch(json, "an object of " + engine::TypeName<R>());
        R::Schema().Read(json, out, context);
    }
    static void ReadNull(R& out, JsonReadContext&) { out = R{}; }
    static std::optional<Json> Write(const R& value) { return R::Schema().Write(value); }
};
