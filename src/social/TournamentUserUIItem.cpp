/*
 * Fills one leaderboard row: SetData stores the entry, passes the user on to the nested user item
 * and redraws through the virtual UpdateView, which a subclass can extend. Dispose drops the entry
 * so the row can be reused.
 */
#include "social/TournamentUserUIItem.h"

#include <cstdint>
#include <optional>
#include <string>

#include "data/TournamentUserData.h"
#include "engine/Culture.h"
#include "toolkit/Image.h"
#include "toolkit/Text.h"
#include "ui/BaseUserUIItem.h"
#include "ui/FormatLabel.h"

// Prize amounts stay as the server's JSON values.
std::string TournamentUserUIItem::CoinsOf(const std::optional<CurrencyMap>& prize) {
    const CurrencyValue* value = prize ? prize->Find(IAPType::coins) : nullptr;
    if (value == nullptr)
        return {};
    if (const auto* amount = std::get_if<std::int32_t>(value))
        return std::to_string(*amount);
    const auto* json = std::get_if<Json>(value);
    if (json == nullptr || json->is_null())
        return {};
    // A string is taken as it is, since dump would wrap it in quotes; the number 25 and the string
    // "25" both give 25.
    return json->is_string() ? json->get<std::string>() : json->dump();
}

void TournamentUserUIItem::SetData(std::shared_ptr<TournamentUserData> data, int index) {
    // The parameter holds its own share of the entry, so this reset can't release it, even when
    // the same entry is set again.
    Dispose();
    _data = std::move(data);
    _index = index;
    if (_userUiItem)
        _userUiItem->SetData(_data);
    UpdateView();
}

void TournamentUserUIItem::UpdateView() {
    UpdateLabels();
    UpdateColors();
}

void TournamentUserUIItem::UpdateLabels() {
    if (!_data)
        return;
    if (_pointsText)
        _pointsText->set_text(engine::Culture::FormatN0(_data->league_points));
    if (_rankText)
        _rankText->set_text(std::to_string(_data->rank));
    if (_rewardText) {
        const std::string coins = CoinsOf(_data->prize);
        _rewardText->SetText(coins.empty() ? std::string("0") : coins);
    }
}

void TournamentUserUIItem::UpdateColors() {
    // Index 0 counts as even, so the first row gets _evenBgColor.
    if (_bgImage)
        _bgImage->set_color(_index % 2 != 0 ? _oddBgColor : _evenBgColor);
}

void TournamentUserUIItem::Dispose() {
    _data.reset();
    if (_userUiItem)
        _userUiItem->Dispose();
}
