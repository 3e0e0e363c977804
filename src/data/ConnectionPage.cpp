/*
 * Adds the items list to the keys inherited from Page, so one schema covers both.
 */
#include "data/ConnectionPage.h"

const JsonSchema<ConnectionPage>& ConnectionPage::Schema() {
    static const JsonSchema<ConnectionPage> schema =
        JsonSchema<ConnectionPage>().Inherit<Page>().Member("items", &ConnectionPage::items);
    return schema;
}
