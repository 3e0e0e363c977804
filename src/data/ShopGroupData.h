#pragma once

#include <memory>
#include <vector>

#include "data/CoinsData.h"
#include "data/CurrencyMap.h"
#include "data/IAPData.h"

// One group of the shop catalogue.
class ShopGroupData {
public:
    std::vector<std::shared_ptr<IAPData>> iaps;
    std::vector<std::shared_ptr<CoinsData>> coins;
    // Set after the catalogue is read.
    IAPType Group = IAPType::combos;

    static const JsonSchema<ShopGroupData>& Schema();
};
