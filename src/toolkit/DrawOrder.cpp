/*
 * Turns the scene tree into a flat list of drawable graphics. Collect runs Walk over the current
 * world's roots, and Walk hands the canvas in force, its sorting order and its raycast switch down
 * by value, so a nested canvas changes them for its own subtree only. A sort by sorting order then
 * finishes the list.
 */
#include "toolkit/DrawOrder.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "toolkit/Canvas.h"
#include "toolkit/Graphic.h"
#include "toolkit/GraphicRaycaster.h"

namespace toolkit {

namespace {

// Called only for objects whose parents are active, so an object's own
// switch says whether it is active in the hierarchy.
void Walk(engine::GameObject* object, int sortingOrder, bool raycastable, Canvas* under,
          std::vector<DrawOrder::Entry>& out) {
    if (!object->activeSelf() || object->IsDestroyed())
        return;
    if (Canvas* canvas = object->GetComponent<Canvas>()) {
        // Returning here leaves out the whole subtree, nested canvases included.
        if (!canvas->enabled())
            return;
        under = canvas;
        sortingOrder = canvas->EffectiveSortingOrder();
        // Without a raycaster of its own, a nested canvas keeps the switch inherited from above.
        if (auto* raycaster = object->GetComponent<GraphicRaycaster>())
            raycastable = raycaster->enabled();
    }
    if (under != nullptr)
        for (Graphic* graphic : object->GetComponents<Graphic>())
            if (graphic->enabled())
                out.push_back({graphic, sortingOrder, raycastable, under});
    for (std::size_t i = 0; i < object->childCount(); ++i)
        Walk(object->GetChild(i), sortingOrder, raycastable, under, out);
}

}  // namespace

std::vector<DrawOrder::Entry> DrawOrder::Collect() {
    std::vector<Entry> entries;
    engine::World* world = engine::World::Current();
    if (world == nullptr)
        return entries;
    for (std::size_t i = 0; i < world->rootCount(); ++i)
        Walk(world->GetRoot(i), 0, true, nullptr, entries);
    // Stable, so that graphics of equal order keep their depth-first places.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.sortingOrder < b.sortingOrder;
    });
    return entries;
}

}  // namespace toolkit
