#pragma once

#include <string>

#include "device/ConsentStore.h"

namespace device {

// The consent store on one small JSON file. Every change is written at once,
// through a temporary file and a rename, so that a killed process leaves the
// old or the new state. A file that cannot be read counts as a fresh install
// (both Unknown) and is only replaced by the next change; a failed write keeps
// the new status in memory and is reported on the engine log.
class FileConsentStore : public ConsentStore {
public:
    static constexpr const char* kFileName = "consent.json";

    // path: the file itself.
    explicit FileConsentStore(std::string path);

    ConsentStatus GlobalConsent() const override { return global_; }
    void GrantGlobalConsent() override { SetGlobal(ConsentStatus::Granted); }
    void RevokeGlobalConsent() override { SetGlobal(ConsentStatus::Revoked); }
    ConsentStatus PushConsent() const override { return push_; }
    void GrantPushConsent() override { SetPush(ConsentStatus::Granted); }
    void RevokePushConsent() override { SetPush(ConsentStatus::Revoked); }

    const std::string& path() const { return path_; }

private:
    void SetGlobal(ConsentStatus status);
    void SetPush(ConsentStatus status);
    void Read();
    bool Write() const;

    std::string path_;
    ConsentStatus global_ = ConsentStatus::Unknown;
    ConsentStatus push_ = ConsentStatus::Unknown;
};

}  // namespace device
