#pragma once

#include "economy/ShopPurchasableUIItem.h"

// A combo pack of the three goods, with one amount label per good.
class ShopComboUIItem : public ShopPurchasableUIItem {
public:
    // Scene values.
    engine::Ref<toolkit::Text> fiftyFiftiesText;
    engine::Ref<toolkit::Text> timeExtensionText;
    engine::Ref<toolkit::Text> coinsText;

protected:
    void UpdateView() override;
};
