/*
 * Lets the base button update first, then scales the toggle's object to 1.35 when selected and to
 * 1 otherwise, at once or over 0.3 seconds.
 */
#include "social/LeaderboardNavButton.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "toolkit/Toggle.h"
#include "toolkit/Tweens.h"

void LeaderboardNavButton::UpdateView(bool instantAction, bool triggerEvent) {
    BaseNavButton::UpdateView(instantAction, triggerEvent);
    if (!Toggle)
        return;
    engine::GameObject* tab = Toggle->gameObject();
    const float scale = IsSelected() ? kSelectedScale : 1.0f;
    const engine::Vector3 target{scale, scale, scale};
    // A tween left from an earlier change would keep writing the scale over the new target.
    toolkit::Tweens::Kill(tab);
    if (instantAction)
        tab->transform().set_localScale(target);
    else
        toolkit::Tweens::Scale(tab, target, kScaleSeconds);
}
