#pragma once

#include "toolkit/HorizontalOrVerticalLayoutGroup.h"

namespace toolkit {

// Children side by side, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(Axis::Horizontal) {}
};

}  // namespace toolkit
