#pragma once

#include <memory>
#include <optional>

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
};

// Remembers the last choice and counts the calls.
class RecordingAdsConsent : public AdsConsent {
public:
    void Grant() override {
        granted_ = true;
        ++calls_;
    }
    void Revoke() override {
        granted_ = false;
        ++calls_;
    }
    std::optional<bool> granted() const override { return granted_; }
    int calls() const { return calls_; }

private:
    std::optional<bool> granted_;
    int calls_ = 0;
};

}  // namespace device
