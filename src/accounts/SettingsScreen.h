#pragma once

#include <memory>
#include <string_view>

#include "accounts/UserManager.h"
#include "api/InternalResponse.h"
#include "api/ServerResponse.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "ui/UIScreen.h"

class SlidingSwitch;
class UserFullData;
class UserUIItem;
namespace toolkit {
class Text;
class UIButton;
class UIPopup;
}  // namespace toolkit

// The player's settings: the local sound, music and vibration switches, the
// phone's push permission, the account's e-mail and personalised-ads
// consents, ad removal, Facebook connect, sign-out and the profile, help,
// support, terms and privacy pages.
class SettingsScreen : public UIScreen {
public:
    static constexpr const char* VERSION_PREFIX = "Zembrio-";
    // Said where the device has no settings page of the app to open.
    static constexpr const char* NO_APP_SETTINGS_TITLE = "App settings";
    static constexpr const char* NO_APP_SETTINGS_TEXT =
        "This device has no settings page for the app.\nNotifications and photo access "
        "stay allowed as they are.";

    void OnSfxToggleValueChange(bool isOn);
    void OnMusicToggleValueChange(bool isOn);
    void OnVibrationToggleValueChange(bool isOn);

    // Bound to controls.
    void TryChangePushNotificationSettings();
    void TryChangeEmailNotificationSettings();
    void TryChangeAdsSettings();
    void ShowAdRemovePopup();
    void OpenPrivacyUrl();
    void OpenProfileScreen();
    void ConnectToFacebook();
    void SignOut();
    void OpenAppSettings();
    void OpenSupport();
    void ShowTermsAndConditions();
    void ShowHelp();

    // Event handlers.
    void OnUserAuthChange(std::shared_ptr<UserFullData> userData, bool logged);
    void PushNotificationsStateChanged(bool isOn);
    void AuthenticationAttemptCompleted(UserManager::LoginType type, InternalResponse response);
    void PurchaseAttemptCompleted(InternalResponse response);

    // Scene values.
    engine::Ref<UserUIItem> _userUiItem;
    engine::Ref<toolkit::Text> _versionTMP;
    engine::Ref<SlidingSwitch> _sfxToggle;
    engine::Ref<SlidingSwitch> _musicToggle;
    engine::Ref<SlidingSwitch> _vibrationToggle;
    engine::Ref<SlidingSwitch> _pushNotificationToggle;
    engine::Ref<SlidingSwitch> _emailNotificationToggle;
    engine::Ref<SlidingSwitch> _adsToggle;
    engine::Ref<toolkit::UIButton> _facebookConnectButton;
    engine::Ref<engine::GameObject> _facebookCoinsContainer;

    // The ad-removal popup while it is open.
    toolkit::UIPopup* adRemovePopup() const;

protected:
    void Start() override;
    void ShowStarted() override;
    void ShowCompleted() override;
    void HideStarted() override;

private:
    void UpdateView();
    void SubscribeEvents();
    void UnsubscribeEvents();
    void SubscribeSwitches();
    void UnsubscribeSwitches();
    void ShowPushRedirectPopup();
    void RemoveAdsPopupHandler();
    void SetFacebookConnectable(bool connectable);
    void EmailSettingsAnswered(bool newValue, const ServerResponse& answer);
    void AdsSettingsAnswered(bool newValue, const ServerResponse& answer);
    void SendSwitchEvent(std::string_view name, bool on);

    engine::Ref<toolkit::UIPopup> _adRemovePopup;
};
