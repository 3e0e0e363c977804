/*
 * Describes a leaderboard page to the JSON reader and joins pages of one list into a single
 * object.
 */
#include "data/LeaderboardPage.h"

const JsonSchema<LeaderboardPage>& LeaderboardPage::Schema() {
    static const JsonSchema<LeaderboardPage> schema =
        JsonSchema<LeaderboardPage>()
            .Inherit<Page>()
            .Member("items", &LeaderboardPage::items)
            .Member("player_rank", &LeaderboardPage::player_rank)
            .Member("player_league_points", &LeaderboardPage::player_league_points);
    return schema;
}

void LeaderboardPage::Merge(const LeaderboardPage& next) {
    items.insert(items.end(), next.items.begin(), next.items.end());
    // Only the page number moves on: pages, total_items and the player's own rank stay those of
    // the first page.
    page = next.page;
}
