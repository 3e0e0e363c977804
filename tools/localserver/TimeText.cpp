/*
 * Formats times as UTC text and works out when the current UTC day and week end.
 */
#include "localserver/TimeText.h"

#include <ctime>

namespace localserver {

std::string TimeText::Iso(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::chrono::system_clock::time_point TimeText::EndOfDay() {
    using namespace std::chrono;
    // Rounding down to whole days gives the last midnight in UTC, as system_clock counts from a
    // UTC midnight.
    const auto today = floor<days>(system_clock::now());
    return today + days(1);
}

std::chrono::system_clock::time_point TimeText::EndOfWeek() {
    using namespace std::chrono;
    const auto today = floor<days>(system_clock::now());
    const weekday day{sys_days(today)};
    // Days until the next Monday (a whole week on a Monday).
    const unsigned untilMonday = (8 - day.iso_encoding()) % 7;
    // ISO numbers Monday 1 to Sunday 7: Wednesday gives (8 - 3) % 7 = 5 days, Sunday 1, and Monday
    // 0, which becomes 7 so that the end always lies ahead.
    return today + days(untilMonday == 0 ? 7 : untilMonday);
}

}  // namespace localserver
