#include "toolkit/ContentSizeFitter.h"

#include "toolkit/LayoutUtility.h"
#include "toolkit/RectTransform.h"

namespace toolkit {

void ContentSizeFitter::SetLayout() {
    RectTransform* rt = RectTransform::Of(gameObject());
    auto fit = [&](Axis axis, FitMode mode) {
        if (mode == FitMode::Unconstrained)
            return;
        const float size = mode == FitMode::MinSize
                               ? LayoutUtility::GetMinSize(gameObject(), axis)
                               : LayoutUtility::GetPreferredSize(gameObject(), axis);
        rt->SetSizeWithCurrentAnchors(axis, size);
    };
    // Width first: a text's height depends on the width it wraps in.
    fit(Axis::Horizontal, horizontalFit_);
    fit(Axis::Vertical, verticalFit_);
}

}  // namespace toolkit
