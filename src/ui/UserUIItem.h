#pragma once

#include <functional>
#include <memory>

#include "engine/Event.h"
#include "engine/Math.h"
#include "toolkit/Sequence.h"
#include "ui/BaseUserUIItem.h"

namespace toolkit {
class TweenAnimation;
class UIButton;
}  // namespace toolkit

// A user item with an "@" handle, a profile button whose avatar pulses for
// real opponents, an optional idle animation and the owner's tap callbacks.
class UserUIItem : public BaseUserUIItem {
public:
    using UserItemSelected = std::function<void(std::shared_ptr<BaseUserData>)>;

    // Raised with the item whose profile button was pressed.
    static engine::Event<UserUIItem*> OnProfileSelect;
    // The peak of the avatar pulse.
    static const engine::Vector3 ScaleTo;

    void UpdateView() override;
    void Dispose() override;

    // The profile button's handler.
    void SelectProfile();
    // The item's own tap.
    void UserSelected();
    // Plays the idle animation after delay seconds of real time.
    void PlayIdleAnimation(float delay);
    void StopIdleAnimations();

    // Allows the avatar pulse; an owner may switch it off.
    bool CanAnimate = true;
    UserItemSelected UserSelectDelegate;
    UserItemSelected UserInviteDelegate;

    // Scene values.
    engine::Ref<toolkit::Text> usernameLabel;
    engine::Ref<toolkit::TweenAnimation> idleAnimation;
    engine::Ref<toolkit::UIButton> profileButton;

    // For inspection: the pulse, once built.
    const toolkit::SequencePtr& pulse() const { return pulse_; }

private:
    void ShowHandle();
    void UpdateProfileButton();
    void Pulse();

    toolkit::SequencePtr pulse_;
};
