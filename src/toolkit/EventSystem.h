#pragma once

#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "toolkit/EventHandlers.h"
#include "toolkit/PointerEventData.h"

namespace toolkit {

class Graphic;

// Routes pointer and keyboard input to the widgets. A pointer ray hits the
// topmost graphic under it that is a raycast target, is drawn, is allowed by
// every canvas group above it (blocksRaycasts) and passes every raycast
// filter above it (masks, hiding views); the event then goes to the first
// object from there upwards that handles it. One pointer, as on a phone.
// Keyboard text goes to the selected (focused) object.
class EventSystem {
public:
    struct RaycastHit {
        Graphic* graphic;
        engine::GameObject* gameObject;
    };
    // Hits under a screen point, topmost first.
    static std::vector<RaycastHit> RaycastAll(engine::Vector2 screenPoint);
    static engine::GameObject* RaycastTop(engine::Vector2 screenPoint);

    static void PointerDown(engine::Vector2 screenPoint);
    static void PointerMove(engine::Vector2 screenPoint);
    static void PointerUp(engine::Vector2 screenPoint);
    // Down and up at one point.
    static void Tap(engine::Vector2 screenPoint);
    // Down at from, moves in steps, up at to.
    static void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 5);
    static void Scroll(engine::Vector2 screenPoint, engine::Vector2 wheelDelta);
    static bool isPointerDown();

    static void TypeText(std::string_view utf8);
    static void PressKey(Key key);
    // The phone's back key. An edit in progress ends first (the keyboard
    // closes); else the topmost popup that allows it closes, and any other
    // popup on screen keeps the key from what lies under it; else BackPressed
    // is raised for the screens. Ignored while interaction is switched off.
    static void PressBack();
    static engine::Event<> BackPressed;
    // Clicks the object's click handlers as a tap on it would, without a ray
    // (the back key pressing a screen's back button).
    static void Click(engine::GameObject* object);

    // The global interaction switch: while off, pointer input reaches no
    // widget (a press that started before still ends). Each switch-off needs
    // its own switch-on, unless the switch-on is forced, which clears them all.
    static void SetInteractionEnabled(bool enabled, bool force = false);
    static bool interactionEnabled();

    static engine::GameObject* currentSelectedGameObject();
    static void SetSelectedGameObject(engine::GameObject* object);

    // A click on the object clicked last, this soon after it and this near
    // where it was (in screen pixels), counts on from it
    // (PointerEventData::clickCount: 2 for a double click).
    static constexpr double kMultiClickSeconds = 0.5;
    static constexpr float kMultiClickPixels = 5;

    // Pixels a pointer must move before a press becomes a drag.
    static float pixelDragThreshold();
    static void set_pixelDragThreshold(float pixels);

    // Every release, after the widgets have had it: gesture listeners read it.
    static engine::Event<const PointerEventData&> PointerReleased;
};

}  // namespace toolkit
