#pragma once

#include "engine/Object.h"
#include "ui/BaseNotificationPopup.h"

namespace engine {
class GameObject;
}
namespace toolkit {
class Text;
}

// The popup of currencies just added to the wallet: one block per currency,
// shown only for an amount above 0.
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
