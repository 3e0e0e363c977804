#pragma once

#include <optional>
#include <string>

#include "data/JsonSchema.h"

// An answer option of a question; `incorrect` is set on options a fifty-fifty removed.
class OptionData {
public:
    std::string id;
    std::string option;
    std::optional<bool> incorrect;

    static const JsonSchema<OptionData>& Schema();
};
