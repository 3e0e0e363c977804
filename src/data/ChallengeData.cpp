/*
 * Maps the questions list, the one member, with no base schema.
 */
#include "data/ChallengeData.h"

const JsonSchema<ChallengeData>& ChallengeData::Schema() {
    static const JsonSchema<ChallengeData> schema =
        JsonSchema<ChallengeData>().Member("questions", &ChallengeData::questions);
    return schema;
}
