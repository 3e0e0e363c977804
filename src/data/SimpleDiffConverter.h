#pragma once

#include <optional>

#include "data/CurrencyMap.h"

// Reads a game's "forfeit_penalty": a list of differences; an empty list is none.
struct SimpleDiffConverter {
    static void Read(JsonNode json, std::optional<CurrencyMap>& out, JsonReadContext& context);
    static void ReadNull(std::optional<CurrencyMap>& out, JsonReadContext&) { out.reset(); }
    static std::optional<Json> Write(const std::optional<CurrencyMap>& map);
};
