/*
 * Describes a user's statistics page on top of Page, appends following pages to it and empties its
 * lists on disposal.
 */
#include "data/UserStatsPage.h"

const JsonSchema<UserStatsPage>& UserStatsPage::Schema() {
    static const JsonSchema<UserStatsPage> schema =
        JsonSchema<UserStatsPage>()
            .Inherit<Page>()
            .Member("items", &UserStatsPage::items)
            .Member("league_rankings", &UserStatsPage::league_rankings)
            .Member("topic_correctness_top_3", &UserStatsPage::topic_correctness_top_3);
    return schema;
}

void UserStatsPage::Merge(const UserStatsPage& next) {
    // League ranks and the best three topics are not taken from the next page.
    items.insert(items.end(), next.items.begin(), next.items.end());
    page = next.page;
}

void UserStatsPage::Dispose() {
    // Drops this page's shares; entries held elsewhere live on.
    items.clear();
    league_rankings.reset();
    topic_correctness_top_3.clear();
}
