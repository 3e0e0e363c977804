#pragma once

#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace toolkit {

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class Edge { Left, Right, Top, Bottom };

// The rectangle of a UI object, laid out inside its parent's rectangle.
//
// The object's Transform stays the one source of its placement: the anchored
// position is read from and written to transform().localPosition relative to
// the anchor reference point, so a move of the Transform (a tween, SetParent)
// and a move of the anchored position are the same thing. Scale and rotation
// are the Transform's too. When this rectangle changes, children keep their
// anchored positions, as a resized parent does in the engine's UI.
class RectTransform : public engine::Component {
public:
    // An object with a rect transform, at the root or under parent.
    static RectTransform* Create(std::string name, engine::GameObject* parent = nullptr);
    // The object's rect transform, added when it has none.
    static RectTransform* Of(engine::GameObject* object);

    engine::Vector2 anchorMin() const { return anchorMin_; }
    engine::Vector2 anchorMax() const { return anchorMax_; }
    engine::Vector2 pivot() const { return pivot_; }
    engine::Vector2 sizeDelta() const { return sizeDelta_; }
    engine::Vector2 anchoredPosition() const;
    void set_anchorMin(engine::Vector2 value);
    void set_anchorMax(engine::Vector2 value);
    void set_anchors(engine::Vector2 min, engine::Vector2 max);
    void set_pivot(engine::Vector2 value);
    void set_sizeDelta(engine::Vector2 value);
    void set_anchoredPosition(engine::Vector2 value);

    // Edges of the rectangle relative to the anchors (left-bottom, right-top).
    engine::Vector2 offsetMin() const;
    engine::Vector2 offsetMax() const;
    void set_offsetMin(engine::Vector2 value);
    void set_offsetMax(engine::Vector2 value);

    // The rectangle in local space, relative to the pivot.
    engine::Rect rect() const;
    engine::Vector3 localScale() const;
    void set_localScale(engine::Vector3 scale);
    // Degrees about z.
    float localRotation() const;
    void set_localRotation(float degrees);

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rectangle to one parent edge, at inset from it, with the size on that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Bottom-left, top-left, top-right, bottom-right, in world space.
    std::array<engine::Vector3, 4> GetWorldCorners() const;
    std::array<engine::Vector3, 4> GetLocalCorners() const;
    // The world-space rectangle spanned by the corners (axis-aligned bounds).
    engine::Rect worldRect() const;
    bool ContainsWorldPoint(engine::Vector2 world) const;
    engine::Vector2 WorldToLocal(engine::Vector2 world) const;
    engine::Vector2 LocalToWorld(engine::Vector2 local) const;

    RectTransform* parentRect() const;

private:
    engine::Rect ParentRect() const;
    engine::Rect RectIn(engine::Rect parent) const;
    engine::Vector2 AnchorReference(engine::Rect parent) const;
    // Applies a change of anchors, pivot or size keeping the anchored position,
    // then lets the children follow the new rectangle.
    template <typename F>
    void ChangeShape(F&& change);
    void FollowParent(engine::Rect oldParentRect);
    void ChildrenFollow(engine::Rect oldRect);

    engine::Vector2 anchorMin_{0.5f, 0.5f};
    engine::Vector2 anchorMax_{0.5f, 0.5f};
    engine::Vector2 pivot_{0.5f, 0.5f};
    engine::Vector2 sizeDelta_{100, 100};
};

inline float Get(engine::Vector2 v, Axis axis) {
    return axis == Axis::Horizontal ? v.x : v.y;
}
inline void Set(engine::Vector2& v, Axis axis, float value) {
    (axis == Axis::Horizontal ? v.x : v.y) = value;
}

}  // namespace toolkit
