/*
 * Sizes a raw image to the texels it shows, closing the anchors' spread so sizeDelta is the whole
 * size.
 */
#include "toolkit/RawImage.h"

#include "toolkit/RectTransform.h"

namespace toolkit {

void RawImage::SetNativeSize() {
    if (!texture_)
        return;
    RectTransform* rt = rectTransform();
    rt->set_anchorMax(rt->anchorMin());
    rt->set_sizeDelta({texture_->width() * uvRect_.width, texture_->height() * uvRect_.height});
}

}  // namespace toolkit
