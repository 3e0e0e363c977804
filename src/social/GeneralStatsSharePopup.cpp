/*
 * Fills the share card's views from the player, the topics and the ranks, and on disposal releases
 * the player and rank views before the base popup. Each scene reference is tested first, so a card
 * that lacks one still fills the rest.
 */
#include "social/GeneralStatsSharePopup.h"

#include <utility>

#include "data/BaseUserData.h"
#include "data/RankData.h"
#include "data/TopicData.h"
#include "social/RankingViewItem.h"
#include "social/TopicsPodium.h"
#include "toolkit/Text.h"
#include "ui/UserUIItem.h"

void GeneralStatsSharePopup::SetData(std::shared_ptr<BaseUserData> player,
                                     const std::vector<std::shared_ptr<TopicData>>& topics,
                                     const std::shared_ptr<RankData>& ranks) {
    // A null player leaves the player view as it was, whereas null ranks are still handed on.
    if (_playerUiItem && player)
        _playerUiItem->SetData(std::move(player));
    if (_rankingViewItem)
        _rankingViewItem->SetData(ranks);
    if (_dateLabel)
        _dateLabel->set_text(DateText());
    if (_podium)
        _podium->SetData(topics);
}

void GeneralStatsSharePopup::Dispose() {
    if (_playerUiItem)
        _playerUiItem->Dispose();
    if (_rankingViewItem)
        _rankingViewItem->Dispose();
    SharePopup::Dispose();
}
