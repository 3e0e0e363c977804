#include "ui/NavigationMenu.h"

#include "toolkit/UIView.h"

void NavigationMenu::Show(bool force) {
    if (IsVisible() || !_uiView)
        return;
    _uiView->Show(force);
}

void NavigationMenu::Hide(bool force) {
    if (!IsVisible())
        return;
    _uiView->Hide(force);
}

bool NavigationMenu::IsVisible() const {
    return _uiView && _uiView->visibility() == toolkit::VisibilityState::Visible;
}

void NavigationMenu::SetActiveByAssociatedScreen(UIScreen* /*screen*/) {}

void NavigationMenu::RestorePreviousSelection(UIScreen* /*sender*/) {}
