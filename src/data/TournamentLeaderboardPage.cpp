/*
 * Describes a leaderboard page, with the expected prize going through TournamentPriceConverter,
 * and joins a following page onto it.
 */
#include "data/TournamentLeaderboardPage.h"

#include "data/TournamentPriceConverter.h"

const JsonSchema<TournamentLeaderboardPage>& TournamentLeaderboardPage::Schema() {
    static const JsonSchema<TournamentLeaderboardPage> schema =
        JsonSchema<TournamentLeaderboardPage>()
            .Inherit<Page>()
            .Member("items", &TournamentLeaderboardPage::items)
            .Member("player_rank", &TournamentLeaderboardPage::player_rank)
            .Member("player_league_points", &TournamentLeaderboardPage::player_league_points)
            .Member<TournamentPriceConverter>("player_expected_prize",
                                              &TournamentLeaderboardPage::player_expected_prize);
    return schema;
}

void TournamentLeaderboardPage::Merge(const TournamentLeaderboardPage& next) {
    // The rows are shared pointers, so both pages then refer to the same objects. The player's
    // rank, points and expected prize stay as this page had them.
    items.insert(items.end(), next.items.begin(), next.items.end());
    page = next.page;
}
