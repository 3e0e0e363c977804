#pragma once

#include <functional>
#include <string>

#include "data/Json.h"

// The app's JSON reading defaults: where a member that fails to read is
// reported. Until the app root installs its own handler, reports are logged
// by LogDeserializationError, which is also what the app root's handler calls.
class JsonReadDefaults {
public:
    using ErrorHandler = std::function<void(JsonMemberError&)>;

    // Installs the handler for reads in the default mode (none: back to the
    // built-in LogDeserializationError).
    static void SetErrorHandler(ErrorHandler handler);
    static void ReportMemberError(JsonMemberError& error);

    // "Error on object deserialization.\nError: ...\nMember: <...>\nPath: <...>
    // \nOriginal object: <...>"
    static std::string DeserializationErrorText(const JsonMemberError& error);
    // Writes that text to the engine log and marks the error handled, so that
    // reading goes on with the next member.
    static void LogDeserializationError(JsonMemberError& error);
};
