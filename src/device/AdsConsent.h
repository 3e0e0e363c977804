#pragma once

#include <memory>
#include <optional>

#include "device/ConsentStatus.h"
#include "engine/Event.h"

namespace device {

// The advertising service's data-privacy consent: whether ads may be
// personalised for the player.
class AdsConsent {
public:
    virtual ~AdsConsent() = default;
    // No advertising service runs on the desktop: the recorder (RecordingAdsConsent).
    static std::shared_ptr<AdsConsent> CreateDefault();

    virtual void Grant() = 0;
    virtual void Revoke() = 0;
    // Nothing until the app has granted or revoked it.
    virtual std::optional<bool> granted() const = 0;
    bool IsGranted() const { return granted().value_or(false); }

    // Raised with the new status when a grant or revoke changed the choice;
    // the ads manager passes it on to the mediation service.
    engine::Event<ConsentStatus> OnConsentChanged;
};

// Remembers the last choice and counts the calls.
class RecordingAdsConsent : public AdsConsent {
public:
    void Grant() override { Set(true); }
    void Revoke() override { Set(false); }
    std::optional<bool> granted() const override { return granted_; }
    int calls() const { return calls_; }

private:
    void Set(bool granted) {
        const bool changed = granted_ != granted;
        granted_ = granted;
        ++calls_;
        if (changed)
            OnConsentChanged(granted ? ConsentStatus::Granted : ConsentStatus::Revoked);
    }

    std::optional<bool> granted_;
    int calls_ = 0;
};

}  // namespace device
