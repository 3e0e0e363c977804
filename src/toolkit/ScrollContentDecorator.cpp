/*
 * Keeps a header inside a list's scrolling content and reserves matching room before the first
 * row. Every restack first tries to attach the header, so an attempt that found no content is
 * repeated by the next one. The height is then summed afresh from the children and passed on as
 * the list's start padding.
 */
#include "toolkit/ScrollContentDecorator.h"

#include "engine/GameObject.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollAdapterBase.h"

namespace toolkit {

void ScrollContentDecorator::Start() {
    UpdateSize();
}

// The list makes its content when it initialises, so the decoration can only
// move there once it has.
void ScrollContentDecorator::Attach() {
    if (attached_ || !adapter || !decoration)
        return;
    adapter->Init();
    RectTransform* content = adapter->content();
    if (content == nullptr)
        return;
    decoration->gameObject()->SetParent(content->gameObject(), false);
    decoration->set_anchors({0, 1}, {1, 1});
    decoration->set_pivot({0.5f, 1});
    decoration->set_anchoredPosition({0, 0});
    attached_ = true;
}

void ScrollContentDecorator::UpdateSize() {
    Attach();
    if (!decoration)
        return;
    float top = 0;
    bool first = true;
    engine::GameObject* holder = decoration->gameObject();
    for (std::size_t i = 0; i < holder->childCount(); ++i) {
        engine::GameObject* child = holder->GetChild(i);
        // An inactive child takes neither height nor spacing.
        if (!child->activeSelf())
            continue;
        RectTransform* rect = RectTransform::Of(child);
        if (rect == nullptr)
            continue;
        if (!first)
            top += spacing;
        first = false;
        const float size = rect->sizeDelta().y;
        rect->set_anchors({0.5f, 1}, {0.5f, 1});
        rect->set_pivot({0.5f, 1});
        rect->set_anchoredPosition({0, -top});
        top += size;
    }
    height_ = top;
    decoration->set_sizeDelta({0, height_});
    // Children 50 and 30 high with spacing 20 make 100, and a gap of 20 makes the padding 120. An
    // empty header drops the gap too.
    if (adapter)
        adapter->SetPaddingStart(height_ > 0 ? height_ + gap : 0);
}

}  // namespace toolkit
