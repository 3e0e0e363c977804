#pragma once

#include "data/IAPData.h"
#include "economy/ShopBaseUIItem.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace toolkit {
class Text;
}

// The common part of the pack items of a category page: the best-value or
// popular badge (never both) and the price.
class ShopPurchasableUIItem : public ShopBaseUIItem<IAPData> {
public:
    // Scene values.
    engine::Ref<engine::GameObject> bestValueGo;
    engine::Ref<engine::GameObject> popularGo;
    engine::Ref<toolkit::Text> priceText;

protected:
    void UpdateView() override;
};
