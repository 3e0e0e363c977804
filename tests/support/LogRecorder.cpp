/*
 * Binds a handler to the engine's log event for exactly the recorder's lifetime and answers
 * questions from the kept lines.
 */
#include "support/LogRecorder.h"

#include <algorithm>

namespace testsupport {

using Handler = engine::Delegate<const std::string&, const std::string&, engine::LogType>;

LogRecorder::LogRecorder() { engine::Debug::LogMessageReceived += Handler::Bind(this, &LogRecorder::OnLog); }
// Binding the same object and method again is what identifies the handler to remove; left
// subscribed, it would be called on a destroyed recorder.
LogRecorder::~LogRecorder() { engine::Debug::LogMessageReceived -= Handler::Bind(this, &LogRecorder::OnLog); }

void LogRecorder::OnLog(const std::string& text, const std::string&, engine::LogType type) {
    lines_.push_back({text, type});
}

bool LogRecorder::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: "a a" adds one for "a", and an empty fragment matches every line.
int LogRecorder::Count(const std::string& fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

int LogRecorder::CountOfType(engine::LogType type) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.type == type; }));
}

}  // namespace testsupport
