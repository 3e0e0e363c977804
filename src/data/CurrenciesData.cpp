/*
 * Ties the wallet record to JSON, subtracts one wallet from another and prints a wallet as text.
 * The schema hands the diff key to CurrencyDiffConverter, which fills currencyDiff; ToString
 * prints that map entry by entry and Dispose drops it, while Substract works from the four counts
 * alone.
 */
#include "data/CurrenciesData.h"

#include "data/CurrencyDiffConverter.h"

const JsonSchema<CurrenciesData>& CurrenciesData::Schema() {
    // A scalar the answer leaves out is 0 (false), not what the record held.
    static const JsonSchema<CurrenciesData> schema =
        JsonSchema<CurrenciesData>()
            .MemberOrZero("coins", &CurrenciesData::coins)
            .MemberOrZero("fifty_fifties", &CurrenciesData::fifty_fifties)
            .MemberOrZero("time_extensions", &CurrenciesData::time_extensions)
            .MemberOrZero("league_points", &CurrenciesData::league_points)
            .MemberOrZero("ad_free", &CurrenciesData::ad_free)
            .Member("consume_status", &CurrenciesData::consume_status)
            .Member<CurrencyDiffConverter>("diff", &CurrenciesData::currencyDiff);
    return schema;
}

// Sets all four types even where the difference is 0, and goes negative where the other wallet
// holds more: 50 coins minus 80 gives -30.
CurrencyMap CurrenciesData::Substract(const CurrenciesData& other) const {
    CurrencyMap difference;
    difference.Set(IAPType::coins, coins - other.coins);
    difference.Set(IAPType::fifty_fifties, fifty_fifties - other.fifty_fifties);
    difference.Set(IAPType::time_extensions, time_extensions - other.time_extensions);
    difference.Set(IAPType::league_points, league_points - other.league_points);
    return difference;
}

// The counts keep their values; the map goes back to absent, which is not the same as empty.
void CurrenciesData::Dispose() {
    currencyDiff.reset();
}

namespace {
const char* BoolText(bool value) {
    return value ? "True" : "False";
}
}  // namespace

std::string CurrenciesData::ToString() const {
    std::string text = "coins: " + std::to_string(coins) +
                       ", fifty_fifties: " + std::to_string(fifty_fifties) +
                       ", time_extensions: " + std::to_string(time_extensions) +
                       ", league_points: " + std::to_string(league_points) +
                       ", ad_free: " + BoolText(ad_free) + ", \nCurrency difference: ";
    // An absent map and an empty one print alike: nothing follows the heading.
    if (currencyDiff) {
        for (const auto& [type, value] : *currencyDiff) {
            text += "\n" + EnumName(type) + " : " + CurrencyMap::ValueText(value);
        }
    }
    return text;
}
