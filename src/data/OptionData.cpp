/*
 * Lists the JSON members of an answer option; "incorrect" is optional, so an option without a mark
 * differs from one marked false.
 */
#include "data/OptionData.h"

const JsonSchema<OptionData>& OptionData::Schema() {
    static const JsonSchema<OptionData> schema = JsonSchema<OptionData>()
                                                     .Member("id", &OptionData::id)
                                                     .Member("option", &OptionData::option)
                                                     .Member("incorrect", &OptionData::incorrect);
    return schema;
}
