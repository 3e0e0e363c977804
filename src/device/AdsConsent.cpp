/*
 * Makes RecordingAdsConsent the default, with a new instance per call.
 */
#include "device/AdsConsent.h"

namespace device {

std::shared_ptr<AdsConsent> AdsConsent::CreateDefault() {
    return std::make_shared<RecordingAdsConsent>();
}

}  // namespace device
