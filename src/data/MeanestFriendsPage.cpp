/*
 * Lists the JSON members of this page: the inherited paging numbers plus the entries under
 * "items".
 */
#include "data/MeanestFriendsPage.h"

const JsonSchema<MeanestFriendsPage>& MeanestFriendsPage::Schema() {
    static const JsonSchema<MeanestFriendsPage> schema =
        JsonSchema<MeanestFriendsPage>().Inherit<Page>().Member("items",
                                                                &MeanestFriendsPage::items);
    return schema;
}
