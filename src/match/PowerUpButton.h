#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "toolkit/Sequence.h"

namespace toolkit {
class Graphic;
class ParticleSystem;
class SkeletonGraphic;
class TrackEntry;
class Text;
class TweenAnimation;
class UIButton;
}  // namespace toolkit

// A power-up button under the question: the count the player may still use
// on this question, and an attention pulse that settles at the end of its
// loop instead of stopping mid-way.
class PowerUpButton : public engine::Component {
public:
    // Scene values.
    bool _debug = false;
    // An IAPType value: 1 fifty_fifties, 2 time_extensions.
    int _type = 1;
    std::string _initialRichText = "{0}";
    engine::Ref<toolkit::Text> _label;
    engine::Ref<toolkit::UIButton> _uiButton;
    // The background graphic, dimmed while the button is inactive; the
    // background skeleton when none is set.
    engine::Ref<toolkit::Graphic> _background;
    engine::Ref<toolkit::SkeletonGraphic> _bgSkeleton;
    engine::Ref<toolkit::SkeletonGraphic> _iconSkeleton;
    std::string _bgAnimationName;
    std::string _iconAnimationName;
    engine::Ref<toolkit::ParticleSystem> _particle;

    engine::Event<PowerUpButton*> OnButtonClick;

    int Group() const { return _type; }
    int currentValue() const { return _currentValue; }
    bool IsLoopAnimationActive() const;
    bool IsInteractable() const;

    void Set(int count);
    void Add(int count);
    void Remove(int count);
    void SetActive(bool active);
    void StartLoopAnimation();
    void StopLoopAnimation();
    void ShowParticles();
    void PauseLoopAnimation();
    void RestartLoopAnimation();
    void CompleteLoopAnimation();
    // Bound to the button's tap by the scene.
    void ClickHandler();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Redraw();
    void BuildSequence();
    void OnSequenceStep();
    void PlaySkeletonLoop(toolkit::SkeletonGraphic* graphic, const std::string& animation);
    // At the end of each cycle of a skeletal pulse: a stopping pulse ends there.
    void OnSkeletonComplete(toolkit::TrackEntry* entry);
    void DebugLog(const std::string& text) const;

    std::vector<toolkit::TweenAnimation*> _animations;
    int _currentValue = 0;
    toolkit::SequencePtr _sequence;
    bool _shouldStop = false;
};
