#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "toolkit/Tween.h"

namespace toolkit {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class UIView;
}  // namespace toolkit

// The app-wide busy overlay: a dimmed background that blocks touches, a
// spinner of three parts and an optional message, shown while a request or a
// long step runs. Also an input block without spinner or text, and a
// countdown form. The background view is shared by the overlay and the input
// block; whichever call comes last decides whether it is visible.
class ProgressUIManager : public Singleton<ProgressUIManager> {
public:
    // Spinner and, when the message is not empty, the message, until a hide.
    void ShowInfinite(const std::string& message);
    // An ordinary hide: text and background animate out, the spinner fades out.
    void Hide();
    // Forced: everything goes at once.
    void Hide(bool force);
    // Shows like ShowInfinite; with showCounter a countdown of `duration`
    // seconds in the message ("3..", "2..", "1!") that ends by hiding.
    void ShowWithTimer(float duration, const std::string& message, bool showCounter);

    // ShowInfinite and Hide on the one overlay; nothing once it is gone at quit.
    static void ShowBusy(const std::string& message);
    static void HideBusy();

    // Only the background, at once; invisible leaves it transparent.
    static void BlockInput(bool invisible);
    static void UnblockInput();

    float InOutAnimationTime() const { return InAnimationTime + OutAnimationTime; }
    // The overlay counts as up: from a show until its hide has completed.
    bool IsActive() const { return _isActive; }

    // Scene values.
    bool _debug = false;
    engine::Ref<toolkit::Canvas> _spinnerCanvas;
    engine::Ref<toolkit::CanvasGroup> _spinnerCanvasGroup;
    engine::Ref<toolkit::RectTransform> _mainSpinner;
    engine::Ref<toolkit::RectTransform> _leftSmallSpinner;
    engine::Ref<toolkit::RectTransform> _rightSmallSpinner;
    engine::Ref<toolkit::UIView> _backgroundUiView;
    engine::Ref<toolkit::UIView> _textUiView;
    engine::Ref<toolkit::Text> _infoText;
    engine::Ref<toolkit::Image> _bgImage;
    float OutAnimationTime = 0.5f;
    float InAnimationTime = 0.5f;

protected:
    void Start() override;

private:
    void Show(const std::string& message, bool instantAction);
    void HideCompleted();
    engine::Routine TimerRoutine(float duration);
    void BlockInputInternal(bool invisible);
    void UnblockInputInternal();
    void DebugLog(const std::string& text, const engine::Object* context = nullptr) const;
    void BuildTweens();
    void SetInfoText(const std::string& text);

    static constexpr float kSmallMoveDuration = 1.1f;
    static constexpr float kSmallRotationDuration = 1.0f;
    static constexpr float kMainRotationDuration = 1.2f;
    static constexpr float kFadeDuration = 0.5f;
    static constexpr float kCounterVibrationMilliseconds = 600;

    engine::Color _initialBgColor{};
    float _defaultBackgroundAlpha = 0;
    std::array<std::string, 3> _secsToWords{"3..", "2..", "1!"};
    toolkit::TweenPtr _mainRotateTween;
    toolkit::TweenPtr _smallLeftRotateTween;
    toolkit::TweenPtr _smallRightRotateTween;
    toolkit::TweenPtr _smallLeftMoveTween;
    toolkit::TweenPtr _smallRightMoveTween;
    toolkit::TweenPtr _fadeInTween;
    toolkit::TweenPtr _fadeOutTween;
    engine::RoutineHandle _timerRoutine;
    bool _isActive = false;
};
