#pragma once

#include <cstdint>
#include <string>

#include "data/JsonSchema.h"

// A character offered for coins, in the catalogue and in currency differences.
class CharacterShopData {
public:
    std::string id;
    std::string name;
    std::string description;
    std::string slug;
    std::int32_t price_coins = 0;

    static const JsonSchema<CharacterShopData>& Schema();
    std::string ToString() const;
};
