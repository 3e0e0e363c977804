#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/JsonSchema.h"
#include "json/JsonText.h"

// Reading and writing whole records by their schemas. Reads in the default
// mode report failing members to the error handler and go on; a document
// that is not JSON, or not an object where a record is expected, throws
// JsonReadError, and so does any failure in the strict mode.
class JsonRecord {
public:
    // Fills an existing record from an object of a parsed document.
    template <JsonRecordType T>
    static void Populate(JsonNode json, T& target, JsonReadMode mode = JsonReadMode::Defaults) {
        JsonReadContext context(mode);
        PopulateIn(json, target, context);
    }
    template <JsonRecordType T>
    static void PopulateIn(JsonNode json, T& target, JsonReadContext& context) {
        if (!json.is_object()) {
            throw JsonReadError("Cannot read " + engine::TypeName<T>() + " from a JSON " +
                                std::string(json.type_name()) + ".");
        }
        T::Schema().Read(json, target, context);
    }
    template <JsonRecordType T>
    static void PopulateFromText(std::string_view text, T& target,
                                 JsonReadMode mode = JsonReadMode::Defaults) {
        const JsonDocument document = JsonText::Parse(text);
        Populate(document.Root(), target, mode);
    }

    // A new record read from an object or from text.
    template <JsonRecordType T>
    static std::shared_ptr<T> Read(JsonNode json, JsonReadMode mode = JsonReadMode::Defaults) {
        auto record = std::make_shared<T>();
        Populate(json, *record, mode);
        return record;
    }
    template <JsonRecordType T>
    static std::shared_ptr<T> Parse(std::string_view text,
                                    JsonReadMode mode = JsonReadMode::Defaults) {
        const JsonDocument document = JsonText::Parse(text);
        return Read<T>(document.Root(), mode);
    }
    // A tree built in memory (a record just written, a test's value) is read
    // as the text it writes, by the same reader as any other text.
    template <JsonRecordType T>
    static std::shared_ptr<T> Read(const Json& tree, JsonReadMode mode = JsonReadMode::Defaults) {
        return Parse<T>(JsonText::Compact(tree), mode);
    }

    // A JSON array of records.
    template <JsonRecordType T>
    static std::vector<std::shared_ptr<T>> ParseArray(std::string_view text,
                                                      JsonReadMode mode = JsonReadMode::Defaults) {
        const JsonDocument document = JsonText::Parse(text);
        std::vector<std::shared_ptr<T>> items;
        JsonReadContext context(mode);
        JsonValue<std::vector<std::shared_ptr<T>>>::Read(document.Root(), items, context);
        return items;
    }

    // The record's declared members; null ones (and any listed) are left out.
    template <JsonRecordType T>
    static Json ToJson(const T& record, const std::vector<std::string_view>& leaveOut = {}) {
        return T::Schema().Write(record, leaveOut);
    }
    template <JsonRecordType T>
    static std::string ToIndentedText(const T& record,
                                      const std::vector<std::string_view>& leaveOut = {}) {
        return JsonText::Indented(ToJson(record, leaveOut));
    }
};
