/*
 * Keeps the item's icon in step with its category: coins shows the atlas sprite "coins_shadow", a
 * missing atlas leaves no sprite, and Dispose clears it.
 */
#include "economy/ShopSimpleUIItem.h"

#include "toolkit/Image.h"
#include "toolkit/SpriteAtlas.h"

void ShopSimpleUIItem::SetType(IAPType category) {
    ShopBaseUIItem::SetType(category);
    if (iconImage)
        iconImage->set_sprite(spriteAtlas ? spriteAtlas->GetSprite(EnumName(category) + "_shadow")
                                          : nullptr);
}

void ShopSimpleUIItem::Dispose() {
    ShopBaseUIItem::Dispose();
    if (iconImage)
        iconImage->set_sprite(nullptr);
}
