/*
 * Maps the group's two lists to JSON; Group has no entry, so reading through this schema leaves it
 * alone.
 */
#include "data/ShopGroupData.h"

const JsonSchema<ShopGroupData>& ShopGroupData::Schema() {
    static const JsonSchema<ShopGroupData> schema = JsonSchema<ShopGroupData>()
                                                        .Member("iaps", &ShopGroupData::iaps)
                                                        .Member("coins", &ShopGroupData::coins);
    return schema;
}
