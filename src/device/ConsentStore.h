#pragma once

#include <memory>

#include "device/ConsentStatus.h"
#include "engine/Event.h"

namespace device {

// The data-privacy consent store: the global consent and the push-messaging
// module's consent, each Unknown, Granted or Revoked, kept across launches.
// A change raises the matching notice at once, on the caller's thread.
class ConsentStore {
public:
    virtual ~ConsentStore() = default;
    // A file in the app's persistent data folder (FileConsentStore).
    static std::shared_ptr<ConsentStore> CreateDefault();

    virtual ConsentStatus GlobalConsent() const = 0;
    virtual void GrantGlobalConsent() = 0;
    virtual void RevokeGlobalConsent() = 0;

    virtual ConsentStatus PushConsent() const = 0;
    virtual void GrantPushConsent() = 0;
    virtual void RevokePushConsent() = 0;

    // Raised with the new status whenever a status changed.
    engine::Event<ConsentStatus> OnGlobalConsentChanged;
    engine::Event<ConsentStatus> OnPushConsentChanged;
};

}  // namespace device
