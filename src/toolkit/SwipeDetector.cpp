/*
 * Turns a pointer release into a swipe event when it lies far enough from the press. Only those
 * two points count, not the path between them, and the angle of the line joining them gives the
 * direction. Thresholds and listeners are static, so they are shared until a StaticReset restores
 * them.
 */
#include "toolkit/SwipeDetector.h"

#include <cmath>

#include "engine/StaticState.h"
#include "engine/Time.h"

namespace toolkit {

engine::Event<const Swipe&> SwipeDetector::OnSwipeEnded;

namespace {
float minimum = 50;
float tolerance = 30;

engine::StaticReset reset{[] {
    SwipeDetector::OnSwipeEnded.Clear();
    minimum = 50;
    tolerance = 30;
}};
}  // namespace

void SwipeDetector::OnPointerReleased(const PointerEventData& data) {
    const engine::Vector2 delta = data.position - data.pressPosition;
    // A distance of exactly the minimum still counts as a swipe.
    if (delta.magnitude() < minimum)
        return;
    Swipe swipe{DirectionOf(delta), data.pressPosition, data.position,
                engine::Time::unscaledTime() - data.pressTime};
    OnSwipeEnded.Invoke(swipe);
}

float SwipeDetector::minimumDistance() {
    return minimum;
}
void SwipeDetector::set_minimumDistance(float pixels) {
    minimum = pixels;
}
float SwipeDetector::angleTolerance() {
    return tolerance;
}
void SwipeDetector::set_angleTolerance(float degrees) {
    tolerance = degrees;
}

SwipeDirection SwipeDetector::DirectionOf(engine::Vector2 delta) {
    if (delta.magnitude() == 0)
        return SwipeDirection::None;
    const float angle = std::atan2(delta.y, delta.x) * 180.0f / engine::mathf::PI;  // -180..180
    auto near = [](float a, float target) {
        float d = std::fabs(a - target);
        // Angles wrap at 180: -170 against 180 differs by 350, which becomes 10 and still reads as
        // Left.
        if (d > 180)
            d = 360 - d;
        return d <= tolerance;
    };
    // With a tolerance of 30, an angle of 25 is Right and 45 is Diagonal. Above 45 the ranges
    // overlap and the earlier test wins.
    if (near(angle, 0))
        return SwipeDirection::Right;
    if (near(angle, 90))
        return SwipeDirection::Up;
    if (near(angle, 180))
        return SwipeDirection::Left;
    if (near(angle, -90))
        return SwipeDirection::Down;
    return SwipeDirection::Diagonal;
}

}  // namespace toolkit
