#pragma once

namespace engine {

// The frame clock of the current world, read as the engine's static Time.
class Time {
public:
    // Scaled seconds since the world started, and the last frame's scaled step.
    // Inside FixedUpdate, deltaTime is the fixed step.
    static double time();
    static double deltaTime();
    static double unscaledTime();
    static double unscaledDeltaTime();
    static double realtimeSinceStartup();
    static double fixedTime();
    static double fixedDeltaTime() { return kFixedDeltaTime; }
    static long long frameCount();

    static double timeScale();
    static void set_timeScale(double scale);

    static constexpr double kFixedDeltaTime = 0.02;
    // A long stall is cut to this many seconds of game time, as the engine does.
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;
};

}  // namespace engine
