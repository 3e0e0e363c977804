#pragma once

#include <string_view>

#include "engine/Math.h"
#include "toolkit/PointerEventData.h"

namespace toolkit {

// Interfaces that components implement to receive input from the event
// system. The system sends each event to the first object, from the hit
// upwards, that has a component implementing it.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    // delta in wheel steps; positive y scrolls up.
    virtual void OnScroll(engine::Vector2 delta) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

// Editing keys, and the editing commands the desktop gives keyboard
// shortcuts (select all, copy, cut, paste). The Select keys are the moves
// with Shift held: the caret goes as the plain key would take it, and the
// selection runs from where it began to the caret.
enum class Key {
    Backspace,
    Delete,
    Return,
    Escape,
    Tab,
    Left,
    Right,
    Home,
    End,
    SelectLeft,
    SelectRight,
    SelectHome,
    SelectEnd,
    SelectAll,
    Copy,
    Cut,
    Paste
};

// The focused object receives typed text and editing keys.
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(std::string_view utf8) = 0;
    virtual void OnKey(Key key) = 0;
};

// A component on the hit object or above it that can refuse a ray at a
// point: masks outside their rectangle, views while they hide.
class IRaycastFilter {
public:
    virtual ~IRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(engine::Vector2 screenPoint) = 0;
};

}  // namespace toolkit
