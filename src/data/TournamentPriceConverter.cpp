/*
 * Turns a JSON list of prizes into an optional map and back; an empty list becomes no map.
 */
#include "data/TournamentPriceConverter.h"

#include "data/JsonSchema.h"

void TournamentPriceConverter::Read(JsonNode json, std::optional<CurrencyMap>& out,
                                    JsonReadContext& context) {
    if (!json.is_array())
        jsonvalue::Mismatch(json, "a list of prizes");
    if (json.empty()) {
        out.reset();
        return;
    }
    out = CurrencyMap::ReadPrizeList(json, context);
}

std::optional<Json> TournamentPriceConverter::Write(const std::optional<CurrencyMap>& map) {
    // No map gives no JSON value at all, rather than an empty list.
    if (!map)
        return std::nullopt;
    return map->ToJson();
}
