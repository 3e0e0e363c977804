/*
 * Turns a JSON array of differences into an optional map, and writes a map as an object keyed by
 * type name; an absent map writes no value.
 */
#include "data/CurrencyDiffConverter.h"

#include "data/JsonSchema.h"

void CurrencyDiffConverter::Read(JsonNode json, std::optional<CurrencyMap>& out,
                                 JsonReadContext& context) {
    if (!json.is_array())
        jsonvalue::Mismatch(json, "a list of currency differences");
    out = CurrencyMap::ReadDifferenceList(json, context);
}

std::optional<Json> CurrencyDiffConverter::Write(const std::optional<CurrencyMap>& map) {
    if (!map)
        return std::nullopt;
    return map->ToJson();
}
