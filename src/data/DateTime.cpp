/*
 * Converts between ISO 8601 text and a UTC time in milliseconds, and breaks that time down into
 * local fields. Parsing moves one position through the text from left to right: ReadNumber and
 * Expect advance it on a match and leave it alone on failure, and the parser gives nothing as soon
 * as a part does not fit. The date is required; the time may be left out, but a fraction or a zone
 * needs a time before it.
 */
#include "data/DateTime.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace {

// Reads exactly `digits` digits at pos.
bool ReadNumber(std::string_view text, std::size_t& pos, int digits, int& out) {
    if (pos + digits > text.size())
        return false;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data() + pos, text.data() + pos + digits, value);
    // from_chars stops at the first character that is no digit, so the end must be compared too:
    // "5:" is refused where two digits are due.
    if (ec != std::errc() || end != text.data() + pos + digits)
        return false;
    pos += digits;
    out = value;
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

}  // namespace

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
    using namespace std::chrono;
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadNumber(text, pos, 4, year) || !Expect(text, pos, '-') ||
        !ReadNumber(text, pos, 2, month) || !Expect(text, pos, '-') ||
        !ReadNumber(text, pos, 2, day))
        return std::nullopt;
    year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                        std::chrono::day{static_cast<unsigned>(day)}};
    // Catches days the month does not have: 2024-02-29 passes, 2023-02-29 does not.
    if (!date.ok())
        return std::nullopt;
    milliseconds fraction{0};
    int offsetMinutes = 0;
    if (pos < text.size()) {
        if (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' ')
            return std::nullopt;
        ++pos;
        if (!ReadNumber(text, pos, 2, hour) || !Expect(text, pos, ':') ||
            !ReadNumber(text, pos, 2, minute))
            return std::nullopt;
        // Seconds are optional, so 12:30 reads as 12:30:00.
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!ReadNumber(text, pos, 2, second))
                return std::nullopt;
        }
        if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
            ++pos;
            // The first digit counts hundreds of milliseconds: ".25" gives 200 + 50 = 250. After
            // three digits the scale is 0, so ".1239" is cut to 123 rather than rounded.
            int scale = 100;
            long long ms = 0;
            std::size_t start = pos;
            while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
                ms += (text[pos] - '0') * scale;
                scale /= 10;
                ++pos;
            }
            if (pos == start)
                return std::nullopt;
            fraction = milliseconds{ms};
        }
        if (pos < text.size()) {
            char zone = text[pos];
            if (zone == 'Z' || zone == 'z') {
                ++pos;
            } else if (zone == '+' || zone == '-') {
                ++pos;
                int zoneHours = 0, zoneMinutes = 0;
                if (!ReadNumber(text, pos, 2, zoneHours))
                    return std::nullopt;
                // The colon is optional: +05:30 and +0530 mean the same, and +05 alone is whole
                // hours.
                if (pos < text.size() && text[pos] == ':')
                    ++pos;
                if (pos < text.size() && !ReadNumber(text, pos, 2, zoneMinutes))
                    return std::nullopt;
                // The sign covers hours and minutes together: +05:30 gives 330 and -03:30 gives
                // -210.
                offsetMinutes = (zoneHours * 60 + zoneMinutes) * (zone == '-' ? -1 : 1);
            } else {
                return std::nullopt;
            }
        }
        // Second 60 is let through for leap seconds and carries over in the sum below: 23:59:60
        // becomes 00:00:00 of the next day.
        if (hour > 23 || minute > 59 || second > 60)
            return std::nullopt;
    }
    // Text left over after the last part fails the whole parse.
    if (pos != text.size())
        return std::nullopt;
    // The offset is how far local time runs ahead of UTC, so it is subtracted: 12:00+05:30 is
    // 06:30 UTC.
    TimePoint utc = sys_days{date} + hours{hour} + minutes{minute} + seconds{second} + fraction -
                    minutes{offsetMinutes};
    return DateTime(utc);
}

std::string DateTime::ToIso8601() const {
    using namespace std::chrono;
    // floor goes to the earlier day even before 1970, which keeps the time of day from being
    // negative: one millisecond before the epoch is 1969-12-31 at 23:59:59.999.
    sys_days days = floor<std::chrono::days>(utc_);
    year_month_day date{days};
    hh_mm_ss<milliseconds> time{utc_ - days};
    char buffer[40];
    int length = std::snprintf(
        buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
        static_cast<int>(time.seconds().count()));
    std::string text(buffer, static_cast<std::size_t>(length));
    if (time.subseconds().count() != 0) {
        // Padding to three digits keeps the value right: 50 ms must be .050, since .50 would read
        // back as 500.
        std::snprintf(buffer, sizeof buffer, ".%03d", static_cast<int>(time.subseconds().count()));
        text += buffer;
    }
    return text + "Z";
}

std::tm DateTime::ToLocalTime() const {
    std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::seconds>(utc_));
    std::tm local{};
    // localtime_r fills the caller's own struct, so calls do not share the static buffer that
    // localtime uses.
    localtime_r(&seconds, &local);
    return local;
}
