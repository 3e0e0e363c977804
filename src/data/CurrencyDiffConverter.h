#pragma once

#include <optional>

#include "data/CurrencyMap.h"

// Reads the wallet's "diff" and push rewards: a list of differences. An empty
// list is an empty map (no entries, rather than entries that hold nothing).
struct CurrencyDiffConverter {
    static void Read(JsonNode json, std::optional<CurrencyMap>& out, JsonReadContext& context);
    static void ReadNull(std::optional<CurrencyMap>& out, JsonReadContext&) { out.reset(); }
    static std::optional<Json> Write(const std::optional<CurrencyMap>& map);
};
