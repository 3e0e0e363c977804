/*
 * Works out the size an object asks for along one axis. The getters go through Read, which takes
 * an enabled LayoutElement's value if it is zero or more and otherwise falls back to FromSources,
 * the largest answer among the object's enabled LayoutSource components. Nothing is cached here,
 * so each call asks the components again.
 */
#include "toolkit/LayoutUtility.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "toolkit/LayoutElement.h"
#include "toolkit/LayoutSource.h"

namespace toolkit {

namespace {
enum class Kind { Min, Preferred, Flexible };

float FromSources(engine::GameObject* object, Axis axis, Kind kind) {
    // Starting at 0 means an object without sources measures 0, and negative answers are dropped.
    // Sources of 40 and 60 give 60, not their sum.
    float value = 0;
    for (const auto& component : object->components()) {
        if (component->IsDestroyed() || !component->enabled())
            continue;
        auto* source = dynamic_cast<LayoutSource*>(component.get());
        if (source == nullptr)
            continue;
        switch (kind) {
            case Kind::Min:
                value = std::max(value, source->LayoutMinSize(axis));
                break;
            case Kind::Preferred:
                value = std::max(value, source->LayoutPreferredSize(axis));
                break;
            case Kind::Flexible:
                value = std::max(value, source->LayoutFlexibleSize(axis));
                break;
        }
    }
    return value;
}

float Read(engine::GameObject* object, Axis axis, Kind kind) {
    if (object == nullptr)
        return 0;
    if (auto* element = object->GetComponent<LayoutElement>(); element && element->enabled()) {
        const float set = kind == Kind::Min         ? element->min(axis)
                          : kind == Kind::Preferred ? element->preferred(axis)
                                                    : element->flexible(axis);
        // A set value wins even over larger content: 0 here with content of 60 gives 0.
        if (set >= 0)
            return set;
    }
    return FromSources(object, axis, kind);
}
}  // namespace

float LayoutUtility::GetMinSize(engine::GameObject* object, Axis axis) {
    return Read(object, axis, Kind::Min);
}

float LayoutUtility::GetPreferredSize(engine::GameObject* object, Axis axis) {
    // Preferred never falls below min: min 50 and preferred 30 give 50.
    return std::max(Read(object, axis, Kind::Min), Read(object, axis, Kind::Preferred));
}

float LayoutUtility::GetFlexibleSize(engine::GameObject* object, Axis axis) {
    return Read(object, axis, Kind::Flexible);
}

bool LayoutUtility::TakesPartInLayout(engine::GameObject* object) {
    if (!object->activeInHierarchy() || object->GetComponent<RectTransform>() == nullptr)
        return false;
    auto* element = object->GetComponent<LayoutElement>();
    // A disabled element cannot take the object out of the layout.
    return element == nullptr || !element->enabled() || !element->ignoreLayout();
}

}  // namespace toolkit
