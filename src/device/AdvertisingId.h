#pragma once

#include <functional>
#include <memory>
#include <string>

namespace device {

// The advertising identifier of the device, asked for asynchronously.
class AdvertisingId {
public:
    virtual ~AdvertisingId() = default;
    static std::shared_ptr<AdvertisingId> CreateDefault();

    // (identifier, tracking enabled, error text)
    using Answer = std::function<void(const std::string&, bool, const std::string&)>;
    // The answer comes on the main thread in a later frame. False when the
    // request could not be made (no answer follows).
    virtual bool Request(Answer answer) = 0;
};

}  // namespace device
