/*
 * Stores the consent before raising OnConsentChanged, so listeners already read the new status;
 * repeating the same choice raises nothing.
 */
#include "device/AdvertisingConsent.h"

namespace device {

std::shared_ptr<AdvertisingConsent> AdvertisingConsent::CreateDefault() {
    return std::make_shared<AdvertisingConsent>();
}

void AdvertisingConsent::Set(ConsentStatus status) {
    if (status_ == status)
        return;
    status_ = status;
    OnConsentChanged(status);
}

}  // namespace device
