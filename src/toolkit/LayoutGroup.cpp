/*
 * Gives layout groups their shared steps: collecting the children that LayoutUtility lets take
 * part, finding the group's own rectangle and putting a child in place.
 */
#include "toolkit/LayoutGroup.h"

#include "engine/GameObject.h"
#include "toolkit/LayoutUtility.h"

namespace toolkit {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> children;
    engine::GameObject* object = gameObject();
    for (std::size_t i = 0; i < object->childCount(); ++i) {
        engine::GameObject* child = object->GetChild(i);
        // The test has already required a RectTransform, so no null enters the list, and child
        // order is kept.
        if (LayoutUtility::TakesPartInLayout(child))
            children.push_back(child->GetComponent<RectTransform>());
    }
    return children;
}

RectTransform* LayoutGroup::rect() const {
    return RectTransform::Of(gameObject());
}

void LayoutGroup::PlaceChild(RectTransform* child, float left, float top, float width,
                             float height) {
    child->SetInsetAndSizeFromParentEdge(Edge::Left, left, width);
    child->SetInsetAndSizeFromParentEdge(Edge::Top, top, height);
}

}  // namespace toolkit
