#pragma once

#include <optional>

#include "data/CurrencyMap.h"
#include "data/LeaderboardUserData.h"

// A row of a tournament's leaderboard, with the prize the rank pays.
class TournamentUserData : public LeaderboardUserData {
public:
    std::optional<CurrencyMap> prize;

    Json ToJson() const override;
    static const JsonSchema<TournamentUserData>& Schema();
};
