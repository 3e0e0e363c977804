#pragma once

#include <memory>
#include <string>

#include "accounts/UserManager.h"
#include "device/ConsentStatus.h"
#include "engine/Component.h"
#include "engine/Event.h"

// The player's general privacy consent: the one answer that lets the app
// collect analytics and crash data and use push messages. The consent lives in
// the phone's consent store, which keeps it across launches; this manager
// reads it, grants and revokes it (the global and the push module's consent
// together), shows the consent popup before a social sign-in and announces
// every change. A plain scene component: its operations are static.
namespace device {
class ConsentStore;
}

class PermissionManager : public engine::Component {
public:
    static constexpr const char* FACEBOOK_POPUP = "TwoOptionsHighPopup";
    static constexpr const char* DEFAULT_POPUP = "TwoOptionsPopup";

    // The scene's manager, set when its object wakes.
    static PermissionManager* Instance;

    // The global consent is Granted.
    static bool IsGeneralConsentAccepted();
    // Shows the consent popup for the sign-in kind: "Terms" opens the terms
    // page, "Accept" grants; closing it grants nothing.
    static void AskForGeneralConsent(UserManager::LoginType type);
    // Grants both consents unless the global one is already Granted.
    static void GrantGeneralConsent();
    // Revokes both consents only when the global one is Granted.
    static void RevokeGeneralConsent();

    // Raised after every grant or revoke that changed something, with whether
    // the general consent is now accepted.
    static engine::Event<bool> OnGeneralConsentChange;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void GlobalConsentChanged(device::ConsentStatus status);
    void PushConsentChanged(device::ConsentStatus status);
    static void LogStatuses(bool withPrefix);
    static void DebugLog(const std::string& text);

    // The store listened to, so that the same one is left again.
    std::shared_ptr<device::ConsentStore> store_;
};
