/*
 * Keeps a tab's label and icon in step with its toggle and reports when the tab is switched on.
 * Changes made by the player and by SetToggle with an event both pass through ToggleHandler, which
 * redraws first and then raises OnSelected. A silent SetToggle redraws by itself and raises
 * nothing.
 */
#include "economy/ShopNavigationButton.h"

#include <string>

#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "toolkit/Image.h"
#include "toolkit/Text.h"
#include "toolkit/UIToggle.h"

namespace {

std::string Flag(bool value) {
    return value ? "True" : "False";
}

}  // namespace

void ShopNavigationButton::Awake() {
    if (labelText) {
        // Both colours must be taken before the first UpdateView, which would otherwise paint the
        // label with their empty defaults.
        initialTextColor = labelText->color();
        transparentTextColor = initialTextColor;
        // Only the alpha changes, so a label of (1, 0.8, 0, 1) is dimmed to (1, 0.8, 0, 0.5).
        transparentTextColor.a = 0.5f;
    }
    UpdateView();
    if (uiToggle)
        uiToggle->OnValueChanged +=
            engine::Delegate<bool>::Bind(this, &ShopNavigationButton::ToggleHandler);
}

void ShopNavigationButton::OnDestroy() {
    if (uiToggle)
        uiToggle->OnValueChanged -=
            engine::Delegate<bool>::Bind(this, &ShopNavigationButton::ToggleHandler);
}

toolkit::UIToggle* ShopNavigationButton::Toggle() const {
    return uiToggle.get();
}

bool ShopNavigationButton::IsOn() const {
    return uiToggle && uiToggle->isOn();
}

void ShopNavigationButton::SetToggle(bool isOn, bool triggerEvent) {
    DebugLog(
        engine::CompositeFormat(">>> NAV: SetToggle. Index: {0}, isOn: {1}, triggerEvent: {2}",
                                {static_cast<long long>(Index), Flag(isOn), Flag(triggerEvent)}));
    if (!uiToggle)
        return;
    if (triggerEvent) {
        uiToggle->SetIsOn(isOn, true);
    } else {
        uiToggle->SetIsOn(isOn, false);
        UpdateView();
    }
}

void ShopNavigationButton::ToggleHandler(bool isOn) {
    DebugLog(engine::CompositeFormat(">>> NAV: ToggleHandler. Index: {0}, isOn: {1}",
                                     {static_cast<long long>(Index), Flag(isOn)}));
    UpdateView();
    // Switching off is not reported: when one tab takes over from another, listeners hear only of
    // the new one.
    if (isOn)
        OnSelected.Invoke(this, true);
}

void ShopNavigationButton::UpdateView() {
    const bool on = IsOn();
    DebugLog(engine::CompositeFormat(">>> NAV: UpdateView. Index: {0}, isOn: {1}",
                                     {static_cast<long long>(Index), Flag(on)}));
    if (labelText)
        labelText->set_color(on ? initialTextColor : transparentTextColor);
    if (iconImage)
        iconImage->set_color(on ? engine::Color{1, 1, 1, 1} : engine::Color{1, 1, 1, 0.5f});
}

void ShopNavigationButton::DebugLog(const std::string& text) const {
    if (debug)
        engine::Debug::Log(text, this);
}
