#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/CurrencyMap.h"
#include "data/Page.h"
#include "data/TournamentUserData.h"

// A page of a tournament's leaderboard with the player's rank and expected prize.
class TournamentLeaderboardPage : public Page, public IMergable<TournamentLeaderboardPage> {
public:
    std::vector<std::shared_ptr<TournamentUserData>> items;
    std::int32_t player_rank = 0;
    std::int32_t player_league_points = 0;
    std::optional<CurrencyMap> player_expected_prize;

    // Appends the next page's items and takes its number.
    void Merge(const TournamentLeaderboardPage& next) override;
    static const JsonSchema<TournamentLeaderboardPage>& Schema();
};
