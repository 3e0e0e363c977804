/*
 * Maps the list of conversations on top of the Page members, for reading one page at a time.
 */
#include "data/ChatConversationPage.h"

const JsonSchema<ChatConversationPage>& ChatConversationPage::Schema() {
    static const JsonSchema<ChatConversationPage> schema =
        JsonSchema<ChatConversationPage>().Inherit<Page>().Member("items",
                                                                  &ChatConversationPage::items);
    return schema;
}
