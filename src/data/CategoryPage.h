#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/CategoryData.h"
#include "data/Page.h"

// A page of topic categories.
class CategoryPage : public Page {
public:
    // Shared pointers, so a category can outlive the page it came with.
    std::vector<std::shared_ptr<CategoryData>> items;

    static const JsonSchema<CategoryPage>& Schema();
};
