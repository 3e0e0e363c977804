#pragma once

#include "engine/Math.h"

namespace engine {
class GameObject;
}
namespace toolkit {
class RectTransform;
}

// Rectangles the scene builders lay their objects out with.
// One that fills its parent.
toolkit::RectTransform* Stretched(const char* name, engine::GameObject* parent);
// One of a fixed size, placed from its parent's centre.
toolkit::RectTransform* Centered(const char* name, engine::GameObject* parent, engine::Vector2 size,
                                 engine::Vector2 position);
