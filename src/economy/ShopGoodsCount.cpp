/*
 * Formats an amount into its label and hides the label's object for zero or less.
 */
#include "economy/ShopGoodsCount.h"

#include "engine/Culture.h"
#include "engine/GameObject.h"
#include "toolkit/Text.h"

void ShowGoodsCount(const engine::Ref<toolkit::Text>& label, int amount) {
    if (!label)
        return;
    label->set_text("x " + engine::Culture::FormatN0(amount));
    label->gameObject()->SetActive(amount > 0);
}
