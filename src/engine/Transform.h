#pragma once

#include "engine/Math.h"

namespace engine {

class GameObject;

// Placement of a GameObject relative to its parent. The game is 2D: rotation
// is about the z axis only.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vector3 localPosition() const { return localPosition_; }
    // Each setter marks the object changed (for layout and the picture)
    // only when the value really changes.
    void set_localPosition(Vector3 p);
    Vector3 localScale() const { return localScale_; }
    void set_localScale(Vector3 s);
    // Degrees about z, as the engine's Euler angles give it.
    float localRotation() const { return localRotation_; }
    void set_localRotation(float degrees);

    Vector3 position() const;
    void set_position(Vector3 world);
    float rotation() const;
    void set_rotation(float degrees);
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

private:
    GameObject& owner_;
    Vector3 localPosition_{};
    Vector3 localScale_ = Vector3::one();
    float localRotation_ = 0;
};

}  // namespace engine
