#pragma once

#include <nlohmann/json.hpp>

namespace device {

// Where a stand-in service puts each call it receives, as one JSON object
// ({"call": name, ...arguments}): a file of JSON lines on the desktop, memory
// in tests.
class CallSink {
public:
    virtual ~CallSink() = default;
    virtual void Write(const nlohmann::json& call) = 0;
};

}  // namespace device
