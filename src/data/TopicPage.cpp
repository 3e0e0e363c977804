/*
 * Adds the "items" list to the paging members described by Page.
 */
#include "data/TopicPage.h"

const JsonSchema<TopicPage>& TopicPage::Schema() {
    static const JsonSchema<TopicPage> schema =
        JsonSchema<TopicPage>().Inherit<Page>().Member("items", &TopicPage::items);
    return schema;
}
