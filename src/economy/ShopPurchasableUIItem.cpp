/*
 * Shows a pack's price and its badge; a pack marked both ways keeps only the best-value one.
 */
#include "economy/ShopPurchasableUIItem.h"

#include "toolkit/Text.h"

void ShopPurchasableUIItem::UpdateView() {
    if (!data)
        return;
    if (bestValueGo)
        bestValueGo->SetActive(data->best_value);
    if (popularGo)
        popularGo->SetActive(!data->best_value && data->popular);
    if (priceText)
        priceText->set_text(data->LocalizedPriceString);
}
