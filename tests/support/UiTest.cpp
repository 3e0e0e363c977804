#include "support/UiTest.h"

#include "toolkit/Canvas.h"
#include "toolkit/Image.h"

namespace testsupport {

UiTest::UiTest() {
    canvas = toolkit::RectTransform::Create("Canvas");
    canvas->gameObject()->AddComponent<toolkit::Canvas>();
}

toolkit::RectTransform* UiTest::Box(const char* name, engine::GameObject* parent, float x, float y,
                                    float width, float height) {
    toolkit::RectTransform* rt = toolkit::RectTransform::Create(name, parent);
    rt->set_anchors({0, 0}, {0, 0});
    rt->set_pivot({0, 0});
    rt->set_sizeDelta({width, height});
    rt->set_anchoredPosition({x, y});
    rt->gameObject()->AddComponent<toolkit::Image>();
    return rt;
}

}  // namespace testsupport
