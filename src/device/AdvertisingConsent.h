#pragma once

#include <memory>

#include "device/ConsentStatus.h"
#include "engine/Event.h"

namespace device {

// The app's consent to personalised advertising, as the advertising SDK's
// privacy layer keeps it for the running app: Unknown until first set, then
// Granted or Revoked. The ads manager sets it at each sign-in and sign-out and
// the settings follow the player's switch; the mediation service is told on
// every change.
class AdvertisingConsent {
public:
    static std::shared_ptr<AdvertisingConsent> CreateDefault();

    ConsentStatus Status() const { return status_; }
    bool IsGranted() const { return status_ == ConsentStatus::Granted; }
    void Grant() { Set(ConsentStatus::Granted); }
    void Revoke() { Set(ConsentStatus::Revoked); }

    // Raised with the new status when a grant or revoke changed it.
    engine::Event<ConsentStatus> OnConsentChanged;

private:
    void Set(ConsentStatus status);
    ConsentStatus status_ = ConsentStatus::Unknown;
};

}  // namespace device
