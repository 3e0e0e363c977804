/*
 * Drives the slides from show to hide: the slider is set to its first slide as the screen starts
 * to show, and swipes are listened to from the end of showing until hiding starts. Swipes and
 * background taps meet in two paging methods, and paging forward once the slider is done stores
 * the skip preference and opens the sign-in choice.
 */
#include "accounts/TutorialScreen.h"

#include "accounts/LoginScreen.h"
#include "core/AppManager.h"
#include "device/PreferenceStore.h"
#include "device/Services.h"
#include "toolkit/SwipeGestureListener.h"
#include "ui/ArrowAnimator.h"
#include "ui/GlobalUIManager.h"
#include "ui/SliderController.h"

namespace {

using SwipeDelegate = engine::Delegate<const toolkit::Swipe&>;

device::PreferenceStore& Preferences() {
    return device::Services::Get<device::PreferenceStore>();
}

}  // namespace

bool TutorialScreen::SkipTutorial() {
    return Preferences().HasKey(AUTO_SKIP_KEY);
}

void TutorialScreen::ShowStarted() {
    UIScreen::ShowStarted();
    if (_sliderController)
        _sliderController->SetActive(0, true);
}

void TutorialScreen::ShowCompleted() {
    UIScreen::ShowCompleted();
    SubscribeToGestures(true);
    if (_arrowAnimator)
        _arrowAnimator->Show();
}

void TutorialScreen::HideStarted() {
    UIScreen::HideStarted();
    SubscribeToGestures(false);
    // Runs on each hide, whether or not the slides were finished; the skip preference is written
    // by Proceed alone.
    AppManager::set_FirstAppStart(false);
}

void TutorialScreen::HideCompleted() {
    UIScreen::HideCompleted();
    if (_arrowAnimator)
        _arrowAnimator->Hide();
}

void TutorialScreen::SubscribeToGestures(bool subscribe) {
    const auto handler = SwipeDelegate::Bind(this, &TutorialScreen::OnSwipeGestureAction);
    for (const engine::Ref<toolkit::SwipeGestureListener>& listener :
         {_leftSwipeGestureListener, _rightSwipeGestureListener}) {
        if (!listener)
            continue;
        // Removing the handler before adding it keeps a repeated subscribe call from paging twice
        // per swipe, and lets both scene values name the same listener.
        listener->OnSwipe -= handler;
        if (subscribe)
            listener->OnSwipe += handler;
    }
}

void TutorialScreen::OnSwipeGestureAction(const toolkit::Swipe& touchInfo) {
    if (touchInfo.direction == toolkit::SwipeDirection::Left)
        TryShowNextSlide();
    else if (touchInfo.direction == toolkit::SwipeDirection::Right)
        TryShowPreviousSlide();
}

void TutorialScreen::OnBackgroundTap() {
    TryShowNextSlide();
}

void TutorialScreen::TryShowNextSlide() {
    if (!_sliderController)
        return;
    if (_sliderController->IsDone())
        Proceed();
    else
        _sliderController->TryShowNext();
}

void TutorialScreen::TryShowPreviousSlide() {
    if (_sliderController)
        _sliderController->TryShowPrevious();
}

void TutorialScreen::Proceed() {
    Preferences().SetInt(AUTO_SKIP_KEY, 1);
    // Saved before the screen changes, so the finished tutorial is remembered even if no screen
    // manager exists to open the next screen.
    Preferences().Save();
    if (GlobalUIManager* screens = GlobalUIManager::Instance())
        screens->TryShowObject<LoginScreen>(false);
}
