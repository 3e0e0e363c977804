#include "toolkit/Image.h"

#include <algorithm>

#include "toolkit/RectTransform.h"

namespace toolkit {

void Image::set_fillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    if (!sprite_)
        return;
    RectTransform* rt = rectTransform();
    rt->set_anchorMax(rt->anchorMin());
    rt->set_sizeDelta(sprite_->size());
}

}  // namespace toolkit
