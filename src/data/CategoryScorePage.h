#pragma once

#include <cstdint>

#include "data/CategoryPage.h"

// The categories played against one opponent, with both scores.
class CategoryScorePage : public CategoryPage {
public:
    std::int32_t score_me = 0;
    std::int32_t score_opponent = 0;

    static const JsonSchema<CategoryScorePage>& Schema();
};
