#pragma once

#include <string>
#include <string_view>

#include "engine/Event.h"

namespace engine {

class Object;

// The engine's log levels, in the engine's own order.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* ToString(LogType type);

// The engine log. Every line goes to the console (when console output is on)
// and to LogMessageReceived, which forwarders such as the remote log and the
// analytics error reporter subscribe to.
class Debug {
public:
    static void Log(std::string_view message, const Object* context = nullptr);
    static void LogWarning(std::string_view message, const Object* context = nullptr);
    static void LogError(std::string_view message, const Object* context = nullptr);
    static void LogException(std::string_view message, const Object* context = nullptr);
    static void LogAssertion(std::string_view message, const Object* context = nullptr);
    static void Write(LogType type, std::string_view message, const Object* context = nullptr);

    // The engine's global log switch: while off, nothing is written or raised.
    static void SetLogEnabled(bool enabled);
    static bool IsLogEnabled();

    // Console output only (tests and benchmarks keep the event, drop the noise).
    static void SetConsoleOutput(bool enabled);
    // What reaches the console: every line, or warnings and errors only
    // (the client's console; its full log goes to a file).
    enum class ConsoleLevel { Everything, WarningsAndErrors };
    static void SetConsoleLevel(ConsoleLevel level);
    // Every line from now on is also written to this file (replaced, readable
    // by its owner only), with a UTC time stamp, a line at a time so that a
    // crash keeps what came before. False, and no file, when it cannot be
    // opened. An empty path closes the file.
    static bool SetLogFile(const std::string& path);

    // (message, stack trace, type). A line logged by a handler while the event
    // is being raised still reaches the console but is not raised again, so a
    // forwarder whose own output reaches the log cannot recurse.
    static Event<const std::string&, const std::string&, LogType> LogMessageReceived;
};

}  // namespace engine
