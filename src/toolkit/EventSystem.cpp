/*
 * Carries one pointer's press, moves and release, the wheel and the keyboard to components that
 * implement the handler interfaces. A press is ray-cast through DrawOrder, and the objects it
 * finds are kept in the shared State, where moves and the release pick them up; both do nothing
 * without a press. FindHandler chooses the receiving object and Execute makes the calls. Keys and
 * text go to the selected object that State holds.
 */
#include "toolkit/EventSystem.h"

#include <algorithm>
#include <optional>

#include "engine/StaticState.h"
#include "engine/Time.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/DrawOrder.h"
#include "toolkit/Graphic.h"
#include "toolkit/RectTransform.h"
#include "toolkit/SwipeDetector.h"
#include "toolkit/UIPopup.h"

namespace toolkit {

engine::Event<const PointerEventData&> EventSystem::PointerReleased;
engine::Event<> EventSystem::BackPressed;

namespace {

// The last click, which the next may count on from.
struct LastClick {
    engine::Ref<engine::GameObject> target;
    double time = 0;
    engine::Vector2 position{};
    int count = 0;
};

struct State {
    std::optional<PointerEventData> pointer;
    LastClick lastClick;
    engine::Ref<engine::GameObject> selected;
    float dragThreshold = 10;
    // Switch-offs not yet undone; interaction is on at 0.
    int interactionLocks = 0;
};
State state;
engine::StaticReset resetState{[] {
    state = State{};
    // The events live outside State, so assigning a fresh State would leave their listeners in
    // place.
    EventSystem::PointerReleased.Clear();
    EventSystem::BackPressed.Clear();
}};

// Asks the filters on the object and on its ancestors up to the root; a single refusal is enough,
// and disabled filters have no say.
bool PassesFilters(engine::GameObject* object, engine::Vector2 point) {
    for (engine::GameObject* go = object; go != nullptr; go = go->parent())
        for (const auto& component : go->components()) {
            if (component->IsDestroyed() || !component->enabled())
                continue;
            if (auto* filter = dynamic_cast<IRaycastFilter*>(component.get()))
                if (!filter->IsRaycastLocationValid(point))
                    return false;
        }
    return true;
}

// The nearest active object, starting with the given one, that has an enabled component of the
// handler type; null when there is none or when it starts from null.
template <typename Handler>
engine::GameObject* FindHandler(engine::GameObject* from) {
    for (engine::GameObject* go = from; go != nullptr; go = go->parent()) {
        if (!go->activeInHierarchy())
            continue;
        for (const auto& component : go->components())
            if (!component->IsDestroyed() && component->enabled() &&
                dynamic_cast<Handler*>(component.get()) != nullptr)
                return go;
    }
    return nullptr;
}

// Calls the handler on every live component of the object that implements it.
template <typename Handler, typename F>
void Execute(engine::GameObject* object, F&& call) {
    if (object == nullptr)
        return;
    engine::Ref<engine::GameObject> keep(object);
    // A copy, because a handler may add or remove components during the loop. The checks inside
    // are repeated for each component, as an earlier handler may have destroyed the object or
    // disabled a later component.
    auto components = object->components();
    for (const auto& component : components) {
        if (!keep || component->IsDestroyed() || !component->enabled())
            continue;
        if (auto* handler = dynamic_cast<Handler*>(component.get()))
            call(*handler);
    }
}

}  // namespace

std::vector<EventSystem::RaycastHit> EventSystem::RaycastAll(engine::Vector2 point) {
    std::vector<RaycastHit> hits;
    const std::vector<DrawOrder::Entry> drawn = DrawOrder::Collect();
    // Topmost first: the last drawn is the first hit.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!it->raycastable || !g->raycastTarget())
            continue;
        if (!g->rectTransform()->ContainsWorldPoint(point))
            continue;
        if (!CanvasGroup::AllowsRaycasts(g->gameObject()))
            continue;
        if (!PassesFilters(g->gameObject(), point))
            continue;
        hits.push_back({g, g->gameObject()});
    }
    return hits;
}

engine::GameObject* EventSystem::RaycastTop(engine::Vector2 point) {
    auto hits = RaycastAll(point);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

void EventSystem::PointerDown(engine::Vector2 point) {
    // A press still open is released where it last was, so its widgets get their OnPointerUp. This
    // comes before the lock check and so happens even while interaction is off.
    if (state.pointer)
        PointerUp(state.pointer->position);
    if (state.interactionLocks > 0)
        return;
    PointerEventData data;
    data.position = data.pressPosition = point;
    data.pressTime = engine::Time::unscaledTime();
    engine::GameObject* hit = RaycastTop(point);
    data.pointerPressRaycast = hit;

    // Focus goes to the selectable under the press, or nowhere.
    SetSelectedGameObject(FindHandler<ISelectHandler>(hit));

    // Objects that handle only clicks are taken as the pressed object too, since PointerUp clicks
    // nothing but the object remembered here.
    engine::GameObject* pressTarget = FindHandler<IPointerDownHandler>(hit);
    if (pressTarget == nullptr)
        pressTarget = FindHandler<IPointerClickHandler>(hit);
    data.pointerPress = pressTarget;
    data.eligibleForClick = true;
    data.pointerDrag = FindHandler<IDragHandler>(hit);
    // Stored before the handlers run, so they see the pointer as down, and what they change in the
    // data lasts for the rest of the press.
    state.pointer = data;
    Execute<IPointerDownHandler>(pressTarget,
                                 [&](IPointerDownHandler& h) { h.OnPointerDown(*state.pointer); });
}

void EventSystem::PointerMove(engine::Vector2 point) {
    if (!state.pointer)
        return;
    PointerEventData& data = *state.pointer;
    data.delta = point - data.position;
    data.position = point;
    engine::GameObject* dragTarget = data.pointerDrag.get();
    if (dragTarget == nullptr)
        return;
    // The distance counts from the press, not from the last move. With a threshold of 10, a press
    // at (100, 100) moved to (106, 100) is 6 away and no drag; going on to (106, 108) makes it 10
    // and starts one. That move sends OnBeginDrag and then OnDrag, with a delta of (0, 8).
    if (!data.dragging && (point - data.pressPosition).magnitude() >= state.dragThreshold) {
        data.dragging = true;
        data.eligibleForClick = false;
        if (data.pointerPress && data.pointerPress.get() != dragTarget) {
            // The press turned into a drag of something else: release the pressed control.
            Execute<IPointerUpHandler>(data.pointerPress.get(),
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            // Cleared so that the release does not send this control a second OnPointerUp.
            data.pointerPress = nullptr;
        }
        Execute<IBeginDragHandler>(dragTarget, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    }
    // The target is read again, because OnBeginDrag gets the data by reference and may have
    // changed or destroyed it.
    if (data.dragging)
        Execute<IDragHandler>(data.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::PointerUp(engine::Vector2 point) {
    if (!state.pointer)
        return;
    // A release elsewhere counts as a move first, so it can still start a drag, and a running drag
    // reaches the final point before it ends.
    if (point != state.pointer->position)
        PointerMove(point);
    // The press is taken out of the state before the handlers run: to them the pointer is already
    // up. From here on the order is up, click, end of drag, swipe detector, then PointerReleased.
    PointerEventData data = *state.pointer;
    state.pointer.reset();
    data.position = point;
    engine::GameObject* pressed = data.pointerPress.get();
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // The ray is cast anew at the release point: sliding off the pressed object before letting go
    // gives no click.
    engine::GameObject* clickTarget = FindHandler<IPointerClickHandler>(RaycastTop(point));
    if (pressed != nullptr && data.eligibleForClick && clickTarget == pressed) {
        LastClick& last = state.lastClick;
        // The pause runs from the last release to this press, so holding the button does not
        // count. After a click released at 1.0 s, a press at 1.4 s makes clickCount 2 even if it
        // is let go at 1.8 s, and the next pause is measured from 1.8 s.
        const bool again = last.target.get() == pressed &&
                           data.pressTime - last.time <= kMultiClickSeconds &&
                           (point - last.position).magnitude() <= kMultiClickPixels;
        data.clickCount = again ? last.count + 1 : 1;
        last = {pressed, engine::Time::unscaledTime(), point, data.clickCount};
        Execute<IPointerClickHandler>(pressed,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging)
        Execute<IEndDragHandler>(data.pointerDrag.get(),
                                 [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    SwipeDetector::OnPointerReleased(data);
    PointerReleased.Invoke(data);
}

void EventSystem::Tap(engine::Vector2 point) {
    PointerDown(point);
    PointerUp(point);
}

void EventSystem::Drag(engine::Vector2 from, engine::Vector2 to, int steps) {
    PointerDown(from);
    // At least one step, which also keeps the division below from being by zero. From 0 to 100 in
    // 5 steps the moves go to 20, 40, 60, 80 and 100.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        PointerMove(from + (to - from) * t);
    }
    PointerUp(to);
}

// Two switch-offs and one switch-on leave the count at 1, still off. A switch-on too many is
// ignored, so the count cannot go below 0 and swallow a later switch-off.
void EventSystem::SetInteractionEnabled(bool enabled, bool force) {
    if (!enabled)
        ++state.interactionLocks;
    else if (force)
        state.interactionLocks = 0;
    else if (state.interactionLocks > 0)
        --state.interactionLocks;
}

bool EventSystem::interactionEnabled() {
    return state.interactionLocks == 0;
}

void EventSystem::Scroll(engine::Vector2 point, engine::Vector2 wheelDelta) {
    if (state.interactionLocks > 0)
        return;
    engine::GameObject* target = FindHandler<IScrollHandler>(RaycastTop(point));
    Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(wheelDelta); });
}

bool EventSystem::isPointerDown() {
    return state.pointer.has_value();
}

// Only the selected object's own components are asked, not its parents, and the interaction switch
// is not consulted. With nothing selected the text is dropped.
void EventSystem::TypeText(std::string_view utf8) {
    Execute<ITextInputHandler>(state.selected.get(),
                               [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::PressKey(Key key) {
    Execute<ITextInputHandler>(state.selected.get(), [&](ITextInputHandler& h) { h.OnKey(key); });
}

void EventSystem::PressBack() {
    if (!interactionEnabled())
        return;
    engine::GameObject* selected = state.selected.get();
    // The handler must sit on the selected object itself: PressKey does not look further up, so
    // Escape would otherwise be lost and the back press with it.
    if (selected != nullptr && FindHandler<ITextInputHandler>(selected) == selected) {
        PressKey(Key::Escape);
        return;
    }
    if (UIPopup::HandleBackButton() || !UIPopup::VisiblePopups().empty())
        return;
    BackPressed.Invoke();
}

// Works while interaction is off too, and sends no press or release. The last click is left as it
// was, so these clicks do not add up to a double click.
void EventSystem::Click(engine::GameObject* object) {
    if (object == nullptr || !object->activeInHierarchy())
        return;
    PointerEventData data;
    data.pointerPress = object;
    data.clickCount = 1;
    Execute<IPointerClickHandler>(object, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

engine::GameObject* EventSystem::currentSelectedGameObject() {
    return state.selected.get();
}

void EventSystem::SetSelectedGameObject(engine::GameObject* object) {
    engine::GameObject* previous = state.selected.get();
    if (previous == object)
        return;
    // Set before the handlers run, so both OnDeselect and OnSelect already see the new selection.
    // Null clears the focus, and selecting the same object again raises nothing.
    state.selected = object;
    Execute<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
    Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

float EventSystem::pixelDragThreshold() {
    return state.dragThreshold;
}
void EventSystem::set_pixelDragThreshold(float pixels) {
    state.dragThreshold = pixels;
}

}  // namespace toolkit
