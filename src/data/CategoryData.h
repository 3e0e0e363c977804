#pragma once

#include "data/BaseQuizGroupData.h"

// A category of topics.
class CategoryData : public BaseQuizGroupData {
public:
    // Client state; read only when a key of that name is present.
    bool IsRequesting = false;
    double LastScrollValue = 0;

    Json ToJson() const override;
    static const JsonSchema<CategoryData>& Schema();
};
