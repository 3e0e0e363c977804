#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/BaseData.h"
#include "data/CharacterShopData.h"
#include "data/CurrencyMap.h"

// A store item: what it gives, its marks and its price.
class IAPData : public BaseData {
public:
    std::string product_id;  // the phone store's product id
    std::string title;
    std::int32_t fifty_fifties = 0;
    std::int32_t time_extensions = 0;
    std::int32_t coins = 0;
    bool consumable = false;
    bool best_value = false;
    bool popular = false;
    bool ad_free = false;
    std::int32_t price_coins = 0;
    std::int32_t savings_percentage = 0;
    std::vector<std::shared_ptr<CharacterShopData>> characters;

    // Client state, set by the economy code: the item's group, and the phone
    // store's listing of product_id.
    IAPType Group = IAPType::combos;
    std::string LocalizedName;
    std::string LocalizedDescription;
    double LocalizedPrice = 0;
    std::string LocalizedPriceString;
    // A one-time pack that the player owns already.
    bool IsProductOwned = false;

    // The pack's amount of one of the three goods the player spends; none
    // for any other type.
    std::optional<std::int32_t> AmountOf(IAPType type) const;

    Json ToJson() const override;
    static const JsonSchema<IAPData>& Schema();
};
