#pragma once

#include <string>

#include "engine/Object.h"
#include "toolkit/Sprite.h"
#include "ui/BaseNavButton.h"

namespace toolkit {
class Image;
class RectTransform;
}  // namespace toolkit

class UIScreen;

// A button of the navigation bar: it stands for one screen. Selected, it
// shows its selection icon and grows its selection mark, and raises
// OnSelected when the growth ends; deselected, it shrinks the mark away
// without an event. Turning on reports "navigation_bar:<name>".
class NavButton : public BaseNavButton {
public:
    void UpdateView(bool instantAction, bool triggerEvent) override;

    // Growth time of the selection mark; it shrinks in half the time.
    static constexpr float _animationDuration = 0.4f;

    // Scene values.
    engine::Ref<toolkit::Image> _mainIcon;
    engine::Ref<toolkit::RectTransform> _selectionPoint;
    toolkit::SpritePtr _normalSprite;
    toolkit::SpritePtr _selectionSprite;
    std::string _analyticsToggleName;
    // The screen the button opens; none for a button that opens nothing.
    engine::Ref<UIScreen> AssociatedScreen;

protected:
    void ToggleHandler(bool isOn) override;

private:
    void ShowSelected(engine::GameObject* mark, bool instantAction, bool triggerEvent);
    void ShowNotSelected(engine::GameObject* mark, bool instantAction);
};
