/*
 * Works out a rectangle on demand from the parent's rectangle, the anchors, the pivot and
 * sizeDelta; no result is cached. The position is not stored here either: it is the Transform's
 * localPosition minus a reference point that moves with the parent's rectangle. Changes of shape
 * therefore go through ChangeShape, which reads the anchored position first, writes it back
 * afterwards and passes the old rectangle down, so that children can recover their own positions
 * before they are placed again.
 */
#include "toolkit/RectTransform.h"

#include <algorithm>

#include "engine/Transform.h"

namespace toolkit {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

RectTransform* RectTransform::Create(std::string name, engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::Create(std::move(name), parent);
    auto* rect = object->AddComponent<RectTransform>();
    // A new widget sits at its anchors, as the editor makes it.
    rect->set_anchoredPosition({0, 0});
    return rect;
}

RectTransform* RectTransform::Of(engine::GameObject* object) {
    if (object == nullptr)
        return nullptr;
    if (auto* existing = object->GetComponent<RectTransform>())
        return existing;
    return object->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    engine::GameObject* parent = gameObject()->parent();
    return parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
}

// Climbs the chain of parents, since rect() asks for the parent's own rectangle in turn; the climb
// ends at the first parent without a rect transform.
Rect RectTransform::ParentRect() const {
    const RectTransform* parent = parentRect();
    return parent != nullptr ? parent->rect() : Rect{};
}

// The anchors take a share of the parent's size and sizeDelta is added. A parent 200 wide, anchors
// 0.25 to 0.75 and a sizeDelta of 10 give 110; with pivot 0.5, x is -55.
Rect RectTransform::RectIn(Rect parent) const {
    const float width = parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    const float height = parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return Rect{-pivot_.x * width, -pivot_.y * height, width, height};
}

// The point that counts as anchored position zero, in the parent's local space: as far between the
// two anchors as the pivot is across the rectangle.
Vector2 RectTransform::AnchorReference(Rect parent) const {
    const float ax = engine::mathf::LerpUnclamped(anchorMin_.x, anchorMax_.x, pivot_.x);
    const float ay = engine::mathf::LerpUnclamped(anchorMin_.y, anchorMax_.y, pivot_.y);
    return {parent.x + parent.width * ax, parent.y + parent.height * ay};
}

Rect RectTransform::rect() const {
    return RectIn(ParentRect());
}

Vector2 RectTransform::anchoredPosition() const {
    return transform().localPosition().xy() - AnchorReference(ParentRect());
}

void RectTransform::set_anchoredPosition(Vector2 value) {
    const Vector2 reference = AnchorReference(ParentRect());
    const float z = transform().localPosition().z;
    transform().set_localPosition({reference.x + value.x, reference.y + value.y, z});
}

template <typename F>
void RectTransform::ChangeShape(F&& change) {
    const Vector2 oldMin = anchorMin_, oldMax = anchorMax_, oldPivot = pivot_, oldSize = sizeDelta_;
    // Must be read before change() runs: the reference point depends on the anchors and pivot, so
    // the same localPosition would read as another position afterwards.
    const Vector2 position = anchoredPosition();
    const Rect oldRect = rect();
    change();
    // Unchanged, nothing is placed again: a layout pass that sets what is
    // already there leaves the object unmarked, so an idle scene stays idle.
    if (anchorMin_ == oldMin && anchorMax_ == oldMax && pivot_ == oldPivot && sizeDelta_ == oldSize)
        return;
    MarkLayoutChanged();
    set_anchoredPosition(position);
    // Children depend on this rectangle alone, so a change that leaves it equal, such as moving
    // both anchors together, need not reach them.
    if (rect() != oldRect)
        ChildrenFollow(oldRect);
}

// Reaches direct children only; FollowParent carries the change further down. A child without a
// rect transform ends the walk on its branch.
void RectTransform::ChildrenFollow(Rect oldRect) {
    engine::GameObject* object = gameObject();
    for (std::size_t i = 0; i < object->childCount(); ++i)
        if (auto* child = object->GetChild(i)->GetComponent<RectTransform>())
            child->FollowParent(oldRect);
}

void RectTransform::FollowParent(Rect oldParentRect) {
    // The parent has already changed, so anchoredPosition() would subtract the new reference
    // point. The old rectangle gives the position held before.
    const Vector2 position = transform().localPosition().xy() - AnchorReference(oldParentRect);
    const Rect oldRect = RectIn(oldParentRect);
    set_anchoredPosition(position);
    // A child whose anchors coincide keeps its size when the parent is resized, so its subtree is
    // left alone.
    if (rect() != oldRect) {
        // Groups and fitters here read this rectangle.
        MarkLayoutChanged();
        ChildrenFollow(oldRect);
    }
}

void RectTransform::set_anchorMin(Vector2 value) {
    ChangeShape([&] { anchorMin_ = value; });
}
void RectTransform::set_anchorMax(Vector2 value) {
    ChangeShape([&] { anchorMax_ = value; });
}
void RectTransform::set_anchors(Vector2 min, Vector2 max) {
    // Both anchors change in one step, so children are placed once and never against a
    // half-changed shape.
    ChangeShape([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::set_pivot(Vector2 value) {
    ChangeShape([&] { pivot_ = value; });
}
void RectTransform::set_sizeDelta(Vector2 value) {
    ChangeShape([&] { sizeDelta_ = value; });
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_.Scale(pivot_);
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_.Scale(Vector2::one() - pivot_);
}
void RectTransform::set_offsetMin(Vector2 value) {
    // Moves the left-bottom corner and leaves offsetMax where it is. A shift of 10 with pivot 0.5
    // takes 10 off the size and moves the position by 5.
    const Vector2 shift = value - offsetMin();
    const Vector2 position = anchoredPosition();
    set_sizeDelta(sizeDelta_ - shift);
    set_anchoredPosition(position + shift.Scale(Vector2::one() - pivot_));
}
void RectTransform::set_offsetMax(Vector2 value) {
    // The mirror case: the size grows by the shift and the position moves by the pivot's share, so
    // offsetMin stays put.
    const Vector2 shift = value - offsetMax();
    const Vector2 position = anchoredPosition();
    set_sizeDelta(sizeDelta_ + shift);
    set_anchoredPosition(position + shift.Scale(pivot_));
}

Vector3 RectTransform::localScale() const {
    return transform().localScale();
}
void RectTransform::set_localScale(Vector3 scale) {
    transform().set_localScale(scale);
}
float RectTransform::localRotation() const {
    return transform().localRotation();
}
void RectTransform::set_localRotation(float degrees) {
    transform().set_localRotation(degrees);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect parent = ParentRect();
    const float parentSize = axis == Axis::Horizontal ? parent.width : parent.height;
    Vector2 delta = sizeDelta_;
    // Solves RectIn for sizeDelta: a size of 150 in a parent 200 wide with anchors 0 to 1 needs
    // -50.
    Set(delta, axis, size - parentSize * (Get(anchorMax_, axis) - Get(anchorMin_, axis)));
    set_sizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const Axis axis =
        (edge == Edge::Top || edge == Edge::Bottom) ? Axis::Vertical : Axis::Horizontal;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    Vector2 min = anchorMin_, max = anchorMax_, delta = sizeDelta_;
    // With both anchors on the edge the parent's share is zero, so sizeDelta is the size itself.
    Set(min, axis, fromEnd ? 1.0f : 0.0f);
    Set(max, axis, fromEnd ? 1.0f : 0.0f);
    Set(delta, axis, size);
    ChangeShape([&] {
        anchorMin_ = min;
        anchorMax_ = max;
        sizeDelta_ = delta;
    });
    Vector2 position = anchoredPosition();
    const float pivot = Get(pivot_, axis);
    // The position is that of the pivot, counted from the edge. Inset 10, size 40 and pivot 0.5
    // give 30 from the left or bottom, and -30 from the right or top.
    Set(position, axis, fromEnd ? -inset - size * (1 - pivot) : inset + size * pivot);
    set_anchoredPosition(position);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3{r.x, r.y}, Vector3{r.x, r.yMax()}, Vector3{r.xMax(), r.yMax()},
            Vector3{r.xMax(), r.y}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& corner : corners)
        corner = transform().TransformPoint(corner);
    return corners;
}

Rect RectTransform::worldRect() const {
    const auto corners = GetWorldCorners();
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    // Rotation or a negative scale can make any corner the extreme one, so all four are compared.
    for (const Vector3& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

Vector2 RectTransform::WorldToLocal(Vector2 world) const {
    return transform().InverseTransformPoint(world).xy();
}

Vector2 RectTransform::LocalToWorld(Vector2 local) const {
    return transform().TransformPoint(local).xy();
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
    const Vector3 scale = transform().lossyScale();
    // A scale of zero has no inverse to bring the point into local space, and the rectangle has no
    // area to hit.
    if (scale.x == 0 || scale.y == 0)
        return false;
    const Rect r = rect();
    const Vector2 p = WorldToLocal(world);
    return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

}  // namespace toolkit
