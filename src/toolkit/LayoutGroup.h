#pragma once

#include <vector>

#include "engine/Component.h"
#include "toolkit/LayoutSource.h"
#include "toolkit/TextAnchor.h"

namespace toolkit {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Base of the components that place their children. The layout pass calls
// SetLayout once the group's own rectangle is settled; the group's own
// preferred size is what its children need.
class LayoutGroup : public engine::Component, public LayoutSource {
public:
    RectOffset padding() const { return padding_; }
    void set_padding(RectOffset padding) {
        padding_ = padding;
        MarkLayoutChanged();
    }
    TextAnchor childAlignment() const { return childAlignment_; }
    void set_childAlignment(TextAnchor anchor) {
        childAlignment_ = anchor;
        MarkLayoutChanged();
    }

    virtual void SetLayout() = 0;

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    RectTransform* rect() const;
    // Places a child at the given distance from the parent's left and top edges.
    static void PlaceChild(RectTransform* child, float left, float top, float width, float height);

    RectOffset padding_{};
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

}  // namespace toolkit
