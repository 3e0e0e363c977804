/*
 * Works by subscription: Awake listens for consent changes, Start for sign-ins and engine log
 * lines, and OnDestroy removes all three. A consent change ends in IsDataCollectionAllowed, the
 * static flag that the CrashReports methods test before they reach the back-end. Error events for
 * the game-analytics service do not test that flag. Exception texts, log texts and key values pass
 * through LogSecrets::Mask on their way out.
 */
#include "core/AnalyticsManager.h"

#include "accounts/CloudServicesManager.h"
#include "accounts/PermissionManager.h"
#include "accounts/UserManager.h"
#include "core/LogSecrets.h"
#include "core/ReentryGuard.h"
#include "data/UserFullData.h"
#include "device/AnalyticsBackEnd.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "engine/Object.h"
#include "engine/StaticState.h"

bool AnalyticsManager::IsDataCollectionAllowed = false;

namespace {
// True while an error event is being handed to the service: a line the
// service writes to the engine log meanwhile does not become another event.
bool reporting = false;

// Both statics outlive any one component, so the reset puts them back to their starting values: no
// collection, no report under way.
engine::StaticReset reset{[] {
    AnalyticsManager::IsDataCollectionAllowed = false;
    reporting = false;
}};

device::AnalyticsBackEnd& BackEnd() {
    return device::Services::Get<device::AnalyticsBackEnd>();
}
device::GameplayAnalytics& GameplayAnalytics() {
    return device::Services::Get<device::GameplayAnalytics>();
}
}  // namespace

// --- CrashReports

void AnalyticsManager::CrashReports::SetCustomKey(const std::string& key,
                                                  const std::string& value) {
    if (!IsDataCollectionAllowed)
        return;
    // Only the value is masked; the key goes out as given.
    BackEnd().SetCustomKey(key, LogSecrets::Mask(value));
}

void AnalyticsManager::CrashReports::LogException(const std::exception& exception) {
    if (!IsDataCollectionAllowed)
        return;
    // typeid on a reference to a polymorphic class gives the type of the object itself: a
    // std::runtime_error passed as std::exception is recorded under its own name, not the base's.
    BackEnd().RecordException(engine::DemangledName(typeid(exception)),
                              LogSecrets::Mask(exception.what()));
}

void AnalyticsManager::CrashReports::LogException(std::string_view description) {
    if (!IsDataCollectionAllowed)
        return;
    BackEnd().RecordException("Exception", LogSecrets::Mask(description));
}

void AnalyticsManager::CrashReports::Log(std::string_view text) {
    if (!IsDataCollectionAllowed)
        return;
    BackEnd().CrashLog(LogSecrets::Mask(text));
}

// --- AnalyticsManager

void AnalyticsManager::Awake() {
    PermissionManager::OnGeneralConsentChange +=
        engine::Delegate<bool>::Bind(this, &AnalyticsManager::GeneralConsentChange);
}

void AnalyticsManager::Start() {
    UserManager::OnUserAuthChange += engine::Delegate<std::shared_ptr<UserFullData>, bool>::Bind(
        this, &AnalyticsManager::UserAuthChanged);
    engine::Debug::LogMessageReceived +=
        engine::Delegate<const std::string&, const std::string&, engine::LogType>::Bind(
            this, &AnalyticsManager::LogCallback);
}

void AnalyticsManager::OnDestroy() {
    // The broadcasts outlive this component; leave none of them pointing at it.
    PermissionManager::OnGeneralConsentChange -=
        engine::Delegate<bool>::Bind(this, &AnalyticsManager::GeneralConsentChange);
    // Bind builds a new delegate, so object, method and argument types must match those in Start
    // for the removal to find the old one.
    UserManager::OnUserAuthChange -= engine::Delegate<std::shared_ptr<UserFullData>, bool>::Bind(
        this, &AnalyticsManager::UserAuthChanged);
    engine::Debug::LogMessageReceived -=
        engine::Delegate<const std::string&, const std::string&, engine::LogType>::Bind(
            this, &AnalyticsManager::LogCallback);
}

void AnalyticsManager::GeneralConsentChange(bool granted) {
    SetAnalyticsCollection(granted ? device::ConsentStatus::Granted
                                   : device::ConsentStatus::Revoked);
}

void AnalyticsManager::SetAnalyticsCollection(device::ConsentStatus status) {
    engine::Debug::Log(std::string("SetAnalyticsCollection. Status: ") + device::ToString(status));
    IsDataCollectionAllowed = status == device::ConsentStatus::Granted;
    // Until the cloud services are up, only the flag above is kept and the back-end's two switches
    // are not touched.
    if (!CloudServicesManager::IsCloudServicesInitialized)
        return;
    BackEnd().SetAnalyticsCollectionEnabled(IsDataCollectionAllowed);
    BackEnd().SetCrashCollectionEnabled(IsDataCollectionAllowed);
}

void AnalyticsManager::UserAuthChanged(std::shared_ptr<UserFullData> player, bool signedIn) {
    // The id is read through both pointers, so both are tested first; a sign-out sends nothing.
    if (!signedIn || !player || !player->user)
        return;
    // The id first, so that the service starts its session for this player.
    GameplayAnalytics().SetUserId(player->user->id);
    GameplayAnalytics().Initialize();
}

void AnalyticsManager::LogCallback(const std::string& text, const std::string& /*stackTrace*/,
                                   engine::LogType type) {
    using Severity = device::GameplayAnalytics::ErrorSeverity;
    // Sending an event may itself write an error to the engine log, which comes straight back
    // here. The outer call holds reporting, so the inner one is not entered and returns; without
    // this the two could call each other without end.
    ReentryGuard guard(reporting);
    if (!guard.entered())
        return;
    switch (type) {
        case engine::LogType::Error:
        case engine::LogType::Assert:
        case engine::LogType::Exception:
            GameplayAnalytics().SendErrorEvent(Severity::Error, LogSecrets::Mask(text));
            break;
        case engine::LogType::Warning:
            GameplayAnalytics().SendErrorEvent(Severity::Warning, LogSecrets::Mask(text));
            break;
        case engine::LogType::Log:
            break;
    }
}
