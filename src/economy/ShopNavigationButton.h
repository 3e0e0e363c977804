#pragma once

#include "economy/VirtualGoodsManager.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace toolkit {
class Image;
class Text;
class UIToggle;
}  // namespace toolkit

// One tab of the full shop's tab bar: it follows its toggle, dims its label
// and icon while off and reports being switched on.
class ShopNavigationButton : public engine::Component {
public:
    // With triggerEvent the toggle notifies (and ToggleHandler runs when the
    // value changes); without, it is set silently and the tab redraws.
    void SetToggle(bool isOn, bool triggerEvent);
    void ToggleHandler(bool isOn);
    void UpdateView();

    toolkit::UIToggle* Toggle() const;

    // Scene values.
    bool debug = false;
    engine::Ref<toolkit::UIToggle> uiToggle;
    engine::Ref<toolkit::Text> labelText;
    engine::Ref<toolkit::Image> iconImage;
    VirtualGoodsManager::IAPType Category = VirtualGoodsManager::IAPType::combos;

    engine::Color initialTextColor{};
    engine::Color transparentTextColor{};
    // The tab's position, set by the shop.
    int Index = 0;
    engine::Event<ShopNavigationButton*, bool> OnSelected;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool IsOn() const;
    void DebugLog(const std::string& text) const;
};
