/*
 * Adds two client state members to the quiz group schema, under their C++ names.
 */
#include "data/CategoryData.h"

#include "data/JsonRecord.h"

const JsonSchema<CategoryData>& CategoryData::Schema() {
    static const JsonSchema<CategoryData> schema =
        JsonSchema<CategoryData>()
            .Inherit<BaseQuizGroupData>()
            .Member("IsRequesting", &CategoryData::IsRequesting)
            .Member("LastScrollValue", &CategoryData::LastScrollValue);
    return schema;
}

// Overridden again so that the record is passed as a CategoryData.
Json CategoryData::ToJson() const {
    return JsonRecord::ToJson(*this);
}
