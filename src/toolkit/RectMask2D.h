#pragma once

#include "engine/Component.h"
#include "toolkit/EventHandlers.h"

namespace toolkit {

// Clips what lies under it to its rectangle without needing a graphic.
class RectMask2D : public engine::Component, public IRaycastFilter {
public:
    bool IsRaycastLocationValid(engine::Vector2 screenPoint) override;
};

}  // namespace toolkit
