/*
 * Writes the record's ready-made price string to its label.
 */
#include "economy/ShopExceptionUIItem.h"

#include "toolkit/Text.h"

void ShopExceptionUIItem::UpdateView() {
    if (data && priceText)
        priceText->set_text(data->LocalizedPriceString);
}
