#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "toolkit/Button.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Sequence.h"
#include "toolkit/Text.h"
#include "ui/IAnalyticsNamable.h"

// The sliding on/off switch of the settings: a knob that stretches towards
// the other side, slides there and snaps back to its size. Option A is off,
// option B on. A tap flips it, announces the new state and reports it to
// analytics; SetValue moves it quietly.
class SlidingSwitch : public engine::Component, public IAnalyticsNamable {
public:
    using ToggleDelegate = engine::Event<bool>;

    // Horizontal pivots of the knob.
    static constexpr float RightPivot = 0;
    static constexpr float LeftPivot = 1;

    // The new on state, after a tap.
    ToggleDelegate OnToggle;

    void Init(bool ifOff);
    void SetValue(bool isOn, bool instantAction);
    void FinishCurrentToggle();
    void SetInteractable(bool interactable, const std::string& text);
    bool IsOn() const { return !optionASelected_; }
    bool interactable() const { return interactable_; }
    bool IsToggling() const { return sequenceAlive_; }

    // The button name with "_on" or "_off" for the current state.
    std::string GetAnalyticsName() override;
    virtual void StartToggleSequence(float targetXPosition, bool instantAction);
    virtual void OnToggleClick();

    // Scene values.
    bool _debug = false;
    engine::Ref<toolkit::Text> descriptionLabel;
    std::string analyticsGroupName;
    std::string analyticsButtonName;
    // Played through the sound manager when both are set.
    std::string clickSoundDatabase;
    std::string clickSoundName;
    engine::Ref<toolkit::Button> button;
    engine::Ref<toolkit::RectTransform> knob;
    engine::Ref<toolkit::Image> toggleContainerImage;
    engine::Color containerColorA = engine::Color::white();
    engine::Color containerColorB = engine::Color::white();
    engine::Ref<engine::GameObject> optionALabel;
    engine::Ref<engine::GameObject> optionBLabel;
    float stretchTime = 0.2f;
    float movementTime = 0.25f;
    float compressedTime = 0.2f;
    float stretchedSize = 117;
    float compressedSize = 35;

    // Worked out by Init from where the knob was placed.
    float targetXPositionA = 0;
    float targetXPositionB = 0;
    float pivotResetPositionA = 0;
    float pivotResetPositionB = 0;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HandleSizing();
    void StartToggle(bool targetOptionA, bool instantAction);
    void UpdateToggleLabel();
    void UpdateToggleColors();
    void OnToggleSequenceComplete();
    void ResetPositionAtPivot();
    void SetKnobX(float x);
    void ShowDescription(const std::string& text);

    toolkit::SequencePtr toggleSequence_;
    bool sequenceAlive_ = false;
    bool optionASelected_ = true;
    bool interactable_ = true;
    engine::Color descriptionColor_ = engine::Color::white();
    std::string descriptionText_;
};
