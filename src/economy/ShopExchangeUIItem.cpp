#include "economy/ShopExchangeUIItem.h"

#include <string>

#include "engine/Culture.h"
#include "toolkit/Text.h"

void ShopExchangeUIItem::UpdateView() {
    if (!data)
        return;
    if (fiftyFiftiesValueText)
        fiftyFiftiesValueText->set_text("x " + engine::Culture::FormatN0(data->fifty_fifties));
    if (timeExtensionsValueText)
        timeExtensionsValueText->set_text("x " + engine::Culture::FormatN0(data->time_extensions));
    if (priceText)
        priceText->set_text(std::to_string(data->price));
}
