#pragma once

#include "toolkit/RectTransform.h"

namespace toolkit {

// A component that has sizes of its own for the layout to use: text, images
// with a sprite, layout groups (from their children). Values are in canvas
// units; flexible is a weight for sharing leftover space.
class LayoutSource {
public:
    virtual ~LayoutSource() = default;
    virtual float LayoutMinSize(Axis /*axis*/) { return 0; }
    virtual float LayoutPreferredSize(Axis axis) = 0;
    virtual float LayoutFlexibleSize(Axis /*axis*/) { return 0; }
};

}  // namespace toolkit
