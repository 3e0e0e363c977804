#pragma once

#include <string>
#include <vector>

#include "device/StoreRating.h"

namespace device {

// The desktop stands in for the store's rating service: requests are allowed
// (tests may script a refusal) until further requests are disabled, after
// which they are refused as the store does. Records every call in order
// ("can_request true", "disable").
class DesktopStoreRating : public StoreRating {
public:
    bool CanRequestRating() override;
    void DisableFurtherRequests() override;

    // Scripts the store's answer while requests are not disabled.
    void set_allowsRequests(bool allows) { allowsRequests_ = allows; }
    bool requestsDisabled() const { return disabled_; }
    const std::vector<std::string>& calls() const { return calls_; }

private:
    bool allowsRequests_ = true;
    bool disabled_ = false;
    std::vector<std::string> calls_;
};

}  // namespace device
