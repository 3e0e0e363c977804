/*
 * Describes a tournament on top of BaseData and, once one has been read, passes its topic to
 * TopicsManager, so reading has an effect outside the record.
 */
#include "data/TournamentData.h"

#include "data/JsonRecord.h"
#include "game/TopicsManager.h"

const JsonSchema<TournamentData>& TournamentData::Schema() {
    static const JsonSchema<TournamentData> schema =
        JsonSchema<TournamentData>()
            .Inherit<BaseData>()
            .Member("max_games", &TournamentData::max_games)
            .Member("played_games", &TournamentData::played_games)
            .Member("starts_at", &TournamentData::starts_at)
            .Member("ends_at", &TournamentData::ends_at)
            .Member("topic", &TournamentData::topic)
            .AfterRead([](TournamentData& tournament, JsonNode, JsonReadContext&) {
                // A tournament read without a topic leaves the pointer null, and nothing is
                // registered.
                if (tournament.topic)
                    TopicsManager::RegisterTopicData(tournament.topic);
            });
    return schema;
}

Json TournamentData::ToJson() const {
    return JsonRecord::ToJson(*this);
}
