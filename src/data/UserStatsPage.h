#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Page.h"
#include "data/RankData.h"
#include "data/TopicStatsData.h"

// A user's statistics per topic, with the league ranks and the best three topics.
class UserStatsPage : public Page, public IMergable<UserStatsPage> {
public:
    std::vector<std::shared_ptr<TopicStatsData>> items;
    std::shared_ptr<RankData> league_rankings;
    std::vector<std::shared_ptr<TopicStatsData>> topic_correctness_top_3;

    // Appends the next page's items and takes its number.
    void Merge(const UserStatsPage& next) override;
    void Dispose() override;
    static const JsonSchema<UserStatsPage>& Schema();
};
