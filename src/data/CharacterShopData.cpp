/*
 * Maps a character on sale and prints it as indented JSON for reading by people.
 */
#include "data/CharacterShopData.h"

#include "data/JsonRecord.h"

const JsonSchema<CharacterShopData>& CharacterShopData::Schema() {
    static const JsonSchema<CharacterShopData> schema =
        JsonSchema<CharacterShopData>()
            .Member("id", &CharacterShopData::id)
            .Member("name", &CharacterShopData::name)
            .Member("description", &CharacterShopData::description)
            .Member("slug", &CharacterShopData::slug)
            .Member("price_coins", &CharacterShopData::price_coins);
    return schema;
}

// Hands the whole record to JsonRecord instead of listing the members by hand, as
// ChatData::ToString does.
std::string CharacterShopData::ToString() const {
    return JsonRecord::ToIndentedText(*this);
}
