/*
 * Builds the JSON tables for the home dashboard and the three small records nested in it. The
 * dashboard's table names those records as members, and each record describes its own keys. Each
 * table is a local static, built on first use and then handed out by reference. OnDataUpdate has
 * no key, so the listeners are not part of the JSON.
 */
#include "data/DashboardData.h"

const JsonSchema<DashboardData::GamesOverview>& DashboardData::GamesOverview::Schema() {
    static const JsonSchema<GamesOverview> schema =
        JsonSchema<GamesOverview>().Member("users_turn", &GamesOverview::users_turn);
    return schema;
}

const JsonSchema<DashboardData::DailyChallengeShortData>&
DashboardData::DailyChallengeShortData::Schema() {
    static const JsonSchema<DailyChallengeShortData> schema =
        JsonSchema<DailyChallengeShortData>()
            .Member("wins", &DailyChallengeShortData::wins)
            .Member("ends_at", &DailyChallengeShortData::ends_at);
    return schema;
}

const JsonSchema<DashboardData::MissionShortData>& DashboardData::MissionShortData::Schema() {
    static const JsonSchema<MissionShortData> schema =
        JsonSchema<MissionShortData>()
            .Member("missions", &MissionShortData::missions)
            .Member("redeemed", &MissionShortData::redeemed)
            .Member("missions_left", &MissionShortData::missions_left);
    return schema;
}

// The key missions holds an object here; the count of the same name sits one level down, inside
// MissionShortData.
const JsonSchema<DashboardData>& DashboardData::Schema() {
    static const JsonSchema<DashboardData> schema =
        JsonSchema<DashboardData>()
            .Member("games_overview", &DashboardData::games_overview)
            .Member("score", &DashboardData::score)
            .Member("daily_challenge", &DashboardData::daily_challenge)
            .Member("missions", &DashboardData::missions)
            .Member("tournament", &DashboardData::tournament);
    return schema;
}
