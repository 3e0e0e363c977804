/*
 * Declares the item that offers fifty-fifties and time extensions for coins; UpdateView turns its
 * CoinsData record into label text.
 */
#pragma once

#include "data/CoinsData.h"
#include "economy/ShopBaseUIItem.h"
#include "engine/Object.h"

namespace toolkit {
class Text;
}

// An exchange offer: power-ups for coins.
class ShopExchangeUIItem : public ShopBaseUIItem<CoinsData> {
public:
    // Scene values.
    engine::Ref<toolkit::Text> fiftyFiftiesValueText;
    engine::Ref<toolkit::Text> timeExtensionsValueText;
    engine::Ref<toolkit::Text> priceText;

protected:
    void UpdateView() override;
};
