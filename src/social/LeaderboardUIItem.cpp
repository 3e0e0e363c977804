/*
 * Draws one user's rank, points and place colours. SetData releases the old user, stores the new
 * one and redraws; null data ends after the release, with the texts left unchanged.
 */
#include "social/LeaderboardUIItem.h"

#include <string>
#include <utility>

#include "data/LeaderboardUserData.h"
#include "engine/Culture.h"
#include "toolkit/Image.h"
#include "toolkit/Text.h"
#include "ui/BaseUserUIItem.h"

void LeaderboardUIItem::SetData(std::shared_ptr<LeaderboardUserData> data) {
    // The argument is held by value, so it survives this reset even when it is the object the row
    // already shows.
    Dispose();
    _data = std::move(data);
    if (_userUiItem && _data)
        _userUiItem->SetData(_data);
    UpdateView();
}

void LeaderboardUIItem::UpdateView() {
    if (!_data)
        return;
    if (_pointsText)
        _pointsText->set_text(engine::Culture::FormatN0(_data->league_points));
    if (_rankText)
        _rankText->set_text(std::to_string(_data->rank));
    if (!_isCurrentPlayer)
        UpdateColors();
}

// The medal places keep whatever background the row had; odd ranks take the
// colour named even, as the design has it.
void LeaderboardUIItem::UpdateColors() {
    const int rank = _data->rank;
    if (rank >= 1 && rank <= 3) {
        if (_borderImage) {
            _borderImage->set_enabled(true);
            _borderImage->set_color(rank == 1   ? _firstBorderColor
                                    : rank == 2 ? _secondBorderColor
                                                : thirdBorderColor);
        }
        return;
    }
    // A reused row may still wear the border of a medal place.
    if (_borderImage)
        _borderImage->set_enabled(false);
    // Rank 4 leaves remainder 0 and takes _oddBgColor; rank 5 leaves 1 and takes _evenBgColor.
    if (_bgImage)
        _bgImage->set_color(rank % 2 != 0 ? _evenBgColor : _oddBgColor);
}

void LeaderboardUIItem::Dispose() {
    _data.reset();
    if (_userUiItem)
        _userUiItem->Dispose();
}
