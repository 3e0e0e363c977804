/*
 * Steps through the child slides one at a time, keeping the dots in line. An animated change first
 * fades the current slide out, waits for its OnHideComplete and only then shows the next; an
 * instant change does both in one call. The target index waits in nextSlideIndex_ in between, and
 * isInTransition_ makes TryShowNext and TryShowPrevious ignore requests until ShowSlide runs.
 */
#include "ui/SliderController.h"

#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "ui/DotsController.h"
#include "ui/Slide.h"

namespace {
std::string BoolText(bool value) {
    return value ? "True" : "False";
}
}  // namespace

void SliderController::Awake() {
    for (Slide* slide : GetComponentsInChildren<Slide>())
        slides_.emplace_back(slide);
}

void SliderController::Start() {
    // HideSelf uses the canvas and group that Slide::Awake fetches, so the slides must have run
    // theirs before this.
    for (const engine::Ref<Slide>& slide : slides_)
        if (slide)
            slide->HideSelf(true);
}

Slide* SliderController::SlideAt(int index) const {
    if (index < 0 || index >= static_cast<int>(slides_.size()))
        return nullptr;
    return slides_[static_cast<std::size_t>(index)].get();
}

bool SliderController::IsDone() const {
    // With four slides this is true at index 3, where TryShowNext also stops.
    return currentSlideIndex_ == static_cast<int>(slides_.size()) - 1;
}

void SliderController::TryShowNext() {
    if (isInTransition_)
        return;
    if (currentSlideIndex_ < static_cast<int>(slides_.size()) - 1)
        SetActive(currentSlideIndex_ + 1, false);
}

void SliderController::TryShowPrevious() {
    if (isInTransition_)
        return;
    if (currentSlideIndex_ > 0)
        SetActive(currentSlideIndex_ - 1, false);
}

void SliderController::SetActive(int nextSlideIndex, bool instantAction) {
    if (_debug)
        engine::Debug::Log(engine::CompositeFormat(
            "SetInteractable. active count: {0}, instantAction: {1} at frame: {2}",
            {static_cast<long long>(nextSlideIndex), BoolText(instantAction),
             static_cast<long long>(engine::Time::frameCount())}));
    nextSlideIndex_ = nextSlideIndex;
    Slide* current = SlideAt(currentSlideIndex_);
    if (instantAction) {
        if (current != nullptr)
            current->HideSelf(true);
        ShowSlide(nextSlideIndex, true);
        return;
    }
    isInTransition_ = true;
    if (current != nullptr && current->IsActive()) {
        // Subscribed before HideSelf, because a slide without a canvas group completes its hide
        // inside that call.
        current->OnHideComplete +=
            engine::Delegate<UIScreen*>::Bind(this, &SliderController::OnSlideHideComplete);
        current->HideSelf(false);
    } else {
        ShowSlide(nextSlideIndex, false);
    }
}

void SliderController::OnSlideHideComplete(UIScreen* slide) {
    if (_debug)
        engine::Debug::Log("OnSlideHideComplete");
    // Subscribed anew for each animated change; left in place, it would also fire on a later
    // instant hide of this slide.
    slide->OnHideComplete -=
        engine::Delegate<UIScreen*>::Bind(this, &SliderController::OnSlideHideComplete);
    ShowSlide(nextSlideIndex_, false);
}

void SliderController::ShowSlide(int nextSlideIndex, bool instantAction) {
    if (_debug)
        engine::Debug::Log(engine::CompositeFormat(
            "ShowSlide. nextSlideIndex:{0}, instantAction: {1}, at frame: {2}",
            {static_cast<long long>(nextSlideIndex), BoolText(instantAction),
             static_cast<long long>(engine::Time::frameCount())}));
    // Both callers pass the value held in nextSlideIndex_, so the member and the parameter agree
    // here.
    currentSlideIndex_ = nextSlideIndex_;
    if (Slide* slide = SlideAt(currentSlideIndex_))
        slide->ShowSelf(instantAction);
    if (dots)
        dots->SetActive(nextSlideIndex + 1, instantAction);
    // Cleared as the new slide starts to appear, so the lock covers the fade-out and not the
    // fade-in.
    isInTransition_ = false;
}
