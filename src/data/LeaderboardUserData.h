#pragma once

#include <cstdint>
#include <string>

#include "data/BaseUserData.h"

// A row of a leaderboard.
class LeaderboardUserData : public BaseUserData {
public:
    // Which board a list shows.
    enum class LeaderboardType { Global = 0, Local = 1, Network = 2 };

    // "user_id", copied to id after reading.
    std::string user_id;
    std::int32_t league_points = 0;
    std::int32_t rank = 0;

    Json ToJson() const override;
    static const JsonSchema<LeaderboardUserData>& Schema();
};

template <>
struct EnumNames<LeaderboardUserData::LeaderboardType> {
    using E = LeaderboardUserData::LeaderboardType;
    static constexpr bool kFlags = false;
    static constexpr std::pair<E, std::string_view> kEntries[] = {
        {E::Global, "Global"}, {E::Local, "Local"}, {E::Network, "Network"}};
};
