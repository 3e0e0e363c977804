/*
 * Adds a title and two timestamps to the base record; the timestamps stay text and are not parsed
 * here.
 */
#pragma once

#include <string>

#include "data/BaseData.h"

// Base of topics and categories.
class BaseQuizGroupData : public BaseData {
public:
    std::string title;
    std::string created_at;
    std::string updated_at;

    Json ToJson() const override;
    static const JsonSchema<BaseQuizGroupData>& Schema();
};
