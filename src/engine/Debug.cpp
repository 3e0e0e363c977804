/*
 * Sends every log call through Write, which passes the message to stderr, then to the log file if
 * one is open, and last to the listeners of LogMessageReceived. Switching logging off stops all
 * three, while the console settings affect stderr alone. The reset at the bottom of the local
 * state drops listeners and switches logging back on, but leaves the console settings and the open
 * file as they are.
 */
#include "engine/Debug.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "engine/Object.h"
#include "engine/StaticState.h"

namespace engine {

Event<const std::string&, const std::string&, LogType> Debug::LogMessageReceived;

namespace {
bool logEnabled = true;
bool consoleOutput = true;
Debug::ConsoleLevel consoleLevel = Debug::ConsoleLevel::Everything;
// True while listeners are being called, see Write.
bool raising = false;
// The log file outlives worlds: the client opens it once, before its first.
std::FILE* logFile = nullptr;
// Guards the file pointer and the writing, so that SetLogFile cannot close the file in the middle
// of a line.
std::mutex logFileMutex;

bool IsWarningOrError(LogType type) { return type != LogType::Log; }

void WriteToLogFile(LogType type, const std::string& line) {
    std::lock_guard lock(logFileMutex);
    if (logFile == nullptr)
        return;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder leaves the part below one second: 1700000000007 ms gives 7, printed as "007".
    const long millis = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    std::fprintf(logFile, "%s.%03ldZ [%s] %s\n", stamp, millis, ToString(type), line.c_str());
    // Flushed after each line, so that lines already written are not lost in the stdio buffer if
    // the process dies.
    std::fflush(logFile);
}

StaticReset reset{[] {
    logEnabled = true;
    raising = false;
    Debug::LogMessageReceived.Clear();
}};
}  // namespace

const char* ToString(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    // Reached only by a value that is none of the enumerators.
    return "Log";
}

void Debug::Log(std::string_view m, const Object* c) { Write(LogType::Log, m, c); }
void Debug::LogWarning(std::string_view m, const Object* c) { Write(LogType::Warning, m, c); }
void Debug::LogError(std::string_view m, const Object* c) { Write(LogType::Error, m, c); }
void Debug::LogException(std::string_view m, const Object* c) { Write(LogType::Exception, m, c); }
void Debug::LogAssertion(std::string_view m, const Object* c) { Write(LogType::Assert, m, c); }

void Debug::Write(LogType type, std::string_view message, const Object* context) {
    if (!logEnabled) return;
    std::string text(message);
    // The object's name goes to the console and the file; listeners get the bare message.
    const std::string line = context != nullptr ? text + " (" + context->name() + ")" : text;
    if (consoleOutput &&
        (consoleLevel == ConsoleLevel::Everything || IsWarningOrError(type)))
        std::fprintf(stderr, "[%s] %s\n", ToString(type), line.c_str());
    WriteToLogFile(type, line);
    // A listener that logs gets its line printed and filed, but not raised again. Without this it
    // would call itself without end.
    if (raising) return;
    struct Guard {
        Guard() { raising = true; }
        // A destructor clears the flag even when a listener throws; otherwise no later message
        // would reach the listeners.
        ~Guard() { raising = false; }
    } guard;
    LogMessageReceived.Invoke(text, std::string(), type);
}

void Debug::SetLogEnabled(bool enabled) { logEnabled = enabled; }
bool Debug::IsLogEnabled() { return logEnabled; }
void Debug::SetConsoleOutput(bool enabled) { consoleOutput = enabled; }
void Debug::SetConsoleLevel(ConsoleLevel level) { consoleLevel = level; }

bool Debug::SetLogFile(const std::string& path) {
    std::lock_guard lock(logFileMutex);
    // The old file is closed before the new one is tried, so a failed open leaves no log file at
    // all. An empty path just closes it and counts as success.
    if (logFile != nullptr) {
        std::fclose(logFile);
        logFile = nullptr;
    }
    if (path.empty())
        return true;
    // The file starts empty each time, and the close-on-exec flag keeps programs started from here
    // from inheriting it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // An older file keeps the mode it was made with; the log is the owner's.
    ::fchmod(fd, 0600);
    logFile = ::fdopen(fd, "w");
    // On success the stream owns the descriptor and fclose releases it. On failure it is still
    // ours to close.
    if (logFile == nullptr) {
        ::close(fd);
        return false;
    }
    return true;
}

}  // namespace engine
