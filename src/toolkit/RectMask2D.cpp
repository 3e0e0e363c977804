/*
 * Accepts a raycast point only within the object's own rectangle, edges included.
 */
#include "toolkit/RectMask2D.h"

#include "toolkit/RectTransform.h"

namespace toolkit {

bool RectMask2D::IsRaycastLocationValid(engine::Vector2 screenPoint) {
    return RectTransform::Of(gameObject())->ContainsWorldPoint(screenPoint);
}

}  // namespace toolkit
