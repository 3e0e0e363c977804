/*
 * Raises and lowers a busy overlay by playing and rewinding a fixed set of tweens built once in
 * Start. Show starts the spin, sway and fade-in and sets _isActive; Hide stops a running countdown
 * and either fades the spinner out or finishes at once. Both ways end in HideCompleted, which
 * resets the parts and clears _isActive. The countdown routine rewrites the message each frame and
 * ends through the same Hide. The input block touches only the background and leaves _isActive
 * alone.
 */
#include "ui/ProgressUIManager.h"

#include "core/AppManager.h"
#include "core/UpdateManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "toolkit/Canvas.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/Tweens.h"
#include "toolkit/UIView.h"
#include "toolkit/WidgetTweens.h"

namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// A tween built once and reused: kept after completion, paused until asked.
// It runs on unscaled time: the overlay is up most often while the game clock
// stands still (an ad loading or on screen), and its spinner must still turn.
toolkit::TweenPtr Kept(toolkit::TweenPtr tween) {
    tween->SetAutoKill(false);
    tween->SetUpdate(true);
    tween->Pause();
    return tween;
}

// Each cycle adds `degrees` about the part's own axis at constant speed and then restarts. The
// sign gives the direction, so the small parts, given 90 and -90, turn opposite ways.
toolkit::TweenPtr Turn(toolkit::RectTransform* part, float degrees, float duration) {
    return Kept(toolkit::Tweens::Rotate(part->gameObject(), degrees, duration,
                                        toolkit::RotateMode::LocalAxisAdd)
                    ->SetEase(toolkit::Ease::Linear)
                    ->SetLoops(-1, toolkit::LoopType::Restart));
}

// To the mirrored position and back, endlessly.
toolkit::TweenPtr Sway(toolkit::RectTransform* part, float duration) {
    // The position is read when the tween is built, so the part must still be where the scene
    // placed it. A part at (-40, 10) sways to (40, -10) and back.
    const engine::Vector2 from = part->anchoredPosition();
    return Kept(toolkit::WidgetTweens::AnchorPos(part, {-from.x, -from.y}, duration)
                    ->SetEase(toolkit::Ease::InOutQuad)
                    ->SetLoops(-1, toolkit::LoopType::Yoyo));
}

}  // namespace

void ProgressUIManager::Start() {
    if (_bgImage) {
        // Show and BlockInputInternal both derive the background colour from this copy, so it has
        // to be taken before either changes the image.
        _initialBgColor = _bgImage->color();
        _defaultBackgroundAlpha = _initialBgColor.a;
    }
    BuildTweens();
    // Comes after BuildTweens, so the forced hide can rewind the new tweens and leave the spinner
    // canvas off and its group at alpha 0.
    Hide(true);
}

// A part that is not set in the scene leaves its tweens null, and the code that plays or rewinds
// them skips those.
void ProgressUIManager::BuildTweens() {
    if (_mainSpinner)
        _mainRotateTween = Turn(_mainSpinner.get(), 90, kMainRotationDuration);
    if (_leftSmallSpinner) {
        _smallLeftRotateTween = Turn(_leftSmallSpinner.get(), 90, kSmallRotationDuration);
        _smallLeftMoveTween = Sway(_leftSmallSpinner.get(), kSmallMoveDuration);
    }
    if (_rightSmallSpinner) {
        _smallRightRotateTween = Turn(_rightSmallSpinner.get(), -90, kSmallRotationDuration);
        _smallRightMoveTween = Sway(_rightSmallSpinner.get(), kSmallMoveDuration);
    }
    if (_spinnerCanvasGroup) {
        _fadeInTween =
            Kept(toolkit::WidgetTweens::Fade(_spinnerCanvasGroup.get(), 1, kFadeDuration));
        _fadeOutTween =
            Kept(toolkit::WidgetTweens::Fade(_spinnerCanvasGroup.get(), 0, kFadeDuration)
                     ->OnComplete([this] { HideCompleted(); }));
    }
}

void ProgressUIManager::SetInfoText(const std::string& text) {
    if (_infoText)
        _infoText->set_text(text);
}

void ProgressUIManager::ShowInfinite(const std::string& message) {
    Show(message, false);
}

void ProgressUIManager::Show(const std::string& message, bool instantAction) {
    // A show while the overlay is up only replaces the message; an empty one keeps the text
    // already there, and the running animations are not restarted.
    if (_isActive) {
        if (!message.empty())
            SetInfoText(message);
        return;
    }
    _isActive = true;
    // An earlier invisible input block may have left the image transparent, so the designed colour
    // is put back.
    if (_bgImage)
        _bgImage->set_color(_initialBgColor);
    DebugLog("Show. Message: " + message + ", instantAction: " + TrueFalse(instantAction));
    if (!message.empty()) {
        SetInfoText(message);
        if (_textUiView)
            _textUiView->Show(instantAction);
    }
    if (_spinnerCanvas)
        _spinnerCanvas->set_enabled(true);
    for (const toolkit::TweenPtr& tween :
         {_mainRotateTween, _smallLeftMoveTween, _smallLeftRotateTween, _smallRightRotateTween})
        if (tween)
            tween->Play();
    // Half a cycle ahead, so that the two small parts sway in opposite phase.
    if (_smallRightMoveTween)
        _smallRightMoveTween->Goto(kSmallMoveDuration / 2, true);
    // A fade-out still running from a hide that was then forced must not end
    // this new showing.
    if (_fadeOutTween)
        _fadeOutTween->Pause();
    if (_fadeInTween)
        _fadeInTween->Restart();
    if (_backgroundUiView)
        _backgroundUiView->Show(instantAction);
}

void ProgressUIManager::Hide() {
    Hide(false);
}

void ProgressUIManager::Hide(bool force) {
    DebugLog(std::string("Hide. Forced? ") + TrueFalse(force) +
             ". OutAnimationTime: " + std::to_string(OutAnimationTime));
    if (_textUiView)
        _textUiView->Hide(force);
    if (_backgroundUiView)
        _backgroundUiView->Hide(force);
    // A countdown left running would go on writing its words into the message and would later hide
    // a newer showing.
    if (_timerRoutine) {
        UpdateManager::CancelRoutine(_timerRoutine);
        _timerRoutine = {};
    }
    // Both fades drive the same canvas group's alpha, so the fade-in has to stop before the
    // fade-out starts.
    if (_fadeInTween)
        _fadeInTween->Pause();
    // Without a canvas group there is no fade-out tween, and so no completion callback to wait
    // for; the hide is then finished here.
    if (force || !_fadeOutTween)
        HideCompleted();
    else
        _fadeOutTween->Restart();
    SetInfoText("");
}

// The common end of a forced hide and of a completed fade-out. Rewinding puts the parts back at
// their starting pose for the next show, and clearing _isActive lets that show run in full.
void ProgressUIManager::HideCompleted() {
    for (const toolkit::TweenPtr& tween :
         {_mainRotateTween, _smallLeftRotateTween, _smallRightRotateTween, _smallLeftMoveTween,
          _smallRightMoveTween})
        if (tween)
            tween->Rewind();
    // On a forced hide a fade-out may still be running; stopped here, it cannot complete later and
    // call this method again.
    if (_fadeOutTween)
        _fadeOutTween->Pause();
    if (_spinnerCanvas)
        _spinnerCanvas->set_enabled(false);
    // A forced hide skips the fade, so the alpha is set by hand.
    if (_spinnerCanvasGroup)
        _spinnerCanvasGroup->set_alpha(0);
    _isActive = false;
}

void ProgressUIManager::ShowWithTimer(float duration, const std::string& message,
                                      bool showCounter) {
    Show(message, false);
    if (showCounter)
        _timerRoutine = UpdateManager::PerformRoutine(TimerRoutine(duration));
}

// Checks the remaining time once per frame. From 3 seconds, the text is "3.." while more than 2
// remain, "2.." from exactly 2 down to just above 1, and "1!" from exactly 1 until 0, when the
// overlay hides. A longer duration stays on "3.." until 2 seconds remain, and a duration of zero
// or less hides at once.
engine::Routine ProgressUIManager::TimerRoutine(float duration) {
    while (true) {
        if (duration <= 0) {
            Hide(false);
            co_return;
        }
        SetInfoText(duration > 2   ? _secsToWords[0]
                    : duration > 1 ? _secsToWords[1]
                                   : _secsToWords[2]);
        AppManager::Vibrate(VibrationType::Custom,
                            static_cast<std::int64_t>(kCounterVibrationMilliseconds));
        duration -= engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
}

void ProgressUIManager::ShowBusy(const std::string& message) {
    if (ProgressUIManager* overlay = Instance())
        overlay->ShowInfinite(message);
}

void ProgressUIManager::HideBusy() {
    if (ProgressUIManager* overlay = Instance())
        overlay->Hide();
}

void ProgressUIManager::BlockInput(bool invisible) {
    if (ProgressUIManager* overlay = Instance())
        overlay->BlockInputInternal(invisible);
}

void ProgressUIManager::UnblockInput() {
    if (ProgressUIManager* overlay = Instance())
        overlay->UnblockInputInternal();
}

void ProgressUIManager::BlockInputInternal(bool invisible) {
    DebugLog("BlockInputInternal");
    if (_bgImage) {
        // Works on a copy, so the stored colour keeps its designed alpha. Only the alpha differs
        // between the two forms; the view is shown in both.
        engine::Color color = _initialBgColor;
        color.a = invisible ? 0.0f : _defaultBackgroundAlpha;
        _bgImage->set_color(color);
    }
    if (_backgroundUiView)
        _backgroundUiView->Show(true);
}

void ProgressUIManager::UnblockInputInternal() {
    DebugLog("UnblockInputInternal");
    if (_backgroundUiView)
        _backgroundUiView->Hide(true);
}

void ProgressUIManager::DebugLog(const std::string& text, const engine::Object* context) const {
    if (_debug)
        engine::Debug::Log("Progress Manager :: " + text, context);
}
