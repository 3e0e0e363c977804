#include "economy/CurrencyPopup.h"

#include "engine/Culture.h"
#include "engine/GameObject.h"
#include "toolkit/Text.h"

namespace {
void ShowAmount(engine::GameObject* content, toolkit::Text* label, int amount) {
    if (label != nullptr)
        label->set_text(engine::Culture::FormatN0(amount));
    if (content != nullptr)
        content->SetActive(amount > 0);
}
}  // namespace

void CurrencyPopup::SetData(int fiftyFifties, int timeExtensions, int coins) {
    ShowAmount(fiftyFiftiesPopupContent.get(), fiftyFiftiesPopupText.get(), fiftyFifties);
    ShowAmount(timeExtensionsPopupContent.get(), timeExtensionsPopupText.get(), timeExtensions);
    ShowAmount(coinsPopupContent.get(), coinsPopupText.get(), coins);
}
