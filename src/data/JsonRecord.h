#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/JsonSchema.h"
#include "json/JsonInput.h"
#include "json/JsonText.h"

// Reading and writing whole records by their schemas. Records are read from
// the text in one pass, straight into the record. Reads in the default mode
// report failing members to the error handler and go on; text that is not
// JSON, or not an object where a record is expected, throws JsonReadError,
// and so does any failure in the strict mode.
class JsonRecord {
public:
    // Fills an existing record from text. Text that is not JSON leaves the
    // record as it was.
    template <JsonRecordType T>
    static void PopulateFromText(std::string_view text, T& target,
                                 JsonReadMode mode = JsonReadMode::Defaults) {
        ReadText(text, mode, /*checkFirst=*/true,
                 [&target](JsonInput& root, JsonReadContext& context) { PopulateIn(root, target, context); });
    }
    // Fills an existing record from an object of a document kept whole.
    template <JsonRecordType T>
    static void Populate(JsonNode json, T& target, JsonReadMode mode = JsonReadMode::Defaults) {
        RequireObject<T>(json.type_name(), json.is_object());
        PopulateFromText(JsonText::Compact(json.Tree()), target, mode);
    }
    template <JsonRecordType T>
    static void PopulateIn(JsonInput& json, T& target, JsonReadContext& context) {
        RequireObject<T>(json.type_name(), json.is_object());
        T::Schema().Read(json, target, context);
    }

    // A new record read from text, from an object of a document kept whole,
    // or from a tree built in memory (a record just written, a test's value):
    // each is read as the text it is, by the same reader.
    template <JsonRecordType T>
    static std::shared_ptr<T> Parse(std::string_view text,
                                    JsonReadMode mode = JsonReadMode::Defaults) {
        auto record = std::make_shared<T>();
        ReadText(text, mode, /*checkFirst=*/false,
                 [&record](JsonInput& root, JsonReadContext& context) { PopulateIn(root, *record, context); });
        return record;
    }
    template <JsonRecordType T>
    static std::shared_ptr<T> Read(JsonNode json, JsonReadMode mode = JsonReadMode::Defaults) {
        RequireObject<T>(json.type_name(), json.is_object());
        return Parse<T>(JsonText::Compact(json.Tree()), mode);
    }
    template <JsonRecordType T>
    static std::shared_ptr<T> Read(const Json& tree, JsonReadMode mode = JsonReadMode::Defaults) {
        return Parse<T>(JsonText::Compact(tree), mode);
    }

    // A JSON array of records.
    template <JsonRecordType T>
    static std::vector<std::shared_ptr<T>> ParseArray(std::string_view text,
                                                      JsonReadMode mode = JsonReadMode::Defaults) {
        std::vector<std::shared_ptr<T>> items;
        ReadText(text, mode, /*checkFirst=*/false, [&items](JsonInput& root, JsonReadContext& context) {
            JsonValue<std::vector<std::shared_ptr<T>>>::Read(root, items, context);
        });
        return items;
    }

    // One pass over text: read(root, context) reads its root value. A read
    // that fails on readable text fails for its own reason; on broken text,
    // as unreadable text, whatever was read before the break. With checkFirst
    // the whole text is checked before anything is read.
    template <typename ReadRoot>
    static void ReadText(std::string_view text, JsonReadMode mode, bool checkFirst, ReadRoot&& read) {
        JsonPass pass(text);
        if (checkFirst)
            pass.CheckFirst();
        JsonReadContext context(mode);
        context.ReadingFrom(&pass);
        try {
            read(pass.Root(), context);
            pass.Finish();
        } catch (const JsonUnreadable&) {
            throw;
        } catch (const JsonReadError&) {
            pass.CheckWhole();
            throw;
        }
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

private:
    template <JsonRecordType T>
    static void RequireObject(const char* typeName, bool isObject) {
        if (!isObject) {
            throw JsonReadError("Cannot read " + engine::TypeName<T>() + " from a JSON " + std::string(typeName) +
                                ".");
        }
    }
};
