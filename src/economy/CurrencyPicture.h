#pragma once

#include "economy/VirtualGoodsManager.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "toolkit/Image.h"
#include "toolkit/Sprite.h"

// A picture of one of the wallet's goods, chosen by its type: a popup that
// grants one good by its amount alone shows beside it which good it is.
class CurrencyPicture : public engine::Component {
public:
    // Shows the good's picture; a type without one hides the image.
    void Show(VirtualGoodsManager::IAPType type);

    // Scene values.
    engine::Ref<toolkit::Image> image;
    toolkit::SpritePtr coinsSprite;
    toolkit::SpritePtr fiftyFiftiesSprite;
    toolkit::SpritePtr timeExtensionsSprite;
};
