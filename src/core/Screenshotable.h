#pragma once

#include "core/Helper.h"
#include "engine/Component.h"

// Marks a piece of UI that can be captured, with how it is to be placed.
// It has no behaviour of its own; nothing reads its settings yet.
class Screenshotable : public engine::Component {
public:
    enum class Positioning {
        FullScreen = 0,
        Original = 1,
        VerticalOffset = 2,
        HorizontalOffset = 3
    };

    Positioning positioning() const { return _positioning; }
    void set_positioning(Positioning positioning) { _positioning = positioning; }
    const Helper::Padding& padding() const { return _padding; }
    void set_padding(Helper::Padding padding) { _padding = padding; }

private:
    Positioning _positioning = Positioning::FullScreen;
    Helper::Padding _padding;
};
