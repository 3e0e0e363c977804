/*
 * Fills the popup's blocks, one amount each, and hides those with nothing to show.
 */
#include "economy/CurrencyPopup.h"

#include "engine/Culture.h"
#include "toolkit/Text.h"

namespace {

void ShowBlock(const engine::Ref<engine::GameObject>& content,
               const engine::Ref<toolkit::Text>& label, int amount) {
    // The text is set even for a hidden block; amounts 0, 2 and 50 leave only the last two
    // visible.
    if (label)
        label->set_text(engine::Culture::FormatN0(amount));
    if (content)
        content->SetActive(amount > 0);
}

}  // namespace

void CurrencyPopup::SetData(int fiftyFifties, int timeExtensions, int coins) {
    ShowBlock(fiftyFiftiesPopupContent, fiftyFiftiesPopupText, fiftyFifties);
    ShowBlock(timeExtensionsPopupContent, timeExtensionsPopupText, timeExtensions);
    ShowBlock(coinsPopupContent, coinsPopupText, coins);
}
