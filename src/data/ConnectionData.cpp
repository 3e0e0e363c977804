/*
 * Maps a connection's five fields to JSON keys of the same names; the table is built on the first
 * call and shared by later ones.
 */
#include "data/ConnectionData.h"

const JsonSchema<ConnectionData>& ConnectionData::Schema() {
    static const JsonSchema<ConnectionData> schema =
        JsonSchema<ConnectionData>()
            .Member("from", &ConnectionData::from)
            .Member("to", &ConnectionData::to)
            .Member("created_at", &ConnectionData::created_at)
            .Member("updated_at", &ConnectionData::updated_at)
            .Member("eligible", &ConnectionData::eligible);
    return schema;
}
