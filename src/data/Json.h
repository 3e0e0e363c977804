#pragma once

#include <string>

#include "json/JsonTree.h"

// How a record reader treats nulls and failing members.
enum class JsonReadMode {
    // The app's reading defaults: a null leaves the member as it was, a member
    // that fails to read goes to the error handler and reading goes on.
    Defaults,
    // A null is read as null (a failure for numbers, flags and enums) and the
    // first member that fails to read fails the whole read.
    Strict,
};

// Thrown past every member-level handler: a strict read that failed, or a
// default read whose error handler did not handle the failure.
class JsonReadAborted : public JsonReadError {
public:
    using JsonReadError::JsonReadError;
};

// What the error handler is told about a member that failed to read.
struct JsonMemberError {
    std::string error;           // why the value could not be read
    std::string member;          // the member (JSON key) being read
    std::string path;            // the JSON path of the value
    std::string originalObject;  // the record being filled, as it describes itself
    bool handled = false;        // set by the handler so that reading goes on
};
