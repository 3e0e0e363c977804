/*
 * Shows a pack of one good, choosing icons, amount and background from the record and its
 * category. SetData stores both before it redraws, since UpdateView reads the two together.
 */
#include "economy/ShopCurrencyUIItem.h"

#include <optional>
#include <string>

#include "engine/Culture.h"
#include "toolkit/Image.h"
#include "toolkit/SpriteAtlas.h"
#include "toolkit/Text.h"

void ShopCurrencyUIItem::SetData(std::shared_ptr<IAPData> record, IAPType category) {
    ShopPurchasableUIItem::SetData(record, category);
    type = category;
    data = std::move(record);
    UpdateView();
}

void ShopCurrencyUIItem::UpdateView() {
    ShopPurchasableUIItem::UpdateView();
    if (!data)
        return;
    // Switched off while it changes, so that its layout is rebuilt on return.
    gameObject()->SetActive(false);
    const std::string typeName = EnumName(type);
    if (spriteAtlas) {
        const std::string& product = data->product_id;
        // The last character of the product id picks the picture: an id ending in 3 gives the type
        // name plus "_3". An empty id leaves the icon as it was.
        if (bigIconImage && !product.empty())
            bigIconImage->set_sprite(
                spriteAtlas->GetSprite(typeName + "_" + product.substr(product.size() - 1)));
        if (smallIconImage)
            smallIconImage->set_sprite(spriteAtlas->GetSprite(typeName + "_shadow"));
    }
    if (std::optional<std::int32_t> amount = data->AmountOf(type); amount && itemsCountText)
        itemsCountText->set_text("x " + engine::Culture::FormatN0(*amount));
    // Best value is tested first, so a pack with both marks gets that colour, in step with the
    // badge.
    if (bgImage)
        bgImage->set_color(data->best_value ? bestValueColor
                           : data->popular  ? popularColor
                                            : normalColor);
    gameObject()->SetActive(true);
}

void ShopCurrencyUIItem::Dispose() {
    if (bigIconImage)
        bigIconImage->set_sprite(nullptr);
    if (smallIconImage)
        smallIconImage->set_sprite(nullptr);
    ShopPurchasableUIItem::Dispose();
}
