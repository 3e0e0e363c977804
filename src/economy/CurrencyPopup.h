#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "ui/BaseNotificationPopup.h"

namespace toolkit {
class Text;
}

// What was just added to the wallet: one block per currency, each shown only
// for an amount above zero.
class CurrencyPopup : public BaseNotificationPopup {
public:
    void SetData(int fiftyFifties, int timeExtensions, int coins);

    // Scene values.
    engine::Ref<engine::GameObject> fiftyFiftiesPopupContent;
    engine::Ref<engine::GameObject> timeExtensionsPopupContent;
    engine::Ref<engine::GameObject> coinsPopupContent;
    engine::Ref<toolkit::Text> fiftyFiftiesPopupText;
    engine::Ref<toolkit::Text> timeExtensionsPopupText;
    engine::Ref<toolkit::Text> coinsPopupText;
};
