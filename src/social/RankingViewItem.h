#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/LeaderboardUserData.h"
#include "engine/Component.h"
#include "engine/Object.h"

class RankData;

namespace toolkit {
class Text;
}

// Three ranks of a user (world, local, friends), each written into its
// label's designed format through Helper::FormatRating; a tap on one asks
// for that leaderboard.
class RankingViewItem : public engine::Component {
public:
    using LeaderboardType = LeaderboardUserData::LeaderboardType;
    using LeaderboardSelectedDelegate = std::function<void(LeaderboardType)>;

    void SetData(const std::shared_ptr<RankData>& data);
    void Show();
    void Hide();
    void Dispose();
    // Captures the three label formats once.
    void Init();

    // Button actions.
    void ShowGlobalLeaderboard();
    void ShowLocalLeaderboard();
    void ShowNetworkLeaderboard();

    // Scene values.
    engine::Ref<toolkit::Text> _worldRankLabel;
    engine::Ref<toolkit::Text> _localRankLabel;
    engine::Ref<toolkit::Text> _networkRankLabel;

    LeaderboardSelectedDelegate LeaderboardSelected;

private:
    void Select(LeaderboardType type) const;
    void CaptureTemplates();

    std::string _initialWorldRankText;
    std::string _initialLocalRankText;
    std::string _initialNetworkRankText;
    bool _isInitialized = false;
};
