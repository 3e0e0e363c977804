#pragma once

#include "engine/Component.h"

namespace toolkit {

// Sizes its own rectangle to what its content needs, axis by axis.
class ContentSizeFitter : public engine::Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit() const { return horizontalFit_; }
    void set_horizontalFit(FitMode mode) {
        horizontalFit_ = mode;
        MarkLayoutChanged();
    }
    FitMode verticalFit() const { return verticalFit_; }
    void set_verticalFit(FitMode mode) {
        verticalFit_ = mode;
        MarkLayoutChanged();
    }

    void SetLayout();

private:
    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace toolkit
