#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/LeaderboardUserData.h"
#include "engine/Object.h"
#include "social/SharePopup.h"

class TopicData;
class TopicUIItem;
class UserUIItem;
namespace toolkit {
class Text;
}

// The share card of a topic's leaderboard: the topic, the board's name and
// its first players with their points. The labels' designed texts are the
// formats, so each opening starts from a fresh copy of the template.
class TopicGeneralStatsSharePopup : public SharePopup {
public:
    using LeaderboardType = LeaderboardUserData::LeaderboardType;

    void SetData(const std::vector<std::shared_ptr<LeaderboardUserData>>& topPlayersDatas,
                 const std::array<int, 3>& topPlayersPoints, std::shared_ptr<TopicData> topicsData,
                 LeaderboardType type);

    // Scene values.
    std::vector<engine::Ref<UserUIItem>> _playerUiItems;
    engine::Ref<TopicUIItem> _topicUiItem;
    engine::Ref<toolkit::Text> _leagueLabel;
    engine::Ref<toolkit::Text> _dateLabel;
    std::vector<engine::Ref<toolkit::Text>> _topPointLabels;

protected:
    std::string ShareName() const override { return "stats_share"; }
    void Dispose() override;
};
