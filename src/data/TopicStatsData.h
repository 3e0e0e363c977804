#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/RankData.h"

// A user's statistics in one topic.
class TopicStatsData {
public:
    std::string topic_id;
    std::string topic_title;
    std::string topic_image_square;
    std::int32_t questions_guessed = 0;
    std::int32_t correctness = 0;  // percent
    std::shared_ptr<RankData> topic_rankings;
    bool eligible = false;
    // Client state: the gauge has been animated once.
    bool WasShown = false;

    static const JsonSchema<TopicStatsData>& Schema();
};
