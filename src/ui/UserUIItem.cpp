/*
 * Fills a user item and runs its profile button. UpdateView lets the base class work first, then,
 * only when there is Data, writes the handle and decides whether the button can be pressed and
 * should pulse. The pulse is one sequence kept in pulse_: built on the first need, restarted by
 * later updates. Taps leave either through the static event, shared by all items, or through the
 * item's own delegate.
 */
#include "ui/UserUIItem.h"

#include "engine/GameObject.h"
#include "engine/StaticState.h"
#include "toolkit/Ease.h"
#include "toolkit/Text.h"
#include "toolkit/TweenAnimation.h"
#include "toolkit/Tweens.h"
#include "toolkit/UIButton.h"

engine::Event<UserUIItem*> UserUIItem::OnProfileSelect;
const engine::Vector3 UserUIItem::ScaleTo{1.15f, 1.15f, 1.15f};

namespace {

engine::StaticReset reset{[] { UserUIItem::OnProfileSelect.Clear(); }};

// One loop lasts 3 seconds: 1 at rest, 1 growing to 1.15 and 1 shrinking back to 1.
constexpr double kPulseWait = 1.0;
constexpr double kPulseStep = 1.0;

}  // namespace

void UserUIItem::UpdateView() {
    BaseUserUIItem::UpdateView();
    if (!Data)
        return;
    ShowHandle();
    UpdateProfileButton();
}

void UserUIItem::ShowHandle() {
    const std::string handle = "@" + Data->username;
    // The handle stands in for a missing name: with username "ann" and an empty, enabled name
    // label, "@ann" goes there and usernameLabel is not written.
    if (nameLabel && nameLabel->enabled() && nameLabel->text().empty())
        nameLabel->SetTextLiteral(handle);
    else if (usernameLabel)
        usernameLabel->SetTextLiteral(handle);
}

// A button once disabled (the player, a bot, the random placeholder) stays
// disabled for every later user of the item.
void UserUIItem::UpdateProfileButton() {
    if (!profileButton || !profileButton->interactable())
        return;
    profileButton->set_interactable(Data->IsRealOpponent() && !Data->IsPlayer);
    if (profileButton->interactable() && CanAnimate)
        Pulse();
}

void UserUIItem::Pulse() {
    if (pulse_) {
        pulse_->Restart(true);
        return;
    }
    engine::GameObject* target = profileButton->gameObject();
    pulse_ = toolkit::Tweens::NewSequence();
    pulse_->AppendInterval(kPulseWait);
    pulse_->Append(toolkit::Tweens::Scale(target, ScaleTo, kPulseStep)->SetEase(toolkit::Ease::InSine));
    pulse_->Append(toolkit::Tweens::Scale(target, engine::Vector3{1, 1, 1}, kPulseStep)
                       ->SetEase(toolkit::Ease::OutSine));
    pulse_->SetLoops(-1, toolkit::LoopType::Restart);
    // Keeps the sequence alive so that a later Pulse can restart it instead of building a second
    // one on the same object.
    pulse_->SetAutoKill(false);
    pulse_->SetTarget(target);
}

void UserUIItem::Dispose() {
    BaseUserUIItem::Dispose();
    // An endless pulse ignores Complete; it runs on until the next UpdateView
    // restarts it.
    if (pulse_)
        pulse_->Complete();
    if (usernameLabel)
        usernameLabel->set_text(std::string());
}

void UserUIItem::SelectProfile() {
    if (OnProfileSelect.HasSubscribers())
        OnProfileSelect.Invoke(this);
}

void UserUIItem::UserSelected() {
    if (UserSelectDelegate)
        UserSelectDelegate(Data);
}

void UserUIItem::PlayIdleAnimation(float delay) {
    if (idleAnimation && idleAnimation->gameObject()->activeInHierarchy())
        idleAnimation->PlayAfter(delay, true);
}

void UserUIItem::StopIdleAnimations() {
    if (idleAnimation)
        idleAnimation->Rewind();
}
