#include "data/SimpleDiffConverter.h"

#include "data/JsonSchema.h"

void SimpleDiffConverter::Read(JsonInput& json, std::optional<CurrencyMap>& out,
                               JsonReadContext& context) {
    if (!json.is_array())
        jsonvalue::Mismatch(json, "a list of currency differences");
    std::size_t elements = 0;
    CurrencyMap differences = CurrencyMap::ReadDifferenceList(json, context, &elements);
    if (elements == 0)
        out.reset();
    else
        out = std::move(differences);
}

std::optional<Json> SimpleDiffConverter::Write(const std::optional<CurrencyMap>& map) {
    if (!map)
        return std::nullopt;
    return map->ToJson();
}
