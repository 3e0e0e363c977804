/*
 * Forwards each message to the remote log at the level its method stands for, while both exception
 * overloads end in one combined error text.
 */
#include "core/DDebug.h"

#include "core/RemoteLog.h"

void DDebug::Log(const std::string& message, const engine::Object* /*context*/) {
    RemoteLog::Log(RemoteLog::LogLevel::Debug, "", message);
}

void DDebug::LogWarning(const std::string& message, const engine::Object* /*context*/) {
    RemoteLog::Log(RemoteLog::LogLevel::Warning, "", message);
}

void DDebug::LogError(const std::string& message, const engine::Object* /*context*/) {
    RemoteLog::Log(RemoteLog::LogLevel::Error, "", message);
}

// The default location is evaluated at the call site, so the function name is the caller's, not
// this method's.
void DDebug::LogException(const std::exception& exception, std::source_location where) {
    LogException(exception, where.function_name());
}

void DDebug::LogException(const std::exception& exception, const std::string& target) {
    RemoteLog::Log(
        RemoteLog::LogLevel::Error, "",
        "Exception." + std::string("\nTarget: ") + target + "\nMsg: " + exception.what());
}
