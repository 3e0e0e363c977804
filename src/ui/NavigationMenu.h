#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace toolkit {
class UIView;
}

class UIScreen;

// The bottom navigation bar, so far as the screen manager drives it: shown
// and hidden through its view. Its buttons, their selection and its history
// come with the navigation-bar work.
class NavigationMenu : public engine::Component {
public:
    void Show(bool force);
    void Hide(bool force);
    // The bar's view is fully shown (not while it shows or hides).
    bool IsVisible() const;
    // Selects the button of a screen that the manager is showing.
    void SetActiveByAssociatedScreen(UIScreen* screen);
    // Gives the selection back to the previous button.
    void RestorePreviousSelection(UIScreen* sender);

    // Scene value: the bar's panel with its show and hide animations.
    engine::Ref<toolkit::UIView> _uiView;
};
