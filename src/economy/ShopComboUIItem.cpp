/*
 * Fills a combo pack's badge and price through the base, then its three amount labels.
 */
#include "economy/ShopComboUIItem.h"

#include "economy/ShopGoodsCount.h"

void ShopComboUIItem::UpdateView() {
    ShopPurchasableUIItem::UpdateView();
    if (!data)
        return;
    ShowGoodsCount(fiftyFiftiesText, data->fifty_fifties);
    ShowGoodsCount(timeExtensionText, data->time_extensions);
    ShowGoodsCount(coinsText, data->coins);
}
