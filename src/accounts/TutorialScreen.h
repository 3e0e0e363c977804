#pragma once

#include "engine/Object.h"
#include "toolkit/SwipeDetector.h"
#include "ui/UIScreen.h"

namespace toolkit {
class SwipeGestureListener;
}
class ArrowAnimator;
class SliderController;

// The slides shown to a player with nothing to sign in with, on the first
// start and until they have been paged through once. Taps and left swipes
// page forward, right swipes and the back control page back; going past the
// last slide opens the sign-in choice.
class TutorialScreen : public UIScreen {
public:
    // An integer preference whose presence means the tutorial was finished once.
    static constexpr const char* AUTO_SKIP_KEY = "auto-skip";

    static bool SkipTutorial();

    void OnSwipeGestureAction(const toolkit::Swipe& touchInfo);
    void OnBackgroundTap();
    void TryShowNextSlide();
    void TryShowPreviousSlide();
    void Proceed();

    // Scene values.
    engine::Ref<toolkit::SwipeGestureListener> _leftSwipeGestureListener;
    engine::Ref<toolkit::SwipeGestureListener> _rightSwipeGestureListener;
    engine::Ref<SliderController> _sliderController;
    engine::Ref<ArrowAnimator> _arrowAnimator;

protected:
    void ShowStarted() override;
    void ShowCompleted() override;
    void HideStarted() override;
    void HideCompleted() override;

private:
    void SubscribeToGestures(bool subscribe);
};
