#pragma once

#include <chrono>
#include <string>

namespace localserver {

// Dates as the API writes them: ISO 8601 in UTC with a "Z".
class TimeText {
public:
    static std::string Iso(std::chrono::system_clock::time_point when);
    static std::string Now() { return Iso(std::chrono::system_clock::now()); }
    // The end of the current UTC day and of the current week (Monday 00:00).
    static std::chrono::system_clock::time_point EndOfDay();
    static std::chrono::system_clock::time_point EndOfWeek();
};

}  // namespace localserver
