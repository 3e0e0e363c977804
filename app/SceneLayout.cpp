#include "SceneLayout.h"

#include "toolkit/RectTransform.h"

toolkit::RectTransform* Stretched(const char* name, engine::GameObject* parent) {
    toolkit::RectTransform* rt = toolkit::RectTransform::Create(name, parent);
    rt->set_anchors({0, 0}, {1, 1});
    rt->set_offsetMin({0, 0});
    rt->set_offsetMax({0, 0});
    return rt;
}

toolkit::RectTransform* Centered(const char* name, engine::GameObject* parent, engine::Vector2 size,
                                 engine::Vector2 position) {
    toolkit::RectTransform* rt = toolkit::RectTransform::Create(name, parent);
    rt->set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->set_sizeDelta(size);
    rt->set_anchoredPosition(position);
    return rt;
}
