/*
 * Adds the key "Title", capitalised in the JSON too, to what BaseData already describes, and
 * writes the record through JsonRecord.
 */
#include "data/ScreenHeaderData.h"

#include "data/JsonRecord.h"

const JsonSchema<ScreenHeaderData>& ScreenHeaderData::Schema() {
    static const JsonSchema<ScreenHeaderData> schema =
        JsonSchema<ScreenHeaderData>().Inherit<BaseData>().Member("Title",
                                                                  &ScreenHeaderData::Title);
    return schema;
}

Json ScreenHeaderData::ToJson() const {
    return JsonRecord::ToJson(*this);
}
