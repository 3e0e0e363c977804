#pragma once

namespace engine {
class GameObject;
}  // namespace engine

class OffersScreen;
class ShopScreen;

// The shop's layout under the screens' parent: the offers view with its
// bundle template, the full shop with its tab bar, ad-removal item and four
// category pages, and the back button of the popup mode.
ShopScreen* BuildShopScreen(engine::GameObject* screensParent);

// The offers screen's layout: three bundle items and its shop and back buttons.
OffersScreen* BuildOffersScreen(engine::GameObject* screensParent);
