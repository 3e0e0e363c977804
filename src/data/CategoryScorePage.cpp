/*
 * Adds both scores to a category page; inheriting from CategoryPage brings in its items and,
 * through it, the Page members.
 */
#include "data/CategoryScorePage.h"

const JsonSchema<CategoryScorePage>& CategoryScorePage::Schema() {
    static const JsonSchema<CategoryScorePage> schema =
        JsonSchema<CategoryScorePage>()
            .Inherit<CategoryPage>()
            .Member("score_me", &CategoryScorePage::score_me)
            .Member("score_opponent", &CategoryScorePage::score_opponent);
    return schema;
}
