/*
 * Holds raw pointers to its toggles in order of registration and turns the others off when one
 * comes on. Toggle::Set calls NotifyToggleOn, which in turn sets the others to off; they find the
 * new one already on, so the rule against all off does not turn them back on.
 */
#include "toolkit/ToggleGroup.h"

#include <algorithm>

#include "toolkit/Toggle.h"

namespace toolkit {

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end())
        toggles_.push_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), toggle), toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // Walks a copy, since listeners called from here may register or unregister toggles.
    for (Toggle* other : std::vector<Toggle*>(toggles_)) {
        if (other == toggle)
            continue;
        if (notify)
            other->set_isOn(false);
        else
            other->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : toggles_)
        if (t->isOn())
            on.push_back(t);
    return on;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allowed = allowSwitchOff_;
    // With the rule in force the last toggle would switch itself back on, so it is lifted for the
    // loop and restored after it.
    allowSwitchOff_ = true;
    for (Toggle* t : std::vector<Toggle*>(toggles_)) {
        if (notify)
            t->set_isOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff_ = allowed;
}

void ToggleGroup::Start() {
    // A group that must keep one on starts with its first toggle on.
    if (!allowSwitchOff_ && !AnyTogglesOn() && !toggles_.empty())
        toggles_.front()->set_isOn(true);
}

void ToggleGroup::OnDestroy() {
    // Clears the back pointers so that toggles outliving the group do not call into it.
    for (Toggle* t : toggles_)
        t->group_ = nullptr;
    toggles_.clear();
}

}  // namespace toolkit
