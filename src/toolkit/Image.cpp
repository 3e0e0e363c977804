/*
 * Clamps the fill amount, marking the picture changed only when it differs, and fits the rectangle
 * to its sprite.
 */
#include "toolkit/Image.h"

#include <algorithm>

#include "toolkit/RectTransform.h"

namespace toolkit {

void Image::set_fillAmount(float amount) {
    const float clamped = std::clamp(amount, 0.0f, 1.0f);
    if (clamped == fillAmount_)
        return;
    fillAmount_ = clamped;
    MarkPictureChanged();
}

void Image::SetNativeSize() {
    if (!sprite_)
        return;
    RectTransform* rt = rectTransform();
    // With both anchors at one point, sizeDelta is the full size rather than an addition to the
    // parent's.
    rt->set_anchorMax(rt->anchorMin());
    rt->set_sizeDelta(sprite_->size());
}

}  // namespace toolkit
