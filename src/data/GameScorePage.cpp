/*
 * Adds the two scores to the JSON members of a games page; merging leaves both scores unchanged.
 */
#include "data/GameScorePage.h"

const JsonSchema<GameScorePage>& GameScorePage::Schema() {
    static const JsonSchema<GameScorePage> schema =
        JsonSchema<GameScorePage>()
            .Inherit<GamePage>()
            .Member("score_me", &GameScorePage::score_me)
            .Member("score_opponent", &GameScorePage::score_opponent);
    return schema;
}
