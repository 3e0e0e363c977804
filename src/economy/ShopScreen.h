#pragma once

#include "economy/VirtualGoodsManager.h"
#include "ui/UIScreen.h"

// The shop. So far the tab it opens on, which its callers set before showing it.
class ShopScreen : public UIScreen {
public:
    static VirtualGoodsManager::IAPType PredefinedIAPType;
};
