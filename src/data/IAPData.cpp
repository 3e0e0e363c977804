/*
 * Maps a store item to and from JSON and looks up how much of a spendable good it gives. The
 * group, the localized texts and price, and the ownership mark are not in the schema, so reading
 * an item leaves them alone.
 */
#include "data/IAPData.h"

#include "data/JsonRecord.h"

const JsonSchema<IAPData>& IAPData::Schema() {
    static const JsonSchema<IAPData> schema =
        JsonSchema<IAPData>()
            .Inherit<BaseData>()
            .Member("product_id", &IAPData::product_id)
            .Member("title", &IAPData::title)
            .Member("fifty_fifties", &IAPData::fifty_fifties)
            .Member("time_extensions", &IAPData::time_extensions)
            .Member("coins", &IAPData::coins)
            .Member("consumable", &IAPData::consumable)
            .Member("best_value", &IAPData::best_value)
            .Member("popular", &IAPData::popular)
            .Member("ad_free", &IAPData::ad_free)
            .Member("price_coins", &IAPData::price_coins)
            .Member("savings_percentage", &IAPData::savings_percentage)
            .Member("characters", &IAPData::characters);
    return schema;
}

Json IAPData::ToJson() const {
    return JsonRecord::ToJson(*this);
}

// A pack without the good gives 0, not none: with coins at 0, asking for coins returns 0, while
// asking for bundles returns nullopt.
std::optional<std::int32_t> IAPData::AmountOf(IAPType type) const {
    switch (type) {
        case IAPType::fifty_fifties:
            return fifty_fifties;
        case IAPType::time_extensions:
            return time_extensions;
        case IAPType::coins:
            return coins;
        default:
            return std::nullopt;
    }
}
