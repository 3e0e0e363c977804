/*
 * Answers rating requests from two flags and records each call; disabled_ overrides
 * allowsRequests_, and nothing in the class clears it again.
 */
#include "device/DesktopStoreRating.h"

namespace device {

std::shared_ptr<StoreRating> StoreRating::CreateDefault() {
    return std::make_shared<DesktopStoreRating>();
}

bool DesktopStoreRating::CanRequestRating() {
    const bool allowed = allowsRequests_ && !disabled_;
    calls_.push_back(allowed ? "can_request true" : "can_request false");
    return allowed;
}

void DesktopStoreRating::DisableFurtherRequests() {
    disabled_ = true;
    calls_.push_back("disable");
}

}  // namespace device
