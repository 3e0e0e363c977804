#pragma once

#include <memory>

#include "economy/ShopPurchasableUIItem.h"
#include "engine/Math.h"

namespace toolkit {
class Canvas;
class Image;
class SpriteAtlas;
}  // namespace toolkit

// A pack of one good (fifty-fifties, time extensions or coins): its icons
// from the atlas by category, the amount of the good and a background colour
// by its mark.
class ShopCurrencyUIItem : public ShopPurchasableUIItem {
public:
    void SetData(std::shared_ptr<IAPData> record, IAPType category) override;
    void Dispose() override;

    // Scene values.
    std::shared_ptr<toolkit::SpriteAtlas> spriteAtlas;
    engine::Ref<toolkit::Image> bgImage;
    engine::Ref<toolkit::Image> bigIconImage;
    engine::Ref<toolkit::Image> smallIconImage;
    engine::Color normalColor{1, 1, 1, 1};
    engine::Color bestValueColor{1, 1, 1, 1};
    engine::Color popularColor{1, 1, 1, 1};
    engine::Ref<toolkit::Text> itemsCountText;
    engine::Ref<toolkit::Canvas> canvas;

protected:
    void UpdateView() override;
};
