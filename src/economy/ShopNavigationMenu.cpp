/*
 * Gathers the tabs among its children, joins them to one toggle group and manages the bar's
 * background and visibility. Initialize and Dispose set and clear the background sprite, while
 * Show and Hide attach and detach the tab handlers, so each Show needs its matching Hide.
 */
#include "economy/ShopNavigationMenu.h"

#include "economy/ShopNavigationButton.h"
#include "toolkit/Image.h"
#include "toolkit/SpriteAtlas.h"
#include "toolkit/Toggle.h"
#include "toolkit/ToggleGroup.h"
#include "toolkit/UIToggle.h"
#include "toolkit/UIView.h"

namespace {

using SelectedDelegate = engine::Delegate<ShopNavigationButton*, bool>;

}  // namespace

void ShopNavigationMenu::Awake() {
    for (ShopNavigationButton* button : GetComponentsInChildren<ShopNavigationButton>(true)) {
        buttons_.emplace_back(button);
        // Tabs without an inner toggle are still listed but stay outside the group.
        if (toggleGroup && button->Toggle() && button->Toggle()->toggle())
            button->Toggle()->toggle()->set_group(toggleGroup.get());
    }
}

void ShopNavigationMenu::Initialize() {
    if (bgImage)
        bgImage->set_sprite(spriteAtlas ? spriteAtlas->GetSprite(bgSpriteName) : nullptr);
}

void ShopNavigationMenu::Dispose() {
    if (bgImage)
        bgImage->set_sprite(nullptr);
}

void ShopNavigationMenu::Show(bool force) {
    if (uiView)
        uiView->Show(force);
    for (const auto& button : buttons_)
        if (button)
            button->OnSelected +=
                SelectedDelegate::Bind(this, &ShopNavigationMenu::NavigationButtonSelected);
}

void ShopNavigationMenu::Hide(bool force) {
    if (uiView)
        uiView->Hide(force);
    // The delegate is built anew here and has to name the same object and method as in Show to be
    // found and removed.
    for (const auto& button : buttons_)
        if (button)
            button->OnSelected -=
                SelectedDelegate::Bind(this, &ShopNavigationMenu::NavigationButtonSelected);
}

void ShopNavigationMenu::NavigationButtonSelected(ShopNavigationButton*, bool) {
    // The shop itself follows the tabs; the bar has nothing to add.
}
