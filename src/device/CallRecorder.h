#pragma once

#include <string_view>
#include <vector>

#include "device/CallSink.h"

namespace device {

// Keeps every call in memory, in order, so that tests read what was sent.
class CallRecorder : public CallSink {
public:
    void Write(const nlohmann::json& call) override { calls_.push_back(call); }

    const std::vector<nlohmann::json>& calls() const { return calls_; }
    // The calls of one kind ("design", "error", "log", ...), in order.
    std::vector<nlohmann::json> Named(std::string_view name) const;
    int Count(std::string_view name) const { return static_cast<int>(Named(name).size()); }
    void Clear() { calls_.clear(); }

private:
    std::vector<nlohmann::json> calls_;
};

}  // namespace device
