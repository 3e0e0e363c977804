#pragma once

#include "engine/Component.h"

// Placed on rectangles in the scene; it has nothing to do at start or per frame.
class RectTransformUtils : public engine::Component {
protected:
    void Start() override {}
    void Update() override {}
};
