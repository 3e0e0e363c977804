#pragma once

#include <memory>
#include <vector>

#include "economy/VirtualGoodsManager.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace toolkit {
class ContentSizeFitter;
class RectTransform;
class UIView;
class VerticalLayoutGroup;
}  // namespace toolkit

class ShopExchangeUIItem;
class ShopGroupData;
class ShopPurchasableUIItem;
class ShopSimpleUIItem;

// One category page of the full shop: the catalogue's packs of its category,
// the exchange offers and the action items, all found among its children.
// It forwards the selections of exchange and action items to the screen.
class ShopContent : public engine::Component {
public:
    using IAPType = VirtualGoodsManager::IAPType;

    IAPType Group() const { return iapType; }
    bool IsVisible() const;

    // Pack item i shows pack i and exchange item j offer j, while the group
    // lasts; action items take the page's category.
    void SetData(const ShopGroupData& group);
    void Show(bool instant);
    void Hide(bool instant);
    void ToggleContentFitter(bool enable);
    void Dispose();
    float GetHeight() const;
    float GetBottomPoint() const;

    // Scene values.
    IAPType iapType = IAPType::combos;
    engine::Ref<toolkit::VerticalLayoutGroup> verticalLayoutGroup;
    engine::Ref<toolkit::ContentSizeFitter> contentSizeFitter;
    engine::Ref<toolkit::UIView> uiView;

    engine::Event<ShopSimpleUIItem*> SimpleItemSelectedDelegate;
    engine::Event<ShopExchangeUIItem*> ExchangeItemSelectedDelegate;

    const std::vector<engine::Ref<ShopPurchasableUIItem>>& purchasableUiItems() const {
        return purchasableUiItems_;
    }
    const std::vector<engine::Ref<ShopExchangeUIItem>>& exchangeUiItems() const {
        return exchangeUiItems_;
    }
    const std::vector<engine::Ref<ShopSimpleUIItem>>& simpleUiItems() const {
        return simpleUiItems_;
    }

protected:
    void Start() override;

private:
    toolkit::RectTransform* rectTransform() const;

    std::vector<engine::Ref<ShopPurchasableUIItem>> purchasableUiItems_;
    std::vector<engine::Ref<ShopExchangeUIItem>> exchangeUiItems_;
    std::vector<engine::Ref<ShopSimpleUIItem>> simpleUiItems_;
};
