#pragma once

#include "device/AdvertisingId.h"

namespace device {

// A desktop has no advertising identifier: the answer is an empty identifier
// with tracking off and an error saying so, one frame later. Tests script
// another answer and read how often it was asked for.
class DesktopAdvertisingId : public AdvertisingId {
public:
    static constexpr const char* kNotAvailable =
        "Advertising identifier not available on this device";

    bool Request(Answer answer) override;

    void ScriptAnswer(std::string id, bool trackingEnabled, std::string error);
    int requestCount() const { return requestCount_; }

private:
    std::string id_;
    bool trackingEnabled_ = false;
    std::string error_ = kNotAvailable;
    int requestCount_ = 0;
};

}  // namespace device
