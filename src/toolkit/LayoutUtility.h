#pragma once

#include "toolkit/RectTransform.h"

namespace engine {
class GameObject;
}

namespace toolkit {

// The sizes the layout reads for an object: a LayoutElement's value where it
// sets one, else the largest its content components give.
class LayoutUtility {
public:
    static float GetMinSize(engine::GameObject* object, Axis axis);
    static float GetPreferredSize(engine::GameObject* object, Axis axis);
    static float GetFlexibleSize(engine::GameObject* object, Axis axis);
    // Active, has a rect transform and does not ignore layout.
    static bool TakesPartInLayout(engine::GameObject* object);
};

}  // namespace toolkit
