#pragma once

#include <cstdint>
#include <string>

#include "data/BaseUserData.h"

// A bot opponent. Bots keep their built-in avatars: disposing does nothing.
class BotData : public BaseUserData {
public:
    std::int32_t coin_reward = 0;
    std::string difficulty;
    // "user_id": the bot's user id, copied to id after reading.
    std::string user_id;

    void SetImageData(const std::string& url) { profile_picture = url; }
    void Dispose() override {}
    Json ToJson() const override;

    static const JsonSchema<BotData>& Schema();
};
