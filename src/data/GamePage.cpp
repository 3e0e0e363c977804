/*
 * Reads a page of games; merging advances the page number, and disposing drops the games without
 * disposing them.
 */
#include "data/GamePage.h"

const JsonSchema<GamePage>& GamePage::Schema() {
    static const JsonSchema<GamePage> schema =
        JsonSchema<GamePage>().Inherit<Page>().Member("items", &GamePage::items);
    return schema;
}

void GamePage::Merge(const GamePage& next) {
    page = next.page;
}

void GamePage::Dispose() {
    items.clear();
}
