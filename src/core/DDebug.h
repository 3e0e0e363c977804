#pragma once

#include <exception>
#include <source_location>
#include <string>

namespace engine {
class Object;
}

// Log shortcuts that write straight to the remote log (never to the engine
// log). The context object is accepted for symmetry with the engine's log and
// ignored.
class DDebug {
public:
    static void Log(const std::string& message, const engine::Object* context = nullptr);
    static void LogWarning(const std::string& message, const engine::Object* context = nullptr);
    static void LogError(const std::string& message, const engine::Object* context = nullptr);
    // "Exception.\nTarget: <method>\nMsg: <message>" at Error. C++ exceptions do
    // not record where they were thrown, so the target is the method that
    // reports it unless the caller names one.
    static void LogException(const std::exception& exception,
                             std::source_location where = std::source_location::current());
    static void LogException(const std::exception& exception, const std::string& target);
};
