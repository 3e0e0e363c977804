#include "data/SimpleDiffConverter.h"

#include "data/JsonSchema.h"

void SimpleDiffConverter::Read(JsonNode json, std::optional<CurrencyMap>& out,
                               JsonReadContext& context) {
    if (!json.is_array())
        jsonvalue::Mismatch(json, "a list of currency differences");
    if (json.empty()) {
        out.reset();
        return;
    }
    if (out) {
        out = CurrencyMap::ReadDifferenceList(json, context);
        return;
    }
    // A fresh record's list is read where it stays; one that fails leaves
    // the record without a list, as it was.
    out.emplace();
    try {
        out->ReadDifferenceListInto(json, context);
    } catch (...) {
        out.reset();
        throw;
    }
}

std::optional<Json> SimpleDiffConverter::Write(const std::optional<CurrencyMap>& map) {
    if (!map)
        return std::nullopt;
    return map->ToJson();
}
