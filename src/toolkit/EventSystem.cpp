#include "toolkit/EventSystem.h"

#include <algorithm>
#include <optional>

#include "engine/StaticState.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "toolkit/Canvas.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/Graphic.h"
#include "toolkit/RectTransform.h"
#include "toolkit/SwipeDetector.h"

namespace toolkit {

engine::Event<const PointerEventData&> EventSystem::PointerReleased;

namespace {

struct State {
    std::optional<PointerEventData> pointer;
    engine::Ref<engine::GameObject> selected;
    float dragThreshold = 10;
};
State state;
engine::StaticReset resetState{[] {
    state = State{};
    EventSystem::PointerReleased.Clear();
}};

// A graphic and the order it is drawn in: later on top.
struct Candidate {
    Graphic* graphic;
    int sortingOrder;
    std::size_t drawIndex;
};

void Collect(engine::GameObject* object, int sortingOrder, std::vector<Candidate>& out,
             std::size_t& drawIndex) {
    if (!object->activeInHierarchy()) return;
    if (Canvas* canvas = object->GetComponent<Canvas>()) {
        if (!canvas->enabled()) return;
        sortingOrder = canvas->EffectiveSortingOrder();
    }
    for (Graphic* graphic : object->GetComponents<Graphic>())
        out.push_back({graphic, sortingOrder, drawIndex++});
    for (std::size_t i = 0; i < object->childCount(); ++i)
        Collect(object->GetChild(i), sortingOrder, out, drawIndex);
}

bool PassesFilters(engine::GameObject* object, engine::Vector2 point) {
    for (engine::GameObject* go = object; go != nullptr; go = go->parent())
        for (const auto& component : go->components()) {
            if (component->IsDestroyed() || !component->enabled()) continue;
            if (auto* filter = dynamic_cast<IRaycastFilter*>(component.get()))
                if (!filter->IsRaycastLocationValid(point)) return false;
        }
    return true;
}

template <typename Handler>
engine::GameObject* FindHandler(engine::GameObject* from) {
    for (engine::GameObject* go = from; go != nullptr; go = go->parent()) {
        if (!go->activeInHierarchy()) continue;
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
    if (object == nullptr) return;
    engine::Ref<engine::GameObject> keep(object);
    auto components = object->components();
    for (const auto& component : components) {
        if (!keep || component->IsDestroyed() || !component->enabled()) continue;
        if (auto* handler = dynamic_cast<Handler*>(component.get())) call(*handler);
    }
}

}  // namespace

std::vector<EventSystem::RaycastHit> EventSystem::RaycastAll(engine::Vector2 point) {
    std::vector<Candidate> candidates;
    engine::World* world = engine::World::Current();
    if (world == nullptr) return {};
    std::size_t drawIndex = 0;
    for (std::size_t i = 0; i < world->rootCount(); ++i) Collect(world->GetRoot(i), 0, candidates, drawIndex);
    std::vector<Candidate> hits;
    for (const Candidate& c : candidates) {
        Graphic* g = c.graphic;
        if (!g->raycastTarget() || !g->isActiveAndEnabled() || g->canvas() == nullptr) continue;
        if (!g->rectTransform()->ContainsWorldPoint(point)) continue;
        if (!CanvasGroup::AllowsRaycasts(g->gameObject())) continue;
        if (!PassesFilters(g->gameObject(), point)) continue;
        hits.push_back(c);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Candidate& a, const Candidate& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.drawIndex > b.drawIndex;
    });
    std::vector<RaycastHit> result;
    for (const Candidate& c : hits) result.push_back({c.graphic, c.graphic->gameObject()});
    return result;
}

engine::GameObject* EventSystem::RaycastTop(engine::Vector2 point) {
    auto hits = RaycastAll(point);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

void EventSystem::PointerDown(engine::Vector2 point) {
    if (state.pointer) PointerUp(state.pointer->position);
    PointerEventData data;
    data.position = data.pressPosition = point;
    data.pressTime = engine::Time::unscaledTime();
    engine::GameObject* hit = RaycastTop(point);
    data.pointerPressRaycast = hit;

    // Focus goes to the selectable under the press, or nowhere.
    SetSelectedGameObject(FindHandler<ISelectHandler>(hit));

    engine::GameObject* pressTarget = FindHandler<IPointerDownHandler>(hit);
    if (pressTarget == nullptr) pressTarget = FindHandler<IPointerClickHandler>(hit);
    data.pointerPress = pressTarget;
    data.eligibleForClick = true;
    data.pointerDrag = FindHandler<IDragHandler>(hit);
    state.pointer = data;
    Execute<IPointerDownHandler>(pressTarget, [&](IPointerDownHandler& h) {
        h.OnPointerDown(*state.pointer);
    });
}

void EventSystem::PointerMove(engine::Vector2 point) {
    if (!state.pointer) return;
    PointerEventData& data = *state.pointer;
    data.delta = point - data.position;
    data.position = point;
    engine::GameObject* dragTarget = data.pointerDrag.get();
    if (dragTarget == nullptr) return;
    if (!data.dragging && (point - data.pressPosition).magnitude() >= state.dragThreshold) {
        data.dragging = true;
        data.eligibleForClick = false;
        if (data.pointerPress && data.pointerPress.get() != dragTarget) {
            // The press turned into a drag of something else: release the pressed control.
            Execute<IPointerUpHandler>(data.pointerPress.get(),
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.pointerPress = nullptr;
        }
        Execute<IBeginDragHandler>(dragTarget, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    }
    if (data.dragging)
        Execute<IDragHandler>(data.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::PointerUp(engine::Vector2 point) {
    if (!state.pointer) return;
    if (point != state.pointer->position) PointerMove(point);
    PointerEventData data = *state.pointer;
    state.pointer.reset();
    data.position = point;
    engine::GameObject* pressed = data.pointerPress.get();
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    engine::GameObject* clickTarget = FindHandler<IPointerClickHandler>(RaycastTop(point));
    if (pressed != nullptr && data.eligibleForClick && clickTarget == pressed) {
        data.clickCount = 1;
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
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        PointerMove(from + (to - from) * t);
    }
    PointerUp(to);
}

void EventSystem::Scroll(engine::Vector2 point, engine::Vector2 wheelDelta) {
    engine::GameObject* target = FindHandler<IScrollHandler>(RaycastTop(point));
    Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(wheelDelta); });
}

bool EventSystem::isPointerDown() { return state.pointer.has_value(); }

void EventSystem::TypeText(std::string_view utf8) {
    Execute<ITextInputHandler>(state.selected.get(),
                               [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::PressKey(Key key) {
    Execute<ITextInputHandler>(state.selected.get(), [&](ITextInputHandler& h) { h.OnKey(key); });
}

engine::GameObject* EventSystem::currentSelectedGameObject() { return state.selected.get(); }

void EventSystem::SetSelectedGameObject(engine::GameObject* object) {
    engine::GameObject* previous = state.selected.get();
    if (previous == object) return;
    state.selected = object;
    Execute<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
    Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

float EventSystem::pixelDragThreshold() { return state.dragThreshold; }
void EventSystem::set_pixelDragThreshold(float pixels) { state.dragThreshold = pixels; }

}  // namespace toolkit
