/*
 * Turns a scene object into a screen point and taps there, reporting whether the object itself was
 * on top.
 */
#include "support/UiTap.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/World.h"
#include "toolkit/Canvas.h"
#include "toolkit/EventSystem.h"
#include "toolkit/RectTransform.h"

namespace testsupport {

engine::Vector2 ScreenCenterOf(engine::GameObject* object) {
    toolkit::Canvas::ForceUpdateCanvases();
    const engine::Rect r = toolkit::RectTransform::Of(object)->worldRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

bool TapObject(engine::GameObject* object) {
    if (object == nullptr)
        return false;
    const engine::Vector2 center = ScreenCenterOf(object);
    engine::GameObject* hit = toolkit::EventSystem::RaycastTop(center);
    bool reached = false;
    // Climbs from the hit object to the root, so a hit on a button's label counts for the button.
    for (engine::GameObject* go = hit; go != nullptr; go = go->parent())
        reached = reached || go == object;
    // Sent even when something else covers the object, and after the check, since the tap may
    // change the scene.
    toolkit::EventSystem::Tap(center);
    return reached;
}

bool TapPath(std::string_view path) {
    engine::GameObject* object = engine::World::Require().Find(path);
    if (object == nullptr) {
        ADD_FAILURE() << "no scene object at " << std::string(path);
        return false;
    }
    return TapObject(object);
}

}  // namespace testsupport
