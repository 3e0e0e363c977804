#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace toolkit {
class Image;
class SpriteAtlas;
class ToggleGroup;
class UIView;
}  // namespace toolkit

class ShopNavigationButton;

// The full shop's tab bar: one toggle group over its tabs, so that one tab
// is on at a time, on a background from its atlas.
class ShopNavigationMenu : public engine::Component {
public:
    void Initialize();
    void Dispose();
    void Show(bool force);
    void Hide(bool force);

    // Scene values.
    engine::Ref<toolkit::Image> bgImage;
    std::shared_ptr<toolkit::SpriteAtlas> spriteAtlas;
    std::string bgSpriteName;
    engine::Ref<toolkit::ToggleGroup> toggleGroup;
    engine::Ref<toolkit::UIView> uiView;

    const std::vector<engine::Ref<ShopNavigationButton>>& buttons() const { return buttons_; }

protected:
    void Awake() override;

private:
    void NavigationButtonSelected(ShopNavigationButton* button, bool selected);

    std::vector<engine::Ref<ShopNavigationButton>> buttons_;
};
