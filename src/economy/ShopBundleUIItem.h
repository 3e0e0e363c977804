#pragma once

#include <memory>
#include <vector>

#include "data/IAPData.h"
#include "economy/ShopBaseUIItem.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "toolkit/Sprite.h"

namespace toolkit {
class Image;
class RectTransform;
class SpriteAtlas;
class Text;
class UIButton;
}  // namespace toolkit

// A store-front bundle of the offers view: what it gives, its chest icon,
// its savings badge and the characters that come with it. An owned bundle
// shows the owned mark and takes no taps.
class ShopBundleUIItem : public ShopBaseUIItem<IAPData> {
public:
    // The button takes taps when active; the owned mark shows when not.
    void SetActive(bool active);

    // Scene values.
    engine::Ref<toolkit::Text> bundleTitleLabel;
    engine::Ref<toolkit::Text> coinsValueLabel;
    engine::Ref<toolkit::Text> timeExtensionValueLabel;
    engine::Ref<toolkit::Text> fiftyFiftiesValueLabel;
    engine::Ref<toolkit::Text> priceLabel;
    engine::Ref<toolkit::Text> saveExtraLabel;
    engine::Ref<engine::GameObject> saveExtraObj;
    std::vector<engine::Ref<toolkit::Image>> characterPreviews;
    std::shared_ptr<toolkit::SpriteAtlas> characterSpriteAtlas;
    engine::Ref<toolkit::RectTransform> unlockBadgeRT;
    engine::Ref<toolkit::Image> bundleIconImage;
    engine::Ref<toolkit::Image> titleBgImage;
    engine::Ref<toolkit::Image> purchasesImage;
    toolkit::SpritePtr titleActiveSprite;
    toolkit::SpritePtr titleInactiveSprite;
    engine::Ref<toolkit::UIButton> uiButton;

    // The chest sprite's name for a product id.
    static std::string IconName(const std::string& productId);

protected:
    void Awake() override;
    void UpdateView() override;

private:
    void ShowCharacters();
};
