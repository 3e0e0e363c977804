#pragma once

#include <string>

#include "engine/Event.h"

// A popup that raises analytics events of its own and hands them to its
// opener, which sends each under its own analytics name.
class IAnalyticsListener {
public:
    virtual ~IAnalyticsListener() = default;
    virtual engine::Event<std::string>& GetAnalyticsEvent() = 0;
};
