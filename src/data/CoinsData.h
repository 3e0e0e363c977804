/*
 * Describes an offer by three whole-number counts that start at zero, on top of what BaseData
 * carries.
 */
#pragma once

#include <cstdint>

#include "data/BaseData.h"

// An offer paid in coins.
class CoinsData : public BaseData {
public:
    std::int32_t price = 0;
    std::int32_t fifty_fifties = 0;
    std::int32_t time_extensions = 0;

    Json ToJson() const override;
    static const JsonSchema<CoinsData>& Schema();
};
