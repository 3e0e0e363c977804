/*
 * Pulses an image between its own colour and the same colour at zero alpha, using one tween that
 * loops until stopped. The colour is read from the image once and kept, because the fade itself
 * overwrites it. Starting builds the tween and keeps it for tween(); stopping kills and forgets
 * it.
 */
#include "ui/GlowAnimator.h"

#include <cstdio>
#include <string>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "toolkit/Tweens.h"
#include "toolkit/WidgetTweens.h"

namespace {
constexpr engine::Color kClear{0, 0, 0, 0};

bool IsClear(engine::Color c) {
    return c.r == kClear.r && c.g == kClear.g && c.b == kClear.b && c.a == kClear.a;
}

// The engine's way of writing a colour in a log line.
std::string ColorText(engine::Color c) {
    char text[64];
    std::snprintf(text, sizeof text, "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
    return text;
}
}  // namespace

engine::Color GlowAnimator::InitialColor() {
    // All zeros stands for "not read yet". Without an image nothing is stored, so a later call
    // tries again.
    if (IsClear(initialColor_) && image)
        initialColor_ = image->color();
    return initialColor_;
}

void GlowAnimator::Start() {
    if (autoStart)
        TweenStartGlow();
    engine::Debug::Log("Initial color: " + ColorText(InitialColor()));
}

void GlowAnimator::StartGlow() {
    TweenStartGlow();
}

toolkit::TweenPtr GlowAnimator::TweenStartGlow() {
    if (!image)
        return tween_;
    image->set_enabled(true);
    // The image is already enabled here, but no tween is built: the caller gets the one from an
    // earlier start, or null.
    if (!gameObject()->activeInHierarchy())
        return tween_;
    // Read before the alpha is zeroed below; otherwise the first start would remember a
    // transparent colour and fade to nothing.
    const engine::Color shown = InitialColor();
    image->set_color({shown.r, shown.g, shown.b, 0});
    toolkit::TweenPtr fadeIn = toolkit::WidgetTweens::Color(image.get(), shown, duration);
    if (interval > 0) {
        auto sequence = toolkit::Tweens::NewSequence();
        sequence->SetTarget(image.get());
        // Yoyo: wait, fade in, then back: fade out, wait.
        sequence->Insert(interval, fadeIn);
        tween_ = sequence;
    } else {
        tween_ = fadeIn;
    }
    // Each loop plays the last one backwards. With interval 1 and duration 0.5 a pass lasts 1.5 s,
    // and there and back 3 s.
    tween_->SetLoops(-1, toolkit::LoopType::Yoyo);
    tween_->SetDelay(startDelay);
    tween_->SetEase(toolkit::Ease::InOutQuad);
    return tween_;
}

void GlowAnimator::StopGlow() {
    if (!gameObject()->activeInHierarchy())
        return;
    if (tween_)
        tween_->Kill();
    tween_.reset();
}
