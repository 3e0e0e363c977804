#pragma once

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// A point in time as the server sends it: ISO 8601 text, read into UTC. A text
// without a zone is taken as UTC.
class DateTime {
public:
    using TimePoint = std::chrono::sys_time<std::chrono::milliseconds>;

    DateTime() = default;
    explicit DateTime(TimePoint utc) : utc_(utc) {}

    static std::optional<DateTime> ParseIso8601(std::string_view text);
    // "2024-05-01T12:30:00Z", with milliseconds only when there are any.
    std::string ToIso8601() const;

    TimePoint utc() const { return utc_; }
    // The same moment in the device's local time zone.
    std::tm ToLocalTime() const;

    bool operator==(const DateTime&) const = default;
    auto operator<=>(const DateTime&) const = default;

private:
    TimePoint utc_{};
};
