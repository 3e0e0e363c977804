/*
 * Binds the four counters to their JSON keys in one schema, built on the first call and shared
 * afterwards.
 */
#include "data/ScoreData.h"

const JsonSchema<ScoreData>& ScoreData::Schema() {
    static const JsonSchema<ScoreData> schema =
        JsonSchema<ScoreData>()
            .Member("games_finished", &ScoreData::games_finished)
            .Member("wins", &ScoreData::wins)
            .Member("losses", &ScoreData::losses)
            .Member("ties", &ScoreData::ties);
    return schema;
}
