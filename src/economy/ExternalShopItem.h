#pragma once

#include "data/IAPData.h"
#include "economy/ShopBaseUIItem.h"
#include "engine/Object.h"

namespace toolkit {
class Text;
}

// A pack offered outside the shop, by the not-enough-currency popup: its
// mark, its price and its amount of the popup's currency. Without a pack it
// stands for watching a video.
class ExternalShopItem : public ShopBaseUIItem<IAPData> {
public:
    // Scene values.
    engine::Ref<toolkit::Text> titleLabel;
    engine::Ref<toolkit::Text> countLabel;
    engine::Ref<toolkit::Text> priceLabel;

protected:
    void UpdateView() override;
};
