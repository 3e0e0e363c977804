/*
 * Maps a good's type to its sprite and puts it on the image.
 */
#include "economy/CurrencyPicture.h"

void CurrencyPicture::Show(VirtualGoodsManager::IAPType type) {
    using IAPType = VirtualGoodsManager::IAPType;
    toolkit::SpritePtr sprite;
    switch (type) {
        case IAPType::coins:
            sprite = coinsSprite;
            break;
        case IAPType::fifty_fifties:
            sprite = fiftyFiftiesSprite;
            break;
        case IAPType::time_extensions:
            sprite = timeExtensionsSprite;
            break;
        default:
            break;
    }
    // A type without a case, or one whose sprite is unset, arrives here with a null sprite, which
    // deactivates the image's object.
    if (!image)
        return;
    image->set_sprite(sprite);
    image->gameObject()->SetActive(sprite != nullptr);
}
