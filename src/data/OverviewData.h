#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/JsonSchema.h"

// The games overview: the first games of each of the five status groups.
class OverviewData {
public:
    class OverviewGroup {
    public:
        std::int32_t total_items = 0;
        // The query with which the games list fetches the whole group.
        std::string query;
        std::vector<std::shared_ptr<GameData>> items;
        // Set after reading.
        GameStatus Status = GameStatus::Undefined;

        // The status's name in lower case ("userturn").
        const std::string& StatusToAnalyticsName();
        void Dispose() { items.clear(); }

        static const JsonSchema<OverviewGroup>& Schema();

    private:
        std::optional<std::string> analyticsName_;
    };

    std::shared_ptr<OverviewGroup> users_turn;
    std::shared_ptr<OverviewGroup> awaiting_match;
    std::shared_ptr<OverviewGroup> pending_match;
    std::shared_ptr<OverviewGroup> opponents_turn;
    std::shared_ptr<OverviewGroup> history;

    // None for Undefined.
    std::shared_ptr<OverviewGroup> GetGroupByStatus(GameStatus status) const;
    // The same game object is among a group's items.
    bool HasGameInGroup(const std::shared_ptr<GameData>& game) const;
    void Dispose();

    static const JsonSchema<OverviewData>& Schema();
};
