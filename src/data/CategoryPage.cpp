/*
 * Maps the list of categories on top of the Page members.
 */
#include "data/CategoryPage.h"

const JsonSchema<CategoryPage>& CategoryPage::Schema() {
    static const JsonSchema<CategoryPage> schema =
        JsonSchema<CategoryPage>().Inherit<Page>().Member("items", &CategoryPage::items);
    return schema;
}
