/*
 * Keeps log messages in arrival order with their type, dropping the stack text, until cleared or
 * destroyed.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/Debug.h"

namespace testsupport {

// Records every engine log line while it lives.
class LogRecorder {
public:
    struct Line {
        std::string text;
        engine::LogType type;
    };

    LogRecorder();
    ~LogRecorder();
    // The subscription is tied to this object's address, so a copy would hold old lines but never
    // receive new ones.
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    // A reference to the live list: a later log line or Clear() can invalidate iterators into it.
    const std::vector<Line>& lines() const { return lines_; }
    bool Contains(const std::string& fragment) const;
    int Count(const std::string& fragment) const;
    int CountOfType(engine::LogType type) const;
    void Clear() { lines_.clear(); }

private:
    void OnLog(const std::string& text, const std::string& stack, engine::LogType type);
    std::vector<Line> lines_;
};

}  // namespace testsupport
