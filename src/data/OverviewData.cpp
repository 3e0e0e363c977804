/*
 * Reads the games overview and finds groups and games in it. Each group arrives under its own
 * member name, and TagGroups then writes the matching status into it. That status feeds the
 * analytics name, while lookups by status go through the members themselves.
 */
#include "data/OverviewData.h"

#include <algorithm>
#include <cctype>

const JsonSchema<OverviewData::OverviewGroup>& OverviewData::OverviewGroup::Schema() {
    static const JsonSchema<OverviewGroup> schema =
        JsonSchema<OverviewGroup>()
            .Member("total_items", &OverviewGroup::total_items)
            .Member("query", &OverviewGroup::query)
            .Member("items", &OverviewGroup::items);
    return schema;
}

const std::string& OverviewData::OverviewGroup::StatusToAnalyticsName() {
    // Built on the first call and kept. A Status changed later does not change the name, so the
    // first call must come after the groups are tagged.
    if (!analyticsName_) {
        std::string name = EnumName(Status);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        analyticsName_ = std::move(name);
    }
    return *analyticsName_;
}

namespace {

void TagGroups(OverviewData& overview, JsonNode, JsonReadContext&) {
    auto tag = [](const std::shared_ptr<OverviewData::OverviewGroup>& group, GameStatus status) {
        // A group the answer left out is null and stays so.
        if (group)
            group->Status = status;
    };
    // The status is not among the members a group reads, so it has to follow from which member
    // holds the group.
    tag(overview.users_turn, GameStatus::UserTurn);
    tag(overview.opponents_turn, GameStatus::OpponentTurn);
    tag(overview.pending_match, GameStatus::PendingMatch);
    tag(overview.history, GameStatus::History);
    tag(overview.awaiting_match, GameStatus::AwaitingMatch);
}

}  // namespace

const JsonSchema<OverviewData>& OverviewData::Schema() {
    static const JsonSchema<OverviewData> schema =
        JsonSchema<OverviewData>()
            .Member("users_turn", &OverviewData::users_turn)
            .Member("awaiting_match", &OverviewData::awaiting_match)
            .Member("pending_match", &OverviewData::pending_match)
            .Member("opponents_turn", &OverviewData::opponents_turn)
            .Member("history", &OverviewData::history)
            .AfterRead(&TagGroups);
    return schema;
}

// Returns the shared group itself, so changes made through it show in the overview. The result is
// also null for a known status whose group is missing.
std::shared_ptr<OverviewData::OverviewGroup> OverviewData::GetGroupByStatus(
    GameStatus status) const {
    switch (status) {
        case GameStatus::UserTurn:
            return users_turn;
        case GameStatus::AwaitingMatch:
            return awaiting_match;
        case GameStatus::PendingMatch:
            return pending_match;
        case GameStatus::OpponentTurn:
            return opponents_turn;
        case GameStatus::History:
            return history;
        default:
            return nullptr;
    }
}

bool OverviewData::HasGameInGroup(const std::shared_ptr<GameData>& game) const {
    for (const auto& group : {users_turn, awaiting_match, opponents_turn, pending_match, history}) {
        if (group &&
            std::find(group->items.begin(), group->items.end(), game) != group->items.end())
            return true;
    }
    return false;
}

void OverviewData::Dispose() {
    for (const auto& group : {users_turn, awaiting_match, pending_match, opponents_turn, history}) {
        // Empties each group but keeps the group objects, their totals and queries; the games live
        // on wherever else they are held.
        if (group)
            group->Dispose();
    }
}
