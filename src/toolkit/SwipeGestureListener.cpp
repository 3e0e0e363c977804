/*
 * Passes swipes from the detector's shared static event to this listener's own event, filtered by
 * direction, while the component is enabled.
 */
#include "toolkit/SwipeGestureListener.h"

namespace toolkit {

namespace {
using SwipeDelegate = engine::Delegate<const Swipe&>;
}

void SwipeGestureListener::OnEnable() {
    // Removing first keeps a repeated enable from reporting a swipe twice.
    SwipeDetector::OnSwipeEnded -= SwipeDelegate::Bind(this, &SwipeGestureListener::SwipeEnded);
    SwipeDetector::OnSwipeEnded += SwipeDelegate::Bind(this, &SwipeGestureListener::SwipeEnded);
}

void SwipeGestureListener::OnDisable() {
    SwipeDetector::OnSwipeEnded -= SwipeDelegate::Bind(this, &SwipeGestureListener::SwipeEnded);
}

void SwipeGestureListener::SwipeEnded(const Swipe& swipe) {
    if (direction == SwipeDirection::None || swipe.direction == direction)
        OnSwipe.Invoke(swipe);
}

}  // namespace toolkit
