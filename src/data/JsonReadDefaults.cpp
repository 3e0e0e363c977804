/*
 * Passes member failures of default-mode reads to the installed handler, or to the log when there
 * is none.
 */
#include "data/JsonReadDefaults.h"

#include "engine/Debug.h"
#include "engine/StaticState.h"

namespace {
JsonReadDefaults::ErrorHandler installedHandler;
engine::StaticReset resetHandler{[] { installedHandler = nullptr; }};
}  // namespace

void JsonReadDefaults::SetErrorHandler(ErrorHandler handler) {
    installedHandler = std::move(handler);
}

// An installed handler must set handled itself; if it does not, JsonReadContext::MemberFailed
// aborts the read.
void JsonReadDefaults::ReportMemberError(JsonMemberError& error) {
    if (installedHandler) {
        installedHandler(error);
    } else {
        LogDeserializationError(error);
    }
}

std::string JsonReadDefaults::DeserializationErrorText(const JsonMemberError& error) {
    return "Error on object deserialization.\nError: " + error.error + "\nMember: <" +
           error.member + ">\nPath: <" + error.path + ">\nOriginal object: <" +
           error.originalObject + ">";
}

void JsonReadDefaults::LogDeserializationError(JsonMemberError& error) {
    // Without this mark, a failed member would end the whole read instead of being skipped.
    error.handled = true;
    engine::Debug::Log(DeserializationErrorText(error));
}
