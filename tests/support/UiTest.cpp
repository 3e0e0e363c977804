/*
 * Sets up a root canvas for each test and builds boxes that can be hit.
 */
#include "support/UiTest.h"

#include "support/RenderCheck.h"
#include "toolkit/Canvas.h"
#include "toolkit/Image.h"

namespace testsupport {

// The base fixture's world is constructed first, so the canvas has a world to live in.
UiTest::UiTest() {
    canvas = toolkit::RectTransform::Create("Canvas");
    canvas->gameObject()->AddComponent<toolkit::Canvas>();
}

toolkit::RectTransform* UiTest::Box(const char* name, engine::GameObject* parent, float x, float y,
                                    float width, float height) {
    toolkit::RectTransform* rt = RectAt(name, parent, x, y, width, height);
    rt->gameObject()->AddComponent<toolkit::Image>();
    return rt;
}

}  // namespace testsupport
