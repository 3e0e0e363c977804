/*
 * Lists the JSON members of a friend entry: the rank number and the nested user record.
 */
#include "data/MeanestFriendData.h"

const JsonSchema<MeanestFriendData>& MeanestFriendData::Schema() {
    static const JsonSchema<MeanestFriendData> schema =
        JsonSchema<MeanestFriendData>()
            .Member("world", &MeanestFriendData::world)
            .Member("user", &MeanestFriendData::user);
    return schema;
}
