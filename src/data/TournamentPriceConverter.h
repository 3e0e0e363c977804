#pragma once

#include <optional>

#include "data/CurrencyMap.h"

// Reads tournament prizes: [{"coins": 100}, {"league_points": 20}] and
// [{"coins": 100, "league_points": 20}] give the same map; values stay JSON.
struct TournamentPriceConverter {
    static void Read(JsonNode json, std::optional<CurrencyMap>& out, JsonReadContext& context);
    static void ReadNull(std::optional<CurrencyMap>& out, JsonReadContext&) { out.reset(); }
    static std::optional<Json> Write(const std::optional<CurrencyMap>& map);
};
