/*
 * Accepts a ray only where its point lies inside the mask's rectangle.
 */
#include "toolkit/Mask.h"

#include "toolkit/RectTransform.h"

namespace toolkit {

bool Mask::IsRaycastLocationValid(engine::Vector2 screenPoint) {
    return RectTransform::Of(gameObject())->ContainsWorldPoint(screenPoint);
}

}  // namespace toolkit
