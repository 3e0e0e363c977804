#pragma once

#include <cstdint>
#include <string>

#include "data/JsonSchema.h"

// One entry of the country list.
class CountryData {
public:
    std::string Code;  // "alpha2": the two-letter code
    std::string Name;  // "Name"
    // Client state.
    std::int32_t Index = 0;
    bool IsSelected = false;

    static const JsonSchema<CountryData>& Schema();
};
