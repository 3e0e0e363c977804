#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/LeaderboardUserData.h"
#include "data/Page.h"

// A page of a leaderboard with the player's own rank.
class LeaderboardPage : public Page, public IMergable<LeaderboardPage> {
public:
    std::vector<std::shared_ptr<LeaderboardUserData>> items;
    std::int32_t player_rank = 0;
    std::int32_t player_league_points = 0;

    // Appends the next page's items and takes its number.
    void Merge(const LeaderboardPage& next) override;
    static const JsonSchema<LeaderboardPage>& Schema();
};
