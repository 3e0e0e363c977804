#pragma once

#include "social/ConnectionUserUIItem.h"

namespace toolkit {
class Image;
class UIView;
}  // namespace toolkit

// A friend row of the single-select list, with the mark of the chosen one.
class ConnectionToggleUserUIItem : public ConnectionUserUIItem {
public:
    // The border shows exactly when selected; the mark shows or hides,
    // instantly when forced.
    void SetToggle(bool select, bool force);

    // Scene values.
    engine::Ref<toolkit::Image> _selectionBorderImage;
    engine::Ref<toolkit::UIView> _selectionFlagUIView;
};
