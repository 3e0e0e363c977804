#pragma once

#include <map>
#include <memory>

#include "data/ShopGroupData.h"

// The shop catalogue. After reading, each group is tagged and filed in
// Collection under its currency type.
class FullShopData {
public:
    std::shared_ptr<ShopGroupData> combos;
    std::shared_ptr<ShopGroupData> fifty_fifties;
    std::shared_ptr<ShopGroupData> time_extensions;
    std::shared_ptr<ShopGroupData> coins;
    std::shared_ptr<ShopGroupData> ad_removal;
    std::shared_ptr<ShopGroupData> store_front;

    std::map<IAPType, std::shared_ptr<ShopGroupData>> Collection;

    static const JsonSchema<FullShopData>& Schema();
};
