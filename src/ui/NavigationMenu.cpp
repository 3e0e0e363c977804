/*
 * Keeps the bar's selected button and the visible screen in step, in both directions. A button's
 * OnSelected leads to OnButtonSelected, which records the button and asks GlobalUIManager for its
 * screen. In the other direction, SetActiveByAssociatedScreen finds the button for a given screen
 * and selects it. Both work on the history in _selectedNavButtons, which RestorePreviousSelection
 * steps back through. Awake has to collect the buttons before Show, which subscribes to the
 * collected ones.
 */
#include "ui/NavigationMenu.h"

#include <typeinfo>

#include "core/UIEventSyncExtensions.h"
#include "engine/Debug.h"
#include "toolkit/Toggle.h"
#include "toolkit/ToggleGroup.h"
#include "toolkit/UIView.h"
#include "ui/GlobalUIManager.h"
#include "ui/NavButton.h"
#include "ui/UIScreen.h"

namespace {

std::string TypeNameOf(const UIScreen& screen) {
    return engine::DemangledName(typeid(screen));
}

// Compares the dynamic types, so a different instance of the same screen class matches too. The
// null checks must come first, because typeid on a dereferenced null pointer throws.
bool SameScreenType(const UIScreen* a, const UIScreen* b) {
    return a != nullptr && b != nullptr && typeid(*a) == typeid(*b);
}

// Show and Hide both build their delegate here, so the one removed has the same target and method
// as the one added.
const engine::Delegate<BaseNavButton*> Listener(NavigationMenu* menu,
                                                void (NavigationMenu::*method)(BaseNavButton*)) {
    return engine::Delegate<BaseNavButton*>::Bind(menu, method);
}

}  // namespace

void NavigationMenu::Awake() {
    for (NavButton* button : gameObject()->GetComponentsInChildren<NavButton>(false)) {
        _buttons.emplace_back(button);
        if (button->Toggle && _toggleGroup)
            button->Toggle->set_group(_toggleGroup.get());
        // A button that starts out selected becomes the first history entry, which a later screen
        // can give the selection back to.
        if (button->IsSelected())
            _selectedNavButtons.emplace_back(button);
    }
}

bool NavigationMenu::IsVisible() const {
    return _uiView && _uiView->visibility() == toolkit::VisibilityState::Visible;
}

void NavigationMenu::Show(bool force) {
    if (IsVisible())
        return;
    if (_uiView)
        _uiView->Show(force);
    if (_userTurnsBadgeIcon)
        _userTurnsBadgeIcon->SetActive(true);
    for (const auto& button : _buttons)
        if (button)
            button->OnSelected += Listener(this, &NavigationMenu::OnButtonSelected);
}

void NavigationMenu::Hide(bool force) {
    if (!IsVisible())
        return;
    _uiView->Hide(force);
    if (_userTurnsBadgeIcon)
        _userTurnsBadgeIcon->SetActive(false);
    for (const auto& button : _buttons)
        if (button)
            button->OnSelected -= Listener(this, &NavigationMenu::OnButtonSelected);
}

void NavigationMenu::OnButtonSelected(BaseNavButton* selected) {
    Trace(">>>> MAIN NAV: OnButtonSelected: button: " + selected->gameObject()->name());
    auto* button = dynamic_cast<NavButton*>(selected);
    // A button without a screen is neither recorded nor passed to the manager.
    if (button == nullptr || !button->AssociatedScreen)
        return;
    UIScreen* screen = button->AssociatedScreen.get();
    Trace("Added to selected buttons list: " + TypeNameOf(*screen));
    // Recorded before the manager is asked: if showing the screen leads to
    // SetActiveByAssociatedScreen, the last entry already stands for it and is not added twice.
    _selectedNavButtons.emplace_back(button);
    if (GlobalUIManager* screens = GlobalUIManager::Instance())
        screens->TryShowObject(typeid(*screen), false);
}

void NavigationMenu::SetActiveByAssociatedScreen(UIScreen* screen) {
    if (screen == nullptr)
        return;
    Trace(">>>> MAIN NAV: SetActiveByAssociatedScreen: " + TypeNameOf(*screen));
    NavButton* button = nullptr;
    for (const auto& candidate : _buttons)
        if (candidate && SameScreenType(candidate->AssociatedScreen.get(), screen)) {
            button = candidate.get();
            break;
        }
    if (button == nullptr)
        return;
    if (!button->IsSelected())
        SelectWithoutOwnEvent(button);
    if (_selectedNavButtons.empty())
        return;
    NavButton* last = _selectedNavButtons.back().get();
    // Only the last entry is compared. With history A, B, showing B again changes nothing, while
    // showing A gives A, B, A.
    if (last == nullptr || last->AssociatedScreen.get() != button->AssociatedScreen.get())
        AppendToHistory(button);
}

void NavigationMenu::RestorePreviousSelection(UIScreen* sender) {
    // Stepping back needs the current entry and one before it; this check also keeps size() - 2
    // below from wrapping around.
    if (_selectedNavButtons.size() < 2)
        return;
    NavButton* last = _selectedNavButtons.back().get();
    if (last == nullptr || last->AssociatedScreen.get() != sender)
        return;
    // With history A, B and B's screen as sender, A is selected and looked up while B is still in
    // the list. If A's reference is empty, nothing is selected but the last entry is still
    // dropped.
    if (NavButton* previous = _selectedNavButtons[_selectedNavButtons.size() - 2].get())
        SelectWithoutOwnEvent(previous);
    _selectedNavButtons.pop_back();
}

void NavigationMenu::SelectWithoutOwnEvent(NavButton* button) {
    // The group turns the other buttons off with their own events; the button
    // itself animates through Select and raises OnSelected when it settles.
    if (button->Toggle)
        UIEventSyncExtensions::SetValue(*button->Toggle, true);
    button->Select(true);
}

void NavigationMenu::AppendToHistory(NavButton* button) {
    Trace("Added to selected buttons list: " + TypeNameOf(*button->AssociatedScreen));
    _selectedNavButtons.emplace_back(button);
}

std::vector<NavButton*> NavigationMenu::selectedNavButtons() const {
    std::vector<NavButton*> history;
    // Empty references are passed on as null to keep the positions, so callers must check each
    // pointer.
    for (const auto& button : _selectedNavButtons)
        history.push_back(button.get());
    return history;
}

void NavigationMenu::Trace(std::string_view text) const {
    if (_debug)
        engine::Debug::Log(text, this);
}
