/*
 * Filters the recorded calls by name, returning copies; a call without a "call" key matches only
 * an empty name.
 */
#include "device/CallRecorder.h"

namespace device {

std::vector<nlohmann::json> CallRecorder::Named(std::string_view name) const {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& call : calls_)
        if (call.value("call", std::string()) == name)
            found.push_back(call);
    return found;
}

}  // namespace device
