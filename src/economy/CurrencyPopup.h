#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "ui/BaseNotificationPopup.h"

namespace toolkit {
class Text;
}

// The popup that shows what was just added to the wallet: one block per
// good, shown only for an amount above zero. The opener takes a fresh popup
// from its template, sets the title and text, calls SetData and shows it.
class CurrencyPopup : public BaseNotificationPopup {
public:
    static constexpr const char* TEMPLATE_NAME = "CurrenciesUpdatePopup";

    void SetData(int fiftyFifties, int timeExtensions, int coins);

    // Scene values.
    engine::Ref<engine::GameObject> fiftyFiftiesPopupContent;
    engine::Ref<engine::GameObject> timeExtensionsPopupContent;
    engine::Ref<engine::GameObject> coinsPopupContent;
    engine::Ref<toolkit::Text> fiftyFiftiesPopupText;
    engine::Ref<toolkit::Text> timeExtensionsPopupText;
    engine::Ref<toolkit::Text> coinsPopupText;
};
