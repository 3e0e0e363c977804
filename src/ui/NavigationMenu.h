#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace toolkit {
class ToggleGroup;
class UIView;
}  // namespace toolkit

class BaseNavButton;
class NavButton;
class UIScreen;

// The row of navigation buttons at the bottom of the main screens. A button
// that has become selected asks the screen manager for its screen, but only
// while the bar is shown; the manager shows the bar with the screens that
// carry it and selects the button of the screen it shows. The bar keeps the
// selected buttons in order, so that a screen opened over it as a popup can
// give the selection back.
class NavigationMenu : public engine::Component {
public:
    void Show(bool force);
    void Hide(bool force);
    // The bar's view is fully shown (not while it shows or hides).
    bool IsVisible() const;
    // Selects the button of a screen that the manager is showing.
    void SetActiveByAssociatedScreen(UIScreen* screen);
    // Gives the selection back to the button before the last, when the last
    // one stands for sender.
    void RestorePreviousSelection(UIScreen* sender);

    // The selection history, oldest first.
    std::vector<NavButton*> selectedNavButtons() const;

    // Scene values.
    bool _debug = false;
    engine::Ref<toolkit::ToggleGroup> _toggleGroup;
    engine::Ref<toolkit::UIView> _uiView;
    engine::Ref<engine::GameObject> _userTurnsBadgeIcon;

protected:
    void Awake() override;

private:
    void OnButtonSelected(BaseNavButton* button);
    void AppendToHistory(NavButton* button);
    void SelectWithoutOwnEvent(NavButton* button);
    void Trace(std::string_view text) const;

    std::vector<engine::Ref<NavButton>> _selectedNavButtons;
    std::vector<engine::Ref<NavButton>> _buttons;
};
