/*
 * Maps a leaderboard row to JSON on top of the base user's members, and gives the row its id once
 * reading is done.
 */
#include "data/LeaderboardUserData.h"

#include "data/JsonRecord.h"

const JsonSchema<LeaderboardUserData>& LeaderboardUserData::Schema() {
    static const JsonSchema<LeaderboardUserData> schema =
        JsonSchema<LeaderboardUserData>()
            .Inherit<BaseUserData>()
            .Member("user_id", &LeaderboardUserData::user_id)
            .Member("league_points", &LeaderboardUserData::league_points)
            .Member("rank", &LeaderboardUserData::rank)
            .AfterRead([](LeaderboardUserData& row, JsonNode, JsonReadContext&) {
                // Runs after the members are read, so user_id is filled by now and replaces
                // whatever id held.
                row.id = row.user_id;
            });
    return schema;
}

Json LeaderboardUserData::ToJson() const {
    return JsonRecord::ToJson(*this);
}
