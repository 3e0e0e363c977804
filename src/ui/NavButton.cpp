/*
 * Draws the selected and unselected looks of a navigation button and reports it being turned on.
 * UpdateView stops tweens on the mark, then hands over to ShowSelected or ShowNotSelected. Each
 * swaps the icon at once and changes the mark either instantly or with a scale tween, whose
 * completion does the last step: raising the selected event, or deactivating the mark.
 */
#include "ui/NavButton.h"

#include "core/AnalyticsManager.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Tweens.h"

namespace {
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}
}  // namespace

void NavButton::ToggleHandler(bool isOn) {
    BaseNavButton::ToggleHandler(isOn);
    if (isOn)
        device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(
            std::string(AnalyticsManager::NAVIGATION_BAR) + ":" + _analyticsToggleName);
}

void NavButton::UpdateView(bool instantAction, bool triggerEvent) {
    Trace(">>>> UpdateView of nav button: " + gameObject()->name() +
          ", IsSelected: " + TrueFalse(IsSelected()) + ", instant action? " +
          TrueFalse(instantAction) + ", trigger event: " + TrueFalse(triggerEvent));
    // The selection point is optional; with a null mark both helpers still swap the icon.
    engine::GameObject* mark = _selectionPoint ? _selectionPoint->gameObject() : nullptr;
    // A new look starts from wherever the last change left the mark.
    if (mark != nullptr)
        toolkit::Tweens::Kill(mark);
    if (IsSelected())
        ShowSelected(mark, instantAction, triggerEvent);
    else
        ShowNotSelected(mark, instantAction);
}

void NavButton::ShowSelected(engine::GameObject* mark, bool instantAction, bool triggerEvent) {
    if (_mainIcon)
        _mainIcon->set_sprite(_selectionSprite);
    // A finished shrink leaves the mark inactive, so it has to be activated again before it can be
    // seen growing.
    if (mark != nullptr)
        mark->SetActive(true);
    // Without a mark there is no tween whose completion could raise the event, so it is raised
    // here.
    if (instantAction || mark == nullptr) {
        if (mark != nullptr)
            mark->transform().set_localScale(engine::Vector3::one());
        if (triggerEvent)
            TriggerOnSelected();
        return;
    }
    // The button may be destroyed during the 0.4 seconds of growth, so the callback checks this
    // reference before using it.
    engine::Ref<NavButton> self(this);
    toolkit::Tweens::Scale(mark, 1.0f, _animationDuration)
        ->SetEase(toolkit::Ease::OutBack)
        ->OnComplete([self, triggerEvent] {
            if (self && triggerEvent)
                self->TriggerOnSelected();
        });
}

void NavButton::ShowNotSelected(engine::GameObject* mark, bool instantAction) {
    if (_mainIcon)
        _mainIcon->set_sprite(_normalSprite);
    if (mark == nullptr)
        return;
    if (instantAction) {
        mark->transform().set_localScale(engine::Vector3::zero());
        mark->SetActive(false);
        return;
    }
    // Deactivation waits for the 0.2 second shrink to end, as an inactive mark would vanish at
    // once.
    engine::Ref<engine::GameObject> target(mark);
    toolkit::Tweens::Scale(mark, 0.0f, _animationDuration / 2)
        ->SetEase(toolkit::Ease::InBack)
        ->OnComplete([target] {
            if (target)
                target->SetActive(false);
        });
}
