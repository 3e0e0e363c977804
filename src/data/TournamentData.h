#pragma once

#include <cstdint>
#include <memory>

#include "data/BaseData.h"
#include "data/DateTime.h"
#include "data/TopicData.h"

// A tournament; its topic is filed with the topic catalogue when read.
class TournamentData : public BaseData {
public:
    std::int32_t max_games = 0;
    std::int32_t played_games = 0;
    DateTime starts_at;
    DateTime ends_at;
    std::shared_ptr<TopicData> topic;

    bool HasAvailable() const { return played_games < max_games; }

    Json ToJson() const override;
    static const JsonSchema<TournamentData>& Schema();
};
