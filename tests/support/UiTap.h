#pragma once

#include <string_view>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace testsupport {

// The centre of an object's rectangle in screen pixels, after a layout pass.
engine::Vector2 ScreenCenterOf(engine::GameObject* object);

// Taps the centre of the scene object at path ("Canvas/Popup/Buttons/Ok")
// through the event system's raycast, as a finger would: whatever lies on top
// there receives the tap. Returns true when the ray hit that object or one of
// its children; a missing path fails the test and returns false.
bool TapPath(std::string_view path);

// Taps the object itself (it may have been made at run time, without a known path).
bool TapObject(engine::GameObject* object);

}  // namespace testsupport
