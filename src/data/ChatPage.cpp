/*
 * Maps the list of messages on top of the Page members.
 */
#include "data/ChatPage.h"

const JsonSchema<ChatPage>& ChatPage::Schema() {
    static const JsonSchema<ChatPage> schema =
        JsonSchema<ChatPage>().Inherit<Page>().Member("items", &ChatPage::items);
    return schema;
}
