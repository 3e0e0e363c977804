#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "toolkit/PointerEventData.h"

namespace toolkit {

enum class SwipeDirection { None, Left, Right, Up, Down, Diagonal };

struct Swipe {
    SwipeDirection direction = SwipeDirection::None;
    engine::Vector2 start{};
    engine::Vector2 end{};
    double duration = 0;
};

// Turns released pointers into finished swipes: a release at least
// minimumDistance pixels from its press. Within angleTolerance degrees of an
// axis a swipe counts as Left, Right, Up or Down, otherwise as Diagonal.
class SwipeDetector {
public:
    static engine::Event<const Swipe&> OnSwipeEnded;

    static float minimumDistance();
    static void set_minimumDistance(float pixels);
    static float angleTolerance();
    static void set_angleTolerance(float degrees);

    static SwipeDirection DirectionOf(engine::Vector2 delta);
    // Called by the event system with every release.
    static void OnPointerReleased(const PointerEventData& data);
};

}  // namespace toolkit
