/*
 * Fills the labels of a pack offered outside the shop from its data; without a pack the labels
 * stay as they are.
 */
#include "economy/ExternalShopItem.h"

#include <optional>

#include "engine/Culture.h"
#include "toolkit/Text.h"

void ExternalShopItem::UpdateView() {
    if (!data)
        return;
    if (titleLabel) {
        // Popular wins when a pack carries both marks.
        if (data->popular)
            titleLabel->set_text("POPULAR");
        else if (data->best_value)
            titleLabel->set_text("BEST VALUE");
    }
    if (priceLabel)
        priceLabel->set_text(data->LocalizedPriceString);
    // A pack without this currency leaves the count unchanged; 500 reads "x 500".
    if (std::optional<std::int32_t> amount = data->AmountOf(type); amount && countLabel)
        countLabel->set_text("x " + engine::Culture::FormatN0(*amount));
}
