#include "engine/Debug.h"

#include <cstdio>

#include "engine/Object.h"
#include "engine/StaticState.h"

namespace engine {

Event<const std::string&, const std::string&, LogType> Debug::LogMessageReceived;

namespace {
bool logEnabled = true;
bool consoleOutput = true;
bool raising = false;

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
    if (consoleOutput) {
        if (context != nullptr)
            std::fprintf(stderr, "[%s] %s (%s)\n", ToString(type), text.c_str(),
                         context->name().c_str());
        else
            std::fprintf(stderr, "[%s] %s\n", ToString(type), text.c_str());
    }
    if (raising) return;
    struct Guard {
        Guard() { raising = true; }
        ~Guard() { raising = false; }
    } guard;
    LogMessageReceived.Invoke(text, std::string(), type);
}

void Debug::SetLogEnabled(bool enabled) { logEnabled = enabled; }
bool Debug::IsLogEnabled() { return logEnabled; }
void Debug::SetConsoleOutput(bool enabled) { consoleOutput = enabled; }

}  // namespace engine
