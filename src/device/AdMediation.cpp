/*
 * Supplies the default service, names ad units for text output and postpones calls through
 * FrameCall.
 */
#include "device/AdMediation.h"

#include <utility>

#include "device/DesktopAdMediation.h"
#include "device/FrameCall.h"

namespace device {

std::shared_ptr<AdMediation> AdMediation::CreateDefault() {
    return std::make_shared<DesktopAdMediation>();
}

const char* AdMediation::ToString(AdUnit unit) {
    switch (unit) {
        case AdUnit::Interstitial:
            return "Interstitial";
        case AdUnit::RewardedVideo:
            return "RewardedVideo";
        case AdUnit::Offerwall:
            return "Offerwall";
    }
    return "Interstitial";
}

void AdMediation::Deliver(std::function<void(AdMediation&)> call) {
    // The weak pointer keeps a queued call from prolonging the service's life. It is empty unless
    // a shared_ptr owns the service, and the call is then dropped.
    std::weak_ptr<AdMediation> self = weak_from_this();
    FrameCall::Post([self, call = std::move(call)] {
        if (std::shared_ptr<AdMediation> alive = self.lock())
            call(*alive);
    });
}

}  // namespace device
