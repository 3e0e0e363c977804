/*
 * Adds the progress bar to the base mission view, setting its maximum and suffix before its value.
 */
#include "economy/ProgressMissionUIItem.h"

#include "data/MissionData.h"
#include "engine/CompositeFormat.h"
#include "toolkit/Text.h"
#include "toolkit/UIProgressor.h"

void ProgressMissionUIItem::UpdateView() {
    BaseMissionUIItem::UpdateView();
    if (!Data || !progressor)
        return;
    progressor->SetMax(static_cast<float>(Data->progress_max));
    progressor->SetTextSuffix(progressText.get(),
                              engine::CompositeFormat("/ {0}", {Data->progress_max}));
    const auto current = static_cast<float>(Data->progress_current);
    if (Data->IsAnimated) {
        progressor->SetValueAt(current);
        return;
    }
    progressor->SetValueAt(0);
    progressor->SetValueTo(current);
    // Stored on the mission record, not the row, so another row that draws the same mission does
    // not repeat the fill.
    Data->IsAnimated = true;
}
