#include "engine/Transform.h"

#include <cmath>

#include "engine/GameObject.h"

namespace engine {

namespace {
Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * mathf::PI / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

void Transform::set_localPosition(Vector3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    owner_.MarkChanged();
}

void Transform::set_localScale(Vector3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    // Layout places and sizes rectangles in their parents' units, which a
    // scale leaves as they are: a pulse or a pop-in changes only the picture.
    owner_.MarkPictureChanged();
}

void Transform::set_localRotation(float degrees) {
    if (degrees == localRotation_) return;
    localRotation_ = degrees;
    owner_.MarkChanged();
}

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p != nullptr ? &p->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 inParent = Rotate(local.Scale(localScale_), localRotation_) + localPosition_;
    const Transform* p = parent();
    return p != nullptr ? p->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* p = parent();
    Vector3 inParent = p != nullptr ? p->InverseTransformPoint(world) : world;
    Vector3 v = Rotate(inParent - localPosition_, -localRotation_);
    auto safe = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safe(v.x, localScale_.x), safe(v.y, localScale_.y), safe(v.z, localScale_.z)};
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p != nullptr ? p->TransformPoint(localPosition_) : localPosition_;
}

// Through the local setters: a move in world terms is a move all the same,
// for layout, the picture and whatever keeps a placement while nothing
// above it is stamped.
void Transform::set_position(Vector3 world) {
    const Transform* p = parent();
    set_localPosition(p != nullptr ? p->InverseTransformPoint(world) : world);
}

float Transform::rotation() const {
    const Transform* p = parent();
    return localRotation_ + (p != nullptr ? p->rotation() : 0.0f);
}

void Transform::set_rotation(float degrees) {
    const Transform* p = parent();
    set_localRotation(degrees - (p != nullptr ? p->rotation() : 0.0f));
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p != nullptr ? localScale_.Scale(p->lossyScale()) : localScale_;
}

}  // namespace engine
