#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "toolkit/Ease.h"
#include "toolkit/Tween.h"

namespace toolkit {

// What an editor-made tween animation does, as scene data describes it.
struct TweenAnimationSettings {
    enum class Kind { LocalMove, AnchorPos, Scale, Rotate, SizeDelta, Fade, Color };
    Kind kind = Kind::Scale;
    // The end: a position, scale or size; for Rotate, z degrees; for Fade, x is the alpha.
    engine::Vector3 endValue{};
    engine::Color endColor = engine::Color::white();
    float duration = 1;
    float delay = 0;
    Ease ease = Tween::kDefaultEase;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    // The animation runs from endValue to where the object stands.
    bool isFrom = false;
    bool autoPlay = true;
    bool autoKill = false;
    bool ignoreTimeScale = false;
};

// A tween set up on an object in the editor: made when the object starts
// (playing when autoPlay, else paused) and controlled by name from the code
// around it. Fades act on the object's canvas group, or else its graphic.
class TweenAnimation : public engine::Component {
public:
    TweenAnimationSettings settings;

    void Play();
    void Pause();
    void Restart();
    void Rewind();
    void Complete();
    // Plays after `delay` seconds of game time, or of real time.
    void PlayAfter(float delay, bool realTime);
    bool isActive() const { return tween_ && tween_->IsActive(); }
    bool isPlaying() const { return tween_ && tween_->IsPlaying(); }
    // The animation's tween, made now when the object has not started yet
    // (to place it in a sequence, for instance).
    TweenPtr tween();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    TweenPtr Make();

    TweenPtr tween_;
    TweenPtr pendingPlay_;
};

}  // namespace toolkit
