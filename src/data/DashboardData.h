/*
 * Gathers the home dashboard into one record and lets listeners hear of changes to it. The three
 * summaries are stored by value and start at zero or empty, while the score and the tournament are
 * shared pointers that start null.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/JsonSchema.h"
#include "data/ScoreData.h"
#include "data/TournamentData.h"
#include "engine/Event.h"

// The home dashboard.
class DashboardData {
public:
    struct GamesOverview {
        // Games waiting for the player.
        std::int32_t users_turn = 0;
        static const JsonSchema<GamesOverview>& Schema();
    };
    struct DailyChallengeShortData {
        std::int32_t wins = 0;
        std::string ends_at;  // ISO 8601
        static const JsonSchema<DailyChallengeShortData>& Schema();
    };
    struct MissionShortData {
        std::int32_t missions = 0;
        std::int32_t redeemed = 0;
        std::int32_t missions_left = 0;
        static const JsonSchema<MissionShortData>& Schema();
    };

    GamesOverview games_overview;
    std::shared_ptr<ScoreData> score;
    DailyChallengeShortData daily_challenge;
    MissionShortData missions;
    std::shared_ptr<TournamentData> tournament;

    // Listeners receive a raw pointer to this record. Assigning a field does not raise the event,
    // so call CallDataUpdate once the new values are in place.
    engine::Event<DashboardData*> OnDataUpdate;
    void CallDataUpdate() { OnDataUpdate.Invoke(this); }

    static const JsonSchema<DashboardData>& Schema();
};
