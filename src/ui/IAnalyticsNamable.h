#pragma once

#include <string>

// An object that is reported in analytics events under a name of its own.
class IAnalyticsNamable {
public:
    virtual ~IAnalyticsNamable() = default;
    virtual std::string GetAnalyticsName() = 0;
};
