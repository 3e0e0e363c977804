/*
 * Answers time queries from the frame state of the current world, which World::Step advances. With
 * no world the getters give 0, or 1 for the scale, and the setter does nothing.
 */
#include "engine/Time.h"

#include "engine/World.h"

namespace engine {

namespace {
World::FrameTime* Frame() {
    World* world = World::Current();
    return world != nullptr ? &world->frameTime() : nullptr;
}
}  // namespace

double Time::time() {
    auto* t = Frame();
    // World::Step raises inFixedStep only around the FixedUpdate hooks, so the same call gives
    // fixed time there and frame time elsewhere.
    return t == nullptr ? 0 : (t->inFixedStep ? t->fixedTime : t->time);
}
double Time::deltaTime() {
    auto* t = Frame();
    return t == nullptr ? 0 : (t->inFixedStep ? kFixedDeltaTime : t->deltaTime);
}
double Time::unscaledTime() {
    auto* t = Frame();
    return t == nullptr ? 0 : t->unscaledTime;
}
double Time::unscaledDeltaTime() {
    auto* t = Frame();
    return t == nullptr ? 0 : t->unscaledDeltaTime;
}
double Time::realtimeSinceStartup() {
    World* world = World::Current();
    // Reads the clock itself, so it can advance within a frame and ignores timeScale.
    return world == nullptr ? 0 : world->clock().Now() - world->frameTime().startReal;
}
double Time::fixedTime() {
    auto* t = Frame();
    return t == nullptr ? 0 : t->fixedTime;
}
long long Time::frameCount() {
    auto* t = Frame();
    return t == nullptr ? 0 : t->frameCount;
}
double Time::timeScale() {
    auto* t = Frame();
    return t == nullptr ? 1 : t->timeScale;
}
void Time::set_timeScale(double scale) {
    // Negative scales become 0, which keeps scaled time from running backwards.
    if (auto* t = Frame()) t->timeScale = scale < 0 ? 0 : scale;
}

}  // namespace engine
