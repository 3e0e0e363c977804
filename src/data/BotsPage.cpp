/*
 * Maps the list of bots on top of the members inherited from Page.
 */
#include "data/BotsPage.h"

const JsonSchema<BotsPage>& BotsPage::Schema() {
    static const JsonSchema<BotsPage> schema =
        JsonSchema<BotsPage>().Inherit<Page>().Member("items", &BotsPage::items);
    return schema;
}
