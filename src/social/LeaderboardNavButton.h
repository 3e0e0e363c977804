#pragma once

#include "data/LeaderboardUserData.h"
#include "ui/BaseNavButton.h"

// A tab of the topic leaderboard: the board it stands for, and a tab that
// grows while it is selected.
class LeaderboardNavButton : public BaseNavButton {
public:
    static constexpr float kSelectedScale = 1.35f;
    static constexpr float kScaleSeconds = 0.3f;

    LeaderboardUserData::LeaderboardType LeaderboardType() const { return _leaderboardType; }
    void UpdateView(bool instantAction, bool triggerEvent) override;

    // Scene values.
    LeaderboardUserData::LeaderboardType _leaderboardType =
        LeaderboardUserData::LeaderboardType::Global;
};
