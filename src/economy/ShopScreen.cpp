#include "economy/ShopScreen.h"

#include "engine/StaticState.h"

VirtualGoodsManager::IAPType ShopScreen::PredefinedIAPType = VirtualGoodsManager::IAPType::combos;

namespace {

engine::StaticReset reset{
    [] { ShopScreen::PredefinedIAPType = VirtualGoodsManager::IAPType::combos; }};

}  // namespace
