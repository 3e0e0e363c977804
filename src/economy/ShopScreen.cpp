#include "economy/ShopScreen.h"

#include "engine/StaticState.h"

VirtualGoodsManager::IAPType ShopScreen::PredefinedIAPType = VirtualGoodsManager::IAPType::combos;
bool ShopScreen::ShowAsPopup = false;
engine::Event<> ShopScreen::OnScreenClosed;

namespace {

engine::StaticReset reset{
    [] {
        ShopScreen::PredefinedIAPType = VirtualGoodsManager::IAPType::combos;
        ShopScreen::ShowAsPopup = false;
        ShopScreen::OnScreenClosed.Clear();
    }};

}  // namespace
