/*
 * Reads and changes the consents in the device's consent store, and shows the popup that asks for
 * them. The static operations fetch the store on each call and keep no copy of the status, so they
 * need no living manager object. Granting or revoking changes the global and push consents
 * together and then raises OnGeneralConsentChange. The scene component adds logging: from Start to
 * OnDestroy it listens to the store's own change events and writes them to the log.
 */
#include "accounts/PermissionManager.h"

#include <functional>
#include <vector>

#include "core/Constants.h"
#include "device/ConsentStore.h"
#include "device/Services.h"
#include "device/UrlOpener.h"
#include "engine/Debug.h"
#include "engine/StaticState.h"
#include "toolkit/UIPopup.h"

PermissionManager* PermissionManager::Instance = nullptr;
engine::Event<bool> PermissionManager::OnGeneralConsentChange;

namespace {

// Both statics outlive any single scene object. The callback drops the event's subscribers as well
// as the pointer, so no delegate to a destroyed listener is carried over.
engine::StaticReset reset{[] {
    PermissionManager::Instance = nullptr;
    PermissionManager::OnGeneralConsentChange.Clear();
}};

device::ConsentStore& Consents() {
    return device::Services::Get<device::ConsentStore>();
}

constexpr const char* kPrefix = "Permission Manager :: ";

constexpr const char* kEmailMessage =
    "Please accept our terms and\nprivacy policy to get started with the\nworld's most awesome "
    "trivia game!";
constexpr const char* kFacebookMessage =
    "Please accept our terms and\nprivacy policy to get started with the\nworld's most awesome "
    "trivia game!\n\nWe never post anything to your Facebook profile.\n\nGranting access to your "
    "friend list connects you with Facebook friends who are already playing Zembrio <b>(highly "
    "recommended)</b>";

struct ConsentTexts {
    const char* title;
    const char* message;
};

// Apple shares the email message and differs only in its title. None yields empty strings, not
// null pointers, so the caller can build label texts from the result in every case.
ConsentTexts TextsFor(UserManager::LoginType type) {
    switch (type) {
        case UserManager::LoginType::Facebook:
            return {"Connect with Facebook", kFacebookMessage};
        case UserManager::LoginType::Email:
            return {"Connect with Email", kEmailMessage};
        case UserManager::LoginType::Apple:
            return {"Connect with Apple", kEmailMessage};
        case UserManager::LoginType::None:
            break;
    }
    return {"", ""};
}

}  // namespace

void PermissionManager::DebugLog(const std::string& text) {
    engine::Debug::Log(kPrefix + text);
}

bool PermissionManager::IsGeneralConsentAccepted() {
    // Any status other than Granted, including one where the player has not answered, counts as
    // not accepted.
    return Consents().GlobalConsent() == device::ConsentStatus::Granted;
}

void PermissionManager::AskForGeneralConsent(UserManager::LoginType type) {
    const char* templateName =
        type == UserManager::LoginType::Facebook ? FACEBOOK_POPUP : DEFAULT_POPUP;
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(templateName);
    if (popup == nullptr)
        return;
    ConsentTexts texts = TextsFor(type);
    // The popup closes on either button and on a click outside it. "Terms" therefore closes it
    // too, without granting anything.
    popup->set_hideOnAnyButton(true);
    popup->set_hideOnClickOverlay(true);
    // Labels are filled by position: title, heading, message. For Facebook that is "Connect with
    // Facebook", "NOTICE" and the long text about the friend list.
    popup->SetLabelsTexts({texts.title, "NOTICE", texts.message});
    popup->SetButtonsLabels({"Terms", "Accept"});
    std::function<void()> openTerms = [] {
        device::Services::Get<device::UrlOpener>().OpenURL(Constants::TERMS_URL());
    };
    std::function<void()> accept = [] { GrantGeneralConsent(); };
    // The callbacks must stay in the order of the button labels above; swapped, the "Terms" button
    // would grant consent.
    popup->SetButtonsCallbacks({openTerms, accept});
    popup->Show();
}

void PermissionManager::GrantGeneralConsent() {
    device::ConsentStore& consents = Consents();
    // A repeated grant stops here, so listeners are not told of a change that did not happen. The
    // test looks at the global consent alone.
    if (consents.GlobalConsent() == device::ConsentStatus::Granted)
        return;
    // Logged before the store is touched, so the line shows the status being left.
    DebugLog(std::string("GrantGeneralConsent. Current status: ") +
             device::ToString(consents.GlobalConsent()));
    consents.GrantGlobalConsent();
    consents.GrantPushConsent();
    // Raised after both consents are written, so a listener that queries the store sees the final
    // state. The value is read back from the store instead of being assumed true.
    OnGeneralConsentChange(IsGeneralConsentAccepted());
}

// The mirror of GrantGeneralConsent: anything but Granted returns early, so a player who never
// accepted causes no revoke and no event.
void PermissionManager::RevokeGeneralConsent() {
    device::ConsentStore& consents = Consents();
    if (consents.GlobalConsent() != device::ConsentStatus::Granted)
        return;
    DebugLog(std::string("RevokeGeneralConsent. Current status: ") +
             device::ToString(consents.GlobalConsent()));
    consents.RevokeGlobalConsent();
    consents.RevokePushConsent();
    OnGeneralConsentChange(IsGeneralConsentAccepted());
}

void PermissionManager::LogStatuses(bool withPrefix) {
    std::string line =
        std::string("General consent status: ") + device::ToString(Consents().GlobalConsent()) +
        ", notifications consent status: " + device::ToString(Consents().PushConsent());
    engine::Debug::Log(withPrefix ? kPrefix + line : line);
}

void PermissionManager::Awake() {
    // Set in Awake so that other components can find the manager by the time their Start runs.
    Instance = this;
    LogStatuses(false);
}

void PermissionManager::Start() {
    LogStatuses(true);
    // The shared pointer keeps this store alive until OnDestroy, so the delegates are removed from
    // the same object they were added to.
    store_ = device::Services::Shared<device::ConsentStore>();
    store_->OnGlobalConsentChanged += engine::Delegate<device::ConsentStatus>::Bind(
        this, &PermissionManager::GlobalConsentChanged);
    store_->OnPushConsentChanged +=
        engine::Delegate<device::ConsentStatus>::Bind(this, &PermissionManager::PushConsentChanged);
}

void PermissionManager::OnDestroy() {
    // A newer manager may have taken over Instance already; only the current holder clears it.
    if (Instance == this)
        Instance = nullptr;
    // The store is empty when the object is destroyed before its Start ran; then there is nothing
    // to unsubscribe.
    if (!store_)
        return;
    // Removal builds a new delegate and relies on it matching the one added in Start, so object
    // and method must be the same in both places.
    store_->OnGlobalConsentChanged -= engine::Delegate<device::ConsentStatus>::Bind(
        this, &PermissionManager::GlobalConsentChanged);
    store_->OnPushConsentChanged -=
        engine::Delegate<device::ConsentStatus>::Bind(this, &PermissionManager::PushConsentChanged);
    store_.reset();
}

// Only logs. OnGeneralConsentChange is raised by the grant and revoke methods, so it is not raised
// a second time from here.
void PermissionManager::GlobalConsentChanged(device::ConsentStatus status) {
    DebugLog(std::string("General consent status changed to: ") + device::ToString(status));
}

void PermissionManager::PushConsentChanged(device::ConsentStatus status) {
    DebugLog(std::string("Notifications.DataPrivacyConsentUpdated status: ") +
             device::ToString(status));
}
