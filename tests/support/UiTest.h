#pragma once

#include "engine/GameObject.h"
#include "support/TestWorld.h"
#include "toolkit/RectTransform.h"

namespace testsupport {

// A fresh world with a screen-covering root canvas named "Canvas".
class UiTest : public WorldTest {
protected:
    UiTest();
    // A box at (x, y) from its parent's bottom-left corner, with an image
    // that catches pointer rays.
    static toolkit::RectTransform* Box(const char* name, engine::GameObject* parent, float x,
                                       float y, float width, float height);

    toolkit::RectTransform* canvas = nullptr;
};

}  // namespace testsupport
