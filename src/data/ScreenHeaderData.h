#pragma once

#include <string>

#include "data/BaseData.h"

// The header row of a list screen.
class ScreenHeaderData : public BaseData {
public:
    std::string Title;

    Json ToJson() const override;
    static const JsonSchema<ScreenHeaderData>& Schema();
};
