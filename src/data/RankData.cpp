/*
 * Lists the JSON members of a user's ranks: three numbers and the country; the schema is built
 * once, on the first call.
 */
#include "data/RankData.h"

const JsonSchema<RankData>& RankData::Schema() {
    static const JsonSchema<RankData> schema = JsonSchema<RankData>()
                                                   .Member("world", &RankData::world)
                                                   .Member("local", &RankData::local)
                                                   .Member("network", &RankData::network)
                                                   .Member("country", &RankData::country);
    return schema;
}
