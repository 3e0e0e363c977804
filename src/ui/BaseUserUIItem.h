#pragma once

#include <memory>

#include "data/BaseUserData.h"
#include "engine/Component.h"

// Base of every item that shows a user. So far only the bound record; the
// views come with the user-items work.
class BaseUserUIItem : public engine::Component {
public:
    // The bound user; null until the first SetData.
    std::shared_ptr<BaseUserData> Data;
};
