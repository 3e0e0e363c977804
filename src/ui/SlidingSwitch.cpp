/*
 * The labels, colour and knob all follow from one flag, optionASelected_. Awake runs Init, which
 * works out the knob positions and settles the knob; later a tap or SetValue changes the flag
 * first and then calls StartToggle, which updates labels and colour at once and moves the knob. A
 * move ends in ResetPositionAtPivot, directly or from the sequence's completion callback, and that
 * step reads the flag again.
 */
#include "ui/SlidingSwitch.h"

#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "toolkit/SoundManager.h"
#include "toolkit/Tweens.h"
#include "toolkit/WidgetTweens.h"

namespace {
std::string BoolText(bool value) {
    return value ? "True" : "False";
}
}  // namespace

void SlidingSwitch::Awake() {
    Init(true);
    if (descriptionLabel) {
        descriptionColor_ = descriptionLabel->color();
        descriptionText_ = descriptionLabel->text();
    }
    if (button)
        button->onClick += engine::Delegate<>::Bind(this, &SlidingSwitch::OnToggleClick);
}

void SlidingSwitch::OnDestroy() {
    if (button)
        button->onClick -= engine::Delegate<>::Bind(this, &SlidingSwitch::OnToggleClick);
}

// The knob has to stand at option A's place when this runs, because HandleSizing takes its x as
// A's rest position. Without a knob no sequence is built, hence the null test.
void SlidingSwitch::Init(bool ifOff) {
    optionASelected_ = ifOff;
    sequenceAlive_ = false;
    HandleSizing();
    StartToggle(optionASelected_, false);
    // Land in the rest state without a visible animation.
    if (toggleSequence_)
        toggleSequence_->Complete();
}

void SlidingSwitch::HandleSizing() {
    if (!knob)
        return;
    // The two ends mirror each other around x = 0. With x0 = 40 and a compressedSize of 35, the
    // targets are 5 for A and -5 for B, the reset positions 40 and -40. A knob with pivot 0 at x =
    // 5 covers 5 to 40, and so does one with pivot 1 at x = 40, so changing the pivot after a move
    // does not shift it.
    const float x0 = knob->anchoredPosition().x;
    pivotResetPositionA = x0;
    targetXPositionB = compressedSize - x0;
    knob->SetSizeWithCurrentAnchors(toolkit::Axis::Horizontal, compressedSize);
    targetXPositionA = x0 - compressedSize;
    pivotResetPositionB = -x0;
}

void SlidingSwitch::StartToggle(bool targetOptionA, bool instantAction) {
    const float targetX = targetOptionA ? targetXPositionA : targetXPositionB;
    UpdateToggleLabel();
    UpdateToggleColors();
    StartToggleSequence(targetX, instantAction);
}

void SlidingSwitch::UpdateToggleLabel() {
    if (optionALabel)
        optionALabel->SetActive(optionASelected_);
    if (optionBLabel)
        optionBLabel->SetActive(!optionASelected_);
}

void SlidingSwitch::UpdateToggleColors() {
    if (toggleContainerImage)
        toggleContainerImage->set_color(optionASelected_ ? containerColorA : containerColorB);
}

void SlidingSwitch::StartToggleSequence(float targetXPosition, bool instantAction) {
    if (!knob)
        return;
    if (instantAction) {
        SetKnobX(targetXPosition);
        ResetPositionAtPivot();
        sequenceAlive_ = false;
        return;
    }
    using toolkit::Axis;
    using toolkit::WidgetTweens;
    toolkit::RectTransform* rect = knob.get();
    toggleSequence_ = toolkit::Tweens::NewSequence();
    toggleSequence_->SetTarget(this);
    // At the default times the stretch runs from 0 to 0.2 s, the slide from 0 to 0.25 s and the
    // shrink from 0.1 to 0.3 s, so the two size tweens overlap and the shrink ends last.
    toggleSequence_->Insert(0, WidgetTweens::AnchorPosX(rect, targetXPosition, movementTime));
    toggleSequence_->Insert(0,
                            WidgetTweens::Size(rect, Axis::Horizontal, stretchedSize, stretchTime));
    toggleSequence_->Insert(stretchTime * 0.5, WidgetTweens::Size(rect, Axis::Horizontal,
                                                                  compressedSize, compressedTime));
    toggleSequence_->OnComplete([this] { OnToggleSequenceComplete(); });
    toggleSequence_->Play();
    sequenceAlive_ = true;
}

void SlidingSwitch::OnToggleSequenceComplete() {
    ResetPositionAtPivot();
    sequenceAlive_ = false;
}

void SlidingSwitch::ResetPositionAtPivot() {
    if (!knob)
        return;
    // The pivot goes to the edge that the next stretch grows away from; the
    // knob stays where it is on screen.
    const bool optionA = optionASelected_;
    knob->set_pivot({optionA ? LeftPivot : RightPivot, knob->pivot().y});
    SetKnobX(optionA ? pivotResetPositionA : pivotResetPositionB);
}

void SlidingSwitch::SetKnobX(float x) {
    knob->set_anchoredPosition({x, knob->anchoredPosition().y});
}

void SlidingSwitch::SetValue(bool isOn, bool instantAction) {
    if (_debug)
        engine::Debug::Log(engine::CompositeFormat(
            "SetToggle in {0}, isOn: {1}, optionASelected: {2}, instantAction: {3}",
            {gameObject()->name(), BoolText(isOn), BoolText(optionASelected_),
             BoolText(instantAction)}));
    // IsOn gives the new state while the knob is still moving, so asking for that state again does
    // not restart the move.
    if (isOn == IsOn())
        return;
    optionASelected_ = !isOn;
    StartToggle(optionASelected_, instantAction);
}

void SlidingSwitch::OnToggleClick() {
    if (_debug)
        engine::Debug::Log(
            engine::CompositeFormat("OnToggleClick. interactable: {0}, optionASelected: {1}",
                                    {BoolText(interactable_), BoolText(optionASelected_)}));
    if (!interactable_)
        return;
    // The pending completion picks pivot and position from optionASelected_, so it has to run
    // before the flip; otherwise it would place the knob for the wrong end.
    FinishCurrentToggle();
    optionASelected_ = !optionASelected_;
    StartToggle(optionASelected_, false);
    OnToggle.Invoke(IsOn());
    if (!clickSoundDatabase.empty() && !clickSoundName.empty())
        toolkit::SoundManager::Play(clickSoundDatabase, clickSoundName);
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(analyticsGroupName + ":" +
                                                                       GetAnalyticsName());
}

void SlidingSwitch::FinishCurrentToggle() {
    if (sequenceAlive_ && toggleSequence_)
        toggleSequence_->Complete();
}

void SlidingSwitch::SetInteractable(bool interactable, const std::string& text) {
    // Only taps are blocked; SetValue does not look at this flag. Disabling with an empty text
    // leaves the shown description as it is.
    interactable_ = interactable;
    if (interactable)
        ShowDescription(descriptionText_);
    else if (!text.empty())
        ShowDescription(text);
}

void SlidingSwitch::ShowDescription(const std::string& text) {
    if (!descriptionLabel)
        return;
    descriptionLabel->set_text(text);
    descriptionLabel->set_color(descriptionColor_);
}

std::string SlidingSwitch::GetAnalyticsName() {
    return analyticsButtonName + (IsOn() ? "_on" : "_off");
}
