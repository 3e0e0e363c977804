#include "data/FullShopData.h"

#include "engine/Debug.h"

namespace {

// Combos are sold for coins, so their group carries the coins tag while it
// is filed under combos. A group the answer lacks is left out of the
// collection (the shop then shows no tab for it).
void FileGroups(FullShopData& shop, JsonNode, JsonReadContext&) {
    auto file = [&shop](const std::shared_ptr<ShopGroupData>& group, IAPType tag, IAPType key,
                        const char* name) {
        if (!group) {
            engine::Debug::LogWarning(std::string("The shop catalogue has no group ") + name);
            return;
        }
        group->Group = tag;
        shop.Collection[key] = group;
    };
    file(shop.combos, IAPType::coins, IAPType::combos, "combos");
    file(shop.fifty_fifties, IAPType::fifty_fifties, IAPType::fifty_fifties, "fifty_fifties");
    file(shop.time_extensions, IAPType::time_extensions, IAPType::time_extensions,
         "time_extensions");
    file(shop.coins, IAPType::coins, IAPType::coins, "coins");
    file(shop.ad_removal, IAPType::ad_removal, IAPType::ad_removal, "ad_removal");
    file(shop.store_front, IAPType::bundles, IAPType::bundles, "store_front");
}

}  // namespace

const JsonSchema<FullShopData>& FullShopData::Schema() {
    static const JsonSchema<FullShopData> schema =
        JsonSchema<FullShopData>()
            .Member("combos", &FullShopData::combos)
            .Member("fifty_fifties", &FullShopData::fifty_fifties)
            .Member("time_extensions", &FullShopData::time_extensions)
            .Member("coins", &FullShopData::coins)
            .Member("ad_removal", &FullShopData::ad_removal)
            .Member("store_front", &FullShopData::store_front)
            .AfterRead(&FileGroups);
    return schema;
}
