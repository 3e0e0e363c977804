#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "social/SharePopup.h"

class BaseUserData;
class RankData;
class RankingViewItem;
class TopicData;
class TopicsPodium;
class UserUIItem;
namespace toolkit {
class Text;
}

// The share card of the player's overall statistics: the player, the three
// ranks and a podium of topics.
class GeneralStatsSharePopup : public SharePopup {
public:
    void SetData(std::shared_ptr<BaseUserData> playerData,
                 const std::vector<std::shared_ptr<TopicData>>& topicsData,
                 const std::shared_ptr<RankData>& rankData);

    // Scene values.
    engine::Ref<UserUIItem> _playerUiItem;
    engine::Ref<TopicsPodium> _podium;
    engine::Ref<toolkit::Text> _dateLabel;
    engine::Ref<RankingViewItem> _rankingViewItem;

protected:
    std::string ShareName() const override { return "stats_share"; }
    void Dispose() override;
};
