/*
 * Shows an exchange offer: two amounts, each hidden when not positive, and the price without group
 * separators.
 */
#include "economy/ShopExchangeUIItem.h"

#include <string>

#include "economy/ShopGoodsCount.h"
#include "toolkit/Text.h"

void ShopExchangeUIItem::UpdateView() {
    if (!data)
        return;
    ShowGoodsCount(fiftyFiftiesValueText, data->fifty_fifties);
    ShowGoodsCount(timeExtensionsValueText, data->time_extensions);
    if (priceText)
        priceText->set_text(std::to_string(data->price));
}
