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
    out = CurrencyMap::ReadDifferenceList(json, context);
}

std::optional<Json> SimpleDiffConverter::Write(const std::optional<CurrencyMap>& map) {
    if (!map)
        return std::nullopt;
    return map->ToJson();
}
