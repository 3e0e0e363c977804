#pragma once

#include "economy/VirtualGoodsManager.h"
#include "engine/Event.h"
#include "ui/UIScreen.h"

// The shop. So far the tab it opens on, which its callers set before showing it.
class ShopScreen : public UIScreen {
public:
    static VirtualGoodsManager::IAPType PredefinedIAPType;
    // Set before the show to open the shop over the current screen.
    static bool ShowAsPopup;
    // Raised when the shop has closed.
    static engine::Event<> OnScreenClosed;
};
