#pragma once

#include <memory>

namespace device {

// The phone store's rating service: whether the app may ask the player for a
// rating now, and the player's answer in the service's own dialog.
class StoreRating {
public:
    // What the player chose in the service's own rating dialog.
    enum class UserAction { Refuse = 0, Postpone = 1, Feedback = 2, Rate = 3 };

    virtual ~StoreRating() = default;
    // The desktop simulator, which allows requests until told otherwise.
    static std::shared_ptr<StoreRating> CreateDefault();

    // Whether a rating request may be made now.
    virtual bool CanRequestRating() = 0;
    // No further rating requests from now on.
    virtual void DisableFurtherRequests() = 0;
};

}  // namespace device
