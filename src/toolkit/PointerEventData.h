#pragma once

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace toolkit {

// One pointer's press, drag and release as the handlers see it. Positions
// are in screen pixels, origin bottom-left.
struct PointerEventData {
    engine::Vector2 position{};
    engine::Vector2 pressPosition{};
    // Movement since the last event.
    engine::Vector2 delta{};
    // The object under the pointer when it went down, and the ones that
    // took the press (down/up/click) and the drag.
    engine::Ref<engine::GameObject> pointerPressRaycast;
    engine::Ref<engine::GameObject> pointerPress;
    engine::Ref<engine::GameObject> pointerDrag;
    bool dragging = false;
    bool eligibleForClick = false;
    double pressTime = 0;
    int clickCount = 0;
    // Set by a handler to keep the event from going further (swipe listeners read it).
    bool used = false;
};

}  // namespace toolkit
