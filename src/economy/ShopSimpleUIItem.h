#pragma once

#include <memory>

#include "data/BaseData.h"
#include "economy/ShopBaseUIItem.h"
#include "engine/Object.h"

namespace toolkit {
class Image;
class SpriteAtlas;
}  // namespace toolkit

// An action item of a page: it holds no record, only the page's category,
// and its target says what its holder does on a tap.
class ShopSimpleUIItem : public ShopBaseUIItem<BaseData> {
public:
    enum class ItemTarget { WatchAds = 1, SeeOptions = 2 };

    void SetType(IAPType category) override;
    void Dispose() override;

    // Scene values; the icon may be absent.
    std::shared_ptr<toolkit::SpriteAtlas> spriteAtlas;
    engine::Ref<toolkit::Image> iconImage;
    ItemTarget Target = ItemTarget::WatchAds;
};
