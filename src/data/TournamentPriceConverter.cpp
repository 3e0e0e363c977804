#include "data/TournamentPriceConverter.h"

#include "data/JsonSchema.h"

void TournamentPriceConverter::Read(JsonInput& json, std::optional<CurrencyMap>& out,
                                    JsonReadContext& context) {
    if (!json.is_array())
        jsonvalue::Mismatch(json, "a list of prizes");
    std::size_t elements = 0;
    CurrencyMap prizes = CurrencyMap::ReadPrizeList(json, context, &elements);
    if (elements == 0)
        out.reset();
    else
        out = std::move(prizes);
}

std::optional<Json> TournamentPriceConverter::Write(const std::optional<CurrencyMap>& map) {
    if (!map)
        return std::nullopt;
    return map->ToJson();
}
