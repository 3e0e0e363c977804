#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "data/CurrencyMap.h"
#include "data/JsonSchema.h"

// The wallet as the server sends it, with the differences that the operation
// behind the answer applied.
class CurrenciesData {
public:
    std::int32_t coins = 0;
    std::int32_t fifty_fifties = 0;
    std::int32_t time_extensions = 0;
    std::int32_t league_points = 0;
    bool ad_free = false;
    // Sent by the server; the client does not use it.
    std::map<std::string, std::string> consume_status;
    // "diff" in JSON.
    std::optional<CurrencyMap> currencyDiff;

    // This wallet minus the other: coins, fifty_fifties, time_extensions and
    // league_points, in that order.
    CurrencyMap Substract(const CurrenciesData& other) const;
    void Dispose();
    std::string ToString() const;

    static const JsonSchema<CurrenciesData>& Schema();
};
