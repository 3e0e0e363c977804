#pragma once

#include "toolkit/HorizontalOrVerticalLayoutGroup.h"

namespace toolkit {

// Children stacked top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(Axis::Vertical) {}
};

}  // namespace toolkit
