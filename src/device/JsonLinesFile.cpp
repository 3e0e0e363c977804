/*
 * Stamps a copy of each call with the UTC time, serialises it to one line and appends it, opening
 * and closing the file within the call. No handle is held in between, so a file that was moved
 * away is created again by the next write. failing_ carries the outcome from one call to the next.
 */
#include "device/JsonLinesFile.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/Debug.h"

namespace device {

namespace {
std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
    return text;
}
}  // namespace

JsonLinesFile::JsonLinesFile(std::string path) : path_(std::move(path)) {}

void JsonLinesFile::Write(const nlohmann::json& call) {
    nlohmann::json line = call;
    line["at"] = UtcNow();
    // Invalid UTF-8 in a text is written as U+FFFD rather than dropping the line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    // A folder that cannot be made shows up below, when the stream fails to open.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ignored);
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    out << text << '\n';
    // Without the flush, buffered bytes could fail in the destructor, after the check.
    out.flush();
    if (!out) {
        const bool firstFailure = !failing_;
        // Set before logging, so a Write reached from inside LogError counts as a repeated
        // failure.
        failing_ = true;
        if (firstFailure)
            engine::Debug::LogError("Cannot write to " + path_ + "; its calls are being lost");
        return;
    }
    failing_ = false;
}

}  // namespace device
