#pragma once

#include <cstdint>
#include <memory>

#include "data/GameData.h"
#include "data/TopicData.h"

// One game in the history with an opponent, scored from the player's side.
struct GameStruct {
    std::int32_t PlayerScore = 0;
    std::int32_t OpponentScore = 0;
    std::shared_ptr<TopicData> Topic;
    std::shared_ptr<GameData> Game;
    std::int32_t Index = 0;

    GameStruct() = default;
    GameStruct(std::shared_ptr<TopicData> topic, std::shared_ptr<GameData> game,
               std::int32_t index);

    bool IsIndexEven() const { return Index % 2 == 0; }
};
