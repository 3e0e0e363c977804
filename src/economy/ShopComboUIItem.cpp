#include "economy/ShopComboUIItem.h"

#include "engine/Culture.h"
#include "toolkit/Text.h"

namespace {

void ShowAmount(const engine::Ref<toolkit::Text>& label, int amount) {
    if (label)
        label->set_text("x " + engine::Culture::FormatN0(amount));
}

}  // namespace

void ShopComboUIItem::UpdateView() {
    ShopPurchasableUIItem::UpdateView();
    if (!data)
        return;
    ShowAmount(fiftyFiftiesText, data->fifty_fifties);
    ShowAmount(timeExtensionText, data->time_extensions);
    ShowAmount(coinsText, data->coins);
}
