/*
 * Maps a price, fifty_fifties and time_extensions on top of the BaseData members.
 */
#include "data/CoinsData.h"

#include "data/JsonRecord.h"

const JsonSchema<CoinsData>& CoinsData::Schema() {
    static const JsonSchema<CoinsData> schema =
        JsonSchema<CoinsData>()
            .Inherit<BaseData>()
            .Member("price", &CoinsData::price)
            .Member("fifty_fifties", &CoinsData::fifty_fifties)
            .Member("time_extensions", &CoinsData::time_extensions);
    return schema;
}

// Overridden so that the record is passed as a CoinsData.
Json CoinsData::ToJson() const {
    return JsonRecord::ToJson(*this);
}
