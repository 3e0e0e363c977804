#pragma once

#include "economy/BaseMissionUIItem.h"

namespace toolkit {
class UIProgressor;
class UIView;
}  // namespace toolkit

// A mission still in progress: its row adds the progress bar, which fills
// from 0 the first time the mission record is drawn and stands at its value
// on every later draw.
class ProgressMissionUIItem : public BaseMissionUIItem {
public:
    void UpdateView() override;

    // Scene values.
    engine::Ref<toolkit::UIProgressor> progressor;
    engine::Ref<toolkit::UIView> progressUiView;
    engine::Ref<toolkit::Text> progressText;
};
