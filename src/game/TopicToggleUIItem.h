#pragma once

#include "game/TopicUIItem.h"

namespace toolkit {
class Image;
class UIView;
}  // namespace toolkit

// A topic tile of a one-choice list: the chosen tile shows a border and a
// selection flag and cannot be tapped again.
class TopicToggleUIItem : public TopicUIItem {
public:
    // Scene values.
    engine::Ref<toolkit::Image> _selectionBorderImage;
    engine::Ref<toolkit::UIView> _selectionFlagView;

    void SetToggle(bool selected, bool instant);
};
