#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "toolkit/RepeatingTimer.h"
#include "toolkit/Tween.h"

namespace toolkit {
class RectTransform;
class Text;
class UIView;
}  // namespace toolkit

// The question's clock: two turning hands and a minutes-and-seconds label
// that counts down on a repeating timer of its own.
class TimerAnimator : public engine::Component {
public:
    // Seconds for one full turn of each hand.
    static constexpr float kBigArrowTurn = 0.5f;
    static constexpr float kSmallArrowTurn = 2.5f;

    // Scene values.
    engine::Ref<toolkit::RectTransform> _bigArrow;
    engine::Ref<toolkit::RectTransform> _smallArrow;
    engine::Ref<toolkit::UIView> _uiView;
    engine::Ref<toolkit::RectTransform> _clockTransform;
    engine::Ref<toolkit::Text> _label;
    // Sounds as sound database and name; either may be empty.
    std::string _soundDatabase = "UI";
    std::string _notificationSound;
    std::string _timeElapsedSound;

    void SetTime(int seconds);
    void Show();
    void Hide();
    void StopTimer();
    void SetPaused(bool pause);
    void AddExtraTime(float seconds);
    // One warning pulse, with its sound.
    void NotifyTimeLeft();
    // The end-of-time shake, with its sound.
    void NotifyEndTurn();

    const toolkit::TimerPtr& timer() const { return _timer; }
    bool handsTurning() const;
    // "mm:ss" for a number of seconds.
    static std::string FormatSeconds(int seconds);

protected:
    void Start() override;

private:
    void UpdateLabel();
    void StopHands();
    void PlaySound(const std::string& name) const;

    toolkit::TimerPtr _timer;
    float _bigArrowInitialRotation = 0;
    float _smallArrowInitialRotation = 0;
    toolkit::TweenPtr _bigArrowTurn;
    toolkit::TweenPtr _smallArrowTurn;
};
