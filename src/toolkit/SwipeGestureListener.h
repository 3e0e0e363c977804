#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "toolkit/SwipeDetector.h"

namespace toolkit {

// Reports the finished swipes of one direction (or of any, with None) while
// its object is active and it is enabled.
class SwipeGestureListener : public engine::Component {
public:
    engine::Event<const Swipe&> OnSwipe;

    // Scene value: the direction reported; None reports every swipe.
    SwipeDirection direction = SwipeDirection::None;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SwipeEnded(const Swipe& swipe);
};

}  // namespace toolkit
