/*
 * Connects the device's push module to the signed-in account and tracks whether the phone allows
 * notifications. Cloud readiness or a sign-in leads to Init, which starts the module if consent is
 * granted; a sign-in or a token event then leads to TryRegisterPushToken, which sends the token to
 * the server and caches it on success. The registration state is static and shared by these paths:
 * a flag for done, a flag for in flight, and a period number that tells late answers apart.
 * Separately, focus changes compare the phone's notification setting and publish a difference
 * through SetPushStatus.
 */
#include "accounts/NotificationManager.h"

#include "accounts/AndroidNotificationStatus.h"
#include "accounts/CloudServicesManager.h"
#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "data/UserData.h"
#include "data/UserFullData.h"
#include "device/ConsentStore.h"
#include "device/PreferenceStore.h"
#include "device/PushMessaging.h"
#include "device/SaveGameStore.h"
#include "device/Services.h"
#include "engine/Debug.h"
#include "engine/StaticState.h"
#include "engine/Time.h"

// While true, TryRegisterPushToken sends nothing. A sign-out or ResetRegistration clears it.
bool NotificationManager::_pushTokenIsRegistered = false;
// The phone's notification setting as it was when the app last lost focus, for comparison on
// return.
bool NotificationManager::_pushWasActive = false;
// True from just before a registration is sent until its answer arrives within the same signed-in
// period.
bool NotificationManager::_registrationInFlight = false;
int NotificationManager::_signedInPeriod = 0;
engine::Event<bool> NotificationManager::OnPushNotificationStateChange;

namespace {
// Static members outlive the scene object, so listeners and registration state are cleared here
// for a new world.
engine::StaticReset reset{[] {
    NotificationManager::OnPushNotificationStateChange.Clear();
    NotificationManager::ResetRegistration();
}};

// SetPushStatus also stores these words as a preference, so changing one changes the saved value
// as well as the log.
const char* StatusName(NotificationManager::DevicePushServiceStatus status) {
    switch (status) {
        case NotificationManager::DevicePushServiceStatus::Denied:
            return "Denied";
        case NotificationManager::DevicePushServiceStatus::Granted:
            return "Granted";
        case NotificationManager::DevicePushServiceStatus::None:
            break;
    }
    return "None";
}

const char* YesNo(bool value) {
    return value ? "True" : "False";
}

device::PushMessaging& Push() {
    return device::Services::Get<device::PushMessaging>();
}
device::ConsentStore& Consents() {
    return device::Services::Get<device::ConsentStore>();
}
}  // namespace

// Static code may log before the scene object exists; the instance check makes that a silent
// no-op.
void NotificationManager::DebugLog(std::string_view text) {
    if (!HasInstance() || !Instance()->_debug)
        return;
    engine::Debug::Log("Notification Manager :: " + std::string(text));
}

// Each subscription made here has its counterpart in OnDestroy. Add or remove them in pairs, with
// the same delegate signature, or an event keeps calling a destroyed object.
void NotificationManager::Awake() {
    Instance();  // files this scene object as the one instance, for the debug switch
    CloudServicesManager::OnCloudServicesReady +=
        engine::Delegate<>::Bind(this, &NotificationManager::Init);
    UserManager::OnUserAuthChange += engine::Delegate<std::shared_ptr<UserFullData>, bool>::Bind(
        this, &NotificationManager::UserAuthChanged);
    Consents().OnPushConsentChanged +=
        engine::Delegate<device::ConsentStatus>::Bind(this, &NotificationManager::ConsentChanged);
    device::PushMessaging& push = Push();
    push.OnTokenReceived +=
        engine::Delegate<std::string>::Bind(this, &NotificationManager::OnPushTokenReceived);
    push.OnLocalNotificationOpened += engine::Delegate<std::string, bool>::Bind(
        this, &NotificationManager::LocalNotificationOpened);
    push.OnRemoteNotificationOpened += engine::Delegate<device::PushNotification>::Bind(
        this, &NotificationManager::OnRemoteNotificationOpened);
    DebugLog(std::string("Notifications consent on awake: ") +
             device::ToString(Consents().PushConsent()));
}

void NotificationManager::OnDestroy() {
    CloudServicesManager::OnCloudServicesReady -=
        engine::Delegate<>::Bind(this, &NotificationManager::Init);
    UserManager::OnUserAuthChange -= engine::Delegate<std::shared_ptr<UserFullData>, bool>::Bind(
        this, &NotificationManager::UserAuthChanged);
    Consents().OnPushConsentChanged -=
        engine::Delegate<device::ConsentStatus>::Bind(this, &NotificationManager::ConsentChanged);
    device::PushMessaging& push = Push();
    push.OnTokenReceived -=
        engine::Delegate<std::string>::Bind(this, &NotificationManager::OnPushTokenReceived);
    push.OnLocalNotificationOpened -= engine::Delegate<std::string, bool>::Bind(
        this, &NotificationManager::LocalNotificationOpened);
    push.OnRemoteNotificationOpened -= engine::Delegate<device::PushNotification>::Bind(
        this, &NotificationManager::OnRemoteNotificationOpened);
    UnsubscribeUiChanges();
    Singleton<NotificationManager>::OnDestroy();
}

// Logs the change and nothing more; the module is started from Init or
// RequestPushNotificationServiceAccess.
void NotificationManager::ConsentChanged(device::ConsentStatus status) {
    DebugLog(std::string("Notifications consent: ") + device::ToString(status));
}

void NotificationManager::LocalNotificationOpened(std::string actionId, bool appInForeground) {
    if (!actionId.empty())
        DebugLog("Action ID: " + actionId);
    DebugLog(std::string("OnLocalNotificationOpened. Is app in foreground: ") +
             YesNo(appInForeground));
}

// ---- Token ----

std::string NotificationManager::LastCachedPushToken() {
    // An absent save reads as an empty string, which TryRegisterPushToken takes to mean there is
    // no old token to unregister.
    return device::Services::Get<device::SaveGameStore>()
        .Load(CACHED_TOKEN_SAVE_PATH)
        .value_or(std::string());
}

void NotificationManager::set_LastCachedPushToken(const std::string& token) {
    auto& store = device::Services::Get<device::SaveGameStore>();
    // A failed save is logged even with _debug off, but does not stop the caller. The next
    // registration compares against whatever the store still holds.
    if (!store.Save(CACHED_TOKEN_SAVE_PATH, token))
        engine::Debug::LogError("Notification Manager :: Couldn't cache the push token: " +
                                store.lastError());
}

// Reached both from the cloud-ready event and from a sign-in, in either order, so a repeated call
// must be harmless: it returns once the module is up.
void NotificationManager::Init() {
    device::PushMessaging& push = Push();
    if (push.IsInitialized()) {
        DebugLog("Init. The push module is initialised already");
        return;
    }
    const device::ConsentStatus consent = Consents().PushConsent();
    DebugLog(std::string("Init. Cloud services ready: ") +
             YesNo(CloudServicesManager::IsCloudServicesInitialized) + ", push was requested: " +
             YesNo(PushWasRequested()) + ", notifications consent: " + device::ToString(consent));
    // With any other consent status the module stays down and no token is requested here.
    if (consent == device::ConsentStatus::Granted)
        push.Initialize();
}

void NotificationManager::UserAuthChanged(std::shared_ptr<UserFullData>, bool logged) {
    if (!logged) {
        // Cleared so that the next account registers the token for itself, even though the
        // device's token may be unchanged.
        _pushTokenIsRegistered = false;
        _registrationInFlight = false;
        // A registration still on its way was made for the account now gone.
        ++_signedInPeriod;
        return;
    }
    // A sign-in ahead of the cloud services stops here. OnCloudServicesReady later runs Init, and
    // the token event from the module's initialisation then triggers the registration.
    if (!CloudServicesManager::IsCloudServicesInitialized)
        return;
    Init();
    // Needed besides the token event: on a later sign-in the module is already up, Init does
    // nothing, and the token it holds must be registered directly.
    TryRegisterPushToken();
}

// The token passed in is not used; TryRegisterPushToken reads the current one from the module.
void NotificationManager::OnPushTokenReceived(std::string) {
    DebugLog("A push token was received");
    TryRegisterPushToken();
}

void NotificationManager::TryRegisterPushToken() {
    TryRegisterPushToken(kRegistrationAttempts);
}

// Sends one registration and calls itself again after a failure. Starting at 3, failures lead to
// calls with 2, 1 and 0, and the call with 0 stops at the guard, so one trigger sends at most
// three requests. The cleared in-flight flag then leaves the next trigger free to start again.
void NotificationManager::TryRegisterPushToken(int attemptsLeft) {
    const std::string moduleToken = Push().token();
    const std::string cached = LastCachedPushToken();
    const auto& player = UserManager::PlayerData();
    // Used for the log only. The guard below requires player data, not a user id.
    const std::string playerId = player && player->user ? player->user->id : std::string();
    DebugLog(std::string("TryRegisterPushToken. Registered: ") + YesNo(_pushTokenIsRegistered) +
             ", player: " + playerId + ", module has a token: " + YesNo(!moduleToken.empty()) +
             ", cached token exists: " + YesNo(!cached.empty()) +
             ", cached equals module token: " + YesNo(cached == moduleToken));
    // One registration in flight: the sign-in and the token event that the
    // module's initialisation raises would otherwise both send one.
    if (_pushTokenIsRegistered || _registrationInFlight || !player || moduleToken.empty() ||
        attemptsLeft <= 0)
        return;
    _registrationInFlight = true;
    // Retires the token this device registered earlier. The request is not waited for, and its
    // result is only logged. When both tokens are equal it is skipped, since it would unregister
    // the very token about to be registered. Until a success replaces the cached token, a retry
    // sends this again.
    if (!cached.empty() && cached != moduleToken) {
        DebugLog("Current token differ to the caches one. Unregister cached!");
        ApiManager::RequestUnregisterNotifications(cached, [](ServerResponse answer) {
            DebugLog(std::string("RequestUnregisterNotifications. Result: ") +
                     ToString(answer.Result));
        });
    }
    // The answer carries the period in which it was asked. If the request left in period 4 and the
    // player signs out, the counter becomes 5 and the answer is ignored.
    const int period = _signedInPeriod;
    ApiManager::RequestRegisterNotifications(moduleToken, [attemptsLeft, period](ServerResponse answer) {
        // Must come before the flags are touched: by now the in-flight flag may belong to the next
        // account's request.
        if (period != _signedInPeriod) {
            DebugLog("A push token registration of an earlier account answered; ignored");
            return;
        }
        // Cleared before the retry below, which would otherwise be turned away by the guard.
        _registrationInFlight = false;
        if (answer.Result == ServerResponse::ServerResult::Completed) {
            // The token the module holds now: a rotation during the request
            // brings its own token event and registration.
            set_LastCachedPushToken(Push().token());
            _pushTokenIsRegistered = true;
            DebugLog("The push token is registered");
            return;
        }
        DebugLog("Couldn't registered for notifications! Retrying!");
        TryRegisterPushToken(attemptsLeft - 1);
    });
}

// ---- Device status ----

bool NotificationManager::IsDevicePushEnabled() {
    // Asks the phone for its current setting; the preference saved by SetPushStatus is not
    // consulted.
    return AndroidNotificationStatus::AreNotificationsEnabled();
}

void NotificationManager::DeleteNotifications() {
    Push().RemoveDeliveredNotifications();
}

// The player can change the notification setting while the app is in the background, so it is
// remembered on leaving and compared on return. Enabled before and disabled now gives Denied; no
// difference publishes nothing. If focus is gained before it was ever lost, the remembered value
// is false, so an enabled phone reports Granted.
void NotificationManager::OnApplicationFocus(bool focused) {
    if (!focused) {
        DeleteNotifications();
        _pushWasActive = IsDevicePushEnabled();
        return;
    }
    const bool enabled = IsDevicePushEnabled();
    if (enabled != _pushWasActive)
        SetPushStatus(enabled ? DevicePushServiceStatus::Granted : DevicePushServiceStatus::Denied);
}

void NotificationManager::SetPushStatus(DevicePushServiceStatus serviceStatus) {
    DebugLog(std::string("Set push status: ") + StatusName(serviceStatus) +
             " at frame: " + std::to_string(engine::Time::frameCount()));
    // None raises no event but is still stored. Listeners run before the preference is written, so
    // one that reads it during the event finds the previous value.
    if (serviceStatus == DevicePushServiceStatus::Denied)
        OnPushNotificationStateChange(false);
    else if (serviceStatus == DevicePushServiceStatus::Granted)
        OnPushNotificationStateChange(true);
    device::Services::Get<device::PreferenceStore>().SetString(PUSH_STATUS_KEY,
                                                               StatusName(serviceStatus));
}

void NotificationManager::RequestPushNotificationServiceAccess() {
    DebugLog(std::string("RequestPushNotificationServiceAccess. Notifications consent: ") +
             device::ToString(Consents().PushConsent()));
    Push().Initialize();
    // Publishes the setting as read right after Initialize, even if it has not changed, unlike
    // OnApplicationFocus.
    SetPushStatus(IsDevicePushEnabled() ? DevicePushServiceStatus::Granted
                                        : DevicePushServiceStatus::Denied);
}

void NotificationManager::ResetRegistration() {
    _pushTokenIsRegistered = false;
    _registrationInFlight = false;
    // Counted up rather than set back to zero, so that an answer to a request from before the
    // reset cannot match the new period.
    ++_signedInPeriod;
    _pushWasActive = false;
}
