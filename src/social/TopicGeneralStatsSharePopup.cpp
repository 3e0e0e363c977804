/*
 * Fills a leaderboard share card with a topic, the date, the leading players and the board's name.
 * SetData uses up the formats in the labels by writing the results over them, and Dispose clears
 * the widgets before the base class releases the picture.
 */
#include "social/TopicGeneralStatsSharePopup.h"

#include <utility>

#include "data/EnumNames.h"
#include "data/TopicData.h"
#include "engine/CompositeFormat.h"
#include "engine/GameObject.h"
#include "game/TopicUIItem.h"
#include "toolkit/Text.h"
#include "ui/UserUIItem.h"

void TopicGeneralStatsSharePopup::SetData(
    const std::vector<std::shared_ptr<LeaderboardUserData>>& rows,
    const std::array<int, 3>& points, std::shared_ptr<TopicData> topic, LeaderboardType type) {
    if (_topicUiItem && topic)
        _topicUiItem->SetData(std::move(topic));
    if (_dateLabel)
        _dateLabel->set_text(DateText());
    for (std::size_t i = 0; i < _playerUiItems.size(); ++i) {
        // A null row counts as missing. With two rows and three slots, the third slot's item is
        // switched off and its points label disabled.
        const bool hasRow = i < rows.size() && rows[i] != nullptr;
        if (UserUIItem* item = _playerUiItems[i].get()) {
            item->gameObject()->SetActive(hasRow);
            if (hasRow)
                item->SetData(rows[i]);
        }
        // The two scene lists may differ in length; a slot without a points label still shows its
        // player.
        toolkit::Text* pointsLabel = i < _topPointLabels.size() ? _topPointLabels[i].get() : nullptr;
        if (pointsLabel == nullptr)
            continue;
        pointsLabel->set_enabled(hasRow);
        if (hasRow && i < points.size())
            pointsLabel->set_text(engine::CompositeFormat(
                pointsLabel->text(), {static_cast<long long>(points[i])}));
    }
    if (_leagueLabel)
        _leagueLabel->set_text(engine::CompositeFormat(_leagueLabel->text(), {EnumName(type)}));
}

void TopicGeneralStatsSharePopup::Dispose() {
    for (const auto& item : _playerUiItems)
        if (item)
            item->Dispose();
    if (_topicUiItem)
        _topicUiItem->Dispose();
    SharePopup::Dispose();
}
