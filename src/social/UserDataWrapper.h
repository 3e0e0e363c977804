#pragma once

#include <memory>

#include "data/BaseUserData.h"

// One entry of the single-select friends list: the user, whether it is the
// chosen one and its place in the list.
class UserDataWrapper {
public:
    std::shared_ptr<BaseUserData> Data;
    bool IsSelected = false;
    int Index = 0;
};
