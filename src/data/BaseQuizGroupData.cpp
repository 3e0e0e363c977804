/*
 * Maps the title and both timestamps on top of the BaseData members.
 */
#include "data/BaseQuizGroupData.h"

#include "data/JsonRecord.h"

const JsonSchema<BaseQuizGroupData>& BaseQuizGroupData::Schema() {
    static const JsonSchema<BaseQuizGroupData> schema =
        JsonSchema<BaseQuizGroupData>()
            .Inherit<BaseData>()
            .Member("title", &BaseQuizGroupData::title)
            .Member("created_at", &BaseQuizGroupData::created_at)
            .Member("updated_at", &BaseQuizGroupData::updated_at);
    return schema;
}

// Here *this has the type BaseQuizGroupData, so a derived class with more members overrides this
// again.
Json BaseQuizGroupData::ToJson() const {
    return JsonRecord::ToJson(*this);
}
