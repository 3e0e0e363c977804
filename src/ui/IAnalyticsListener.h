#pragma once

#include <string>

#include "engine/Event.h"

// A popup that raises analytics events of its own, for its opener to send
// under the opener's analytics name.
class IAnalyticsListener {
public:
    virtual ~IAnalyticsListener() = default;
    virtual engine::Event<std::string>& GetAnalyticsEvent() = 0;
};
