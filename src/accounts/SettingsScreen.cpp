/*
 * Drives the settings screen: switches, ad removal, Facebook connection, sign-out and links. Each
 * show refills the controls from the stored settings and the player's record, then attaches
 * handlers, and each hide detaches them. Sound, music and vibration are stored at once. E-mail
 * consent and ad personalization go to the server first, and the record follows only when the
 * answer is Completed. Push state, purchases and sign-in report back through static events, so
 * their results arrive in separate handlers. Callbacks given to popups and requests hold an
 * engine::Ref and test it, since they can run after the screen is gone.
 */
#include "accounts/SettingsScreen.h"

#include <nlohmann/json.hpp>

#include "accounts/BusyOverlay.h"
#include "accounts/HelpScreen.h"
#include "accounts/LoginScreen.h"
#include "accounts/MessagePopup.h"
#include "accounts/NotificationManager.h"
#include "accounts/ProfileScreen.h"
#include "economy/EconomyScreens.h"
#include "api/ApiManager.h"
#include "core/AnalyticsManager.h"
#include "core/AppManager.h"
#include "core/Constants.h"
#include "core/SettingsManager.h"
#include "data/UserData.h"
#include "data/UserFullData.h"
#include "device/AdMediation.h"
#include "device/FacebookClient.h"
#include "device/GameplayAnalytics.h"
#include "device/NativeDialogs.h"
#include "device/Services.h"
#include "device/UrlOpener.h"
#include "economy/VirtualGoodsManager.h"
#include "engine/Application.h"
#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "ui/GlobalUIManager.h"
#include "ui/SlidingSwitch.h"
#include "ui/UIPopupExtensions.h"
#include "ui/UserUIItem.h"

namespace {

using Internal = InternalResponse::InternalResult;
using LoginType = UserManager::LoginType;

constexpr const char* kRedirectTemplate = "TwoOptionsPopup";
constexpr const char* kAdsTemplate = "AdsPopup";

GlobalUIManager* Screens() {
    return GlobalUIManager::Instance();
}

// Gives null both when there is no player data and when that data carries no user, so callers test
// the result. A write through the pointer changes the player's shared record, not a copy.
std::shared_ptr<UserData> PlayerRecord() {
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    return player ? player->user : nullptr;
}

void OpenUrl(const std::string& url) {
    device::Services::Get<device::UrlOpener>().OpenURL(url);
}

// One handler object per switch handler, so that it can be removed again.
template <void (SettingsScreen::*Handler)(bool)>
engine::Delegate<bool> SwitchHandler(SettingsScreen* screen) {
    // The method is a template argument, so the += and the -= for a switch build delegates from
    // the same screen and method, which is what lets the removal find the earlier one.
    return engine::Delegate<bool>::Bind(screen, Handler);
}

}  // namespace

toolkit::UIPopup* SettingsScreen::adRemovePopup() const {
    return _adRemovePopup.get();
}

// The version can't change while the app runs, so the label is filled once here and not on every
// show.
void SettingsScreen::Start() {
    UIScreen::Start();
    if (_versionTMP)
        _versionTMP->set_text(std::string(VERSION_PREFIX) + engine::Application::version());
}

// UpdateView comes before SubscribeSwitches: on a show that follows a hide, the sound, music and
// vibration switches get their stored values while no handler of this screen listens to them.
void SettingsScreen::ShowStarted() {
    UIScreen::ShowStarted();
    UpdateView();
    SubscribeEvents();
    if (_userUiItem && PlayerRecord())
        _userUiItem->SetData(PlayerRecord());
    SubscribeSwitches();
}

// Lifts the hold that TryChangeAdsSettings puts on message popups.
void SettingsScreen::ShowCompleted() {
    UIScreen::ShowCompleted();
    CanShowGamePopups = true;
}

void SettingsScreen::HideStarted() {
    UIScreen::HideStarted();
    UnsubscribeEvents();
    // This handler is added by RemoveAdsPopupHandler and not by SubscribeEvents, so
    // UnsubscribeEvents doesn't cover it. Without this removal, a purchase that ends later would
    // still call the hidden screen.
    VirtualGoodsManager::OnPurchaseAttemptComplete -=
        engine::Delegate<InternalResponse>::Bind(this, &SettingsScreen::PurchaseAttemptCompleted);
    UnsubscribeSwitches();
}

void SettingsScreen::UpdateView() {
    if (_sfxToggle)
        _sfxToggle->SetValue(SettingsManager::IsSfxEnabled(), true);
    if (_musicToggle)
        _musicToggle->SetValue(SettingsManager::IsMusicEnabled(), true);
    if (_vibrationToggle)
        _vibrationToggle->SetValue(SettingsManager::IsVibrationEnabled(), true);
    if (_pushNotificationToggle)
        _pushNotificationToggle->SetValue(NotificationManager::IsDevicePushEnabled(), true);
    // Consent values live in the player's record, not in the device settings; with no record both
    // switches keep what they show.
    if (std::shared_ptr<UserData> user = PlayerRecord()) {
        if (_emailNotificationToggle)
            _emailNotificationToggle->SetValue(user->email_consent, true);
        if (_adsToggle)
            _adsToggle->SetValue(user->personalized_ads, true);
    }
    // Without Facebook on this device there is nothing to connect: neither
    // the button nor its reward shows.
    const bool facebookHere = UserManager::FacebookOnThisDevice();
    if (_facebookConnectButton)
        _facebookConnectButton->gameObject()->SetActive(facebookHere);
    // The && stops early when Facebook isn't on this device, so the client is asked for its login
    // state only where it can be used. The button can be pressed only if Facebook is here and not
    // yet logged in.
    SetFacebookConnectable(facebookHere &&
                           !device::Services::Get<device::FacebookClient>().IsLoggedIn());
}

// Button and coin reward change together: once the account is connected, the button stays visible
// but can't be pressed, and the reward disappears.
void SettingsScreen::SetFacebookConnectable(bool connectable) {
    if (_facebookConnectButton)
        _facebookConnectButton->set_interactable(connectable);
    if (_facebookCoinsContainer)
        _facebookCoinsContainer->SetActive(connectable);
}

// Removes first, then adds, so a second call without a hide in between still leaves one handler
// per event and no result is handled twice. Every event added here needs its match in
// UnsubscribeEvents.
void SettingsScreen::SubscribeEvents() {
    UnsubscribeEvents();
    UserManager::OnUserAuthChange += engine::Delegate<std::shared_ptr<UserFullData>, bool>::Bind(
        this, &SettingsScreen::OnUserAuthChange);
    NotificationManager::OnPushNotificationStateChange +=
        engine::Delegate<bool>::Bind(this, &SettingsScreen::PushNotificationsStateChanged);
    UserManager::OnAuthenticationAttemptComplete +=
        engine::Delegate<LoginType, InternalResponse>::Bind(
            this, &SettingsScreen::AuthenticationAttemptCompleted);
}

void SettingsScreen::UnsubscribeEvents() {
    UserManager::OnUserAuthChange -= engine::Delegate<std::shared_ptr<UserFullData>, bool>::Bind(
        this, &SettingsScreen::OnUserAuthChange);
    NotificationManager::OnPushNotificationStateChange -=
        engine::Delegate<bool>::Bind(this, &SettingsScreen::PushNotificationsStateChanged);
    UserManager::OnAuthenticationAttemptComplete -=
        engine::Delegate<LoginType, InternalResponse>::Bind(
            this, &SettingsScreen::AuthenticationAttemptCompleted);
}

// Same remove-then-add order as SubscribeEvents, so one toggle never stores its value twice. Only
// the switches kept on the device are wired here.
void SettingsScreen::SubscribeSwitches() {
    UnsubscribeSwitches();
    if (_sfxToggle)
        _sfxToggle->OnToggle += SwitchHandler<&SettingsScreen::OnSfxToggleValueChange>(this);
    if (_musicToggle)
        _musicToggle->OnToggle += SwitchHandler<&SettingsScreen::OnMusicToggleValueChange>(this);
    if (_vibrationToggle)
        _vibrationToggle->OnToggle +=
            SwitchHandler<&SettingsScreen::OnVibrationToggleValueChange>(this);
}

void SettingsScreen::UnsubscribeSwitches() {
    if (_sfxToggle)
        _sfxToggle->OnToggle -= SwitchHandler<&SettingsScreen::OnSfxToggleValueChange>(this);
    if (_musicToggle)
        _musicToggle->OnToggle -= SwitchHandler<&SettingsScreen::OnMusicToggleValueChange>(this);
    if (_vibrationToggle)
        _vibrationToggle->OnToggle -=
            SwitchHandler<&SettingsScreen::OnVibrationToggleValueChange>(this);
}

// ---- Local switches ----

void SettingsScreen::OnSfxToggleValueChange(bool isOn) {
    SettingsManager::SetSfxState(isOn);
}

void SettingsScreen::OnMusicToggleValueChange(bool isOn) {
    SettingsManager::SetMusicState(isOn);
}

void SettingsScreen::OnVibrationToggleValueChange(bool isOn) {
    // Two places hold this value: the flag in AppManager and the stored setting that UpdateView
    // reads on the next show. Both must change together.
    AppManager::IsVibrationEnabled = isOn;
    SettingsManager::SetVibrationState(isOn);
}

// ---- Push messages ----

void SettingsScreen::TryChangePushNotificationSettings() {
    // Picks between the two routes: an earlier request leads to the redirect popup, otherwise
    // access is requested directly.
    if (NotificationManager::PushWasRequested())
        ShowPushRedirectPopup();
    else
        NotificationManager::RequestPushNotificationServiceAccess();
}

void SettingsScreen::ShowPushRedirectPopup() {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kRedirectTemplate);
    if (popup == nullptr)
        return;
    popup->SetLabelsTexts({"Push Notifications", "NOTICE",
                           "You can change push notification only from app settings.\nRedirect?"});
    popup->SetButtonsLabels({"NO", "YES"});
    const engine::Ref<SettingsScreen> self(this);
    // Callbacks follow the order of the labels: the empty one belongs to NO, the second to YES. If
    // the screen is gone when YES is pressed, the settings page is still opened, only without the
    // notice that the screen's own OpenAppSettings can add.
    UIPopupExtensions::SetButtonsCallbacks(popup, {{}, [self] {
                                                       if (self)
                                                           self->OpenAppSettings();
                                                       else
                                                           SettingsManager::OpenAppSettings();
                                                   }});
    popup->Show();
}

void SettingsScreen::PushNotificationsStateChanged(bool isOn) {
    SendSwitchEvent(AnalyticsManager::PUSH_NOTIFICATION_SWITCH, isOn);
    if (_pushNotificationToggle)
        _pushNotificationToggle->SetValue(isOn, true);
}

// Builds "screen:switch_on" or "screen:switch_off". For instance, a screen name S and a switch
// name x turned off give "S:x_off".
void SettingsScreen::SendSwitchEvent(std::string_view name, bool on) {
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(
        GetAnalyticsName() + ":" + std::string(name) + (on ? "_on" : "_off"));
}

// ---- Account switches ----

void SettingsScreen::TryChangeEmailNotificationSettings() {
    std::shared_ptr<UserData> user = PlayerRecord();
    if (!user)
        return;
    // The target value is fixed at the tap and travels with the request, so the answer applies
    // what was asked for even if the record has changed meanwhile. With email_consent true, false
    // is sent, and false is stored on success.
    const bool newValue = !user->email_consent;
    BusyOverlay::Show("Changing email notifications...");
    // The answer can arrive after the screen is destroyed; the Ref then tests false and the member
    // call is skipped.
    engine::Ref<SettingsScreen> self(this);
    auto answered = [self, newValue](ServerResponse answer) {
        if (self)
            self->EmailSettingsAnswered(newValue, answer);
    };
    ApiManager::RequestAccountModification({{"email_consent", newValue}}, answered);
}

void SettingsScreen::EmailSettingsAnswered(bool newValue, const ServerResponse& answer) {
    BusyOverlay::Hide();
    // Only an accepted change reaches analytics, the record and the switch. The record is fetched
    // again because the player may have signed out while the request ran.
    if (answer.Result == ServerResponse::ServerResult::Completed) {
        SendSwitchEvent(AnalyticsManager::EMAIL_NOTIFICATION_SWITCH, newValue);
        if (std::shared_ptr<UserData> user = PlayerRecord())
            user->email_consent = newValue;
        if (_emailNotificationToggle)
            _emailNotificationToggle->SetValue(newValue, false);
        return;
    }
    // Data is optional; an answer without it gives an empty text for both the alert and the log.
    const std::string data = answer.Data.value_or("");
    device::Services::Get<device::NativeDialogs>().ShowAlert("InternalError", data, "Ok", {});
    engine::Debug::LogError("Couldn't modify user data. API response data: " +
                            answer.ResponseApiData.ToString() + ", data: " + data);
}

void SettingsScreen::TryChangeAdsSettings() {
    std::shared_ptr<UserData> user = PlayerRecord();
    if (!user)
        return;
    const bool newValue = !user->personalized_ads;
    // The ad-removal offer may follow; no message popup may come between.
    CanShowGamePopups = false;
    BusyOverlay::Show("Changing ads settings...");
    engine::Ref<SettingsScreen> self(this);
    auto answered = [self, newValue](ServerResponse answer) {
        if (self)
            self->AdsSettingsAnswered(newValue, answer);
    };
    ApiManager::RequestAccountModification({{"personalized_ads", newValue}}, answered);
}

void SettingsScreen::AdsSettingsAnswered(bool newValue, const ServerResponse& answer) {
    BusyOverlay::Hide();
    if (answer.Result != ServerResponse::ServerResult::Completed) {
        if (_adsToggle)
            _adsToggle->SetValue(false, false);
        return;
    }
    SendSwitchEvent(AnalyticsManager::PERSONALIZED_ADS, newValue);
    if (std::shared_ptr<UserData> user = PlayerRecord())
        user->personalized_ads = newValue;
    // The ad service learns the choice only after the server has accepted it, so the two don't
    // disagree over a refused change.
    device::Services::Get<device::AdMediation>().SetConsent(newValue);
    if (_adsToggle)
        _adsToggle->SetValue(newValue, false);
    // The offer is for players who have just refused personalized ads and still see ads. Going
    // from true to false with ads not removed opens it; switching to true never does.
    if (!newValue && !VirtualGoodsManager::IsAdsRemoved())
        ShowAdRemovePopup();
}

// ---- Ad removal ----

void SettingsScreen::ShowAdRemovePopup() {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kAdsTemplate);
    if (popup == nullptr)
        return;
    // Kept so that PurchaseAttemptCompleted can close the popup when the purchase ends.
    _adRemovePopup = popup;
    popup->set_hideOnClickOverlay(true);
    if (toolkit::UIButton* buy = popup->GetButton(0)) {
        // The button's own label serves as the format string, so the template's text must hold a
        // placeholder for the price. A label "Buy {0}" with the price "1.99" becomes "Buy 1.99".
        buy->SetLabelText(
            engine::CompositeFormat(buy->labelText(), {VirtualGoodsManager::GetAdRemovePrice()}));
    }
    engine::Ref<SettingsScreen> self(this);
    UIPopupExtensions::SetButtonsCallbacks(popup, {[self] {
                                               if (self)
                                                   self->RemoveAdsPopupHandler();
                                           }});
    popup->AddToQueue();
}

void SettingsScreen::RemoveAdsPopupHandler() {
    BusyOverlay::Show("Processing purchase...");
    // Subscribing comes before TryRemoveAds, because an attempt that ends within that call would
    // otherwise report to nobody.
    VirtualGoodsManager::OnPurchaseAttemptComplete +=
        engine::Delegate<InternalResponse>::Bind(this, &SettingsScreen::PurchaseAttemptCompleted);
    VirtualGoodsManager::TryRemoveAds();
}

void SettingsScreen::PurchaseAttemptCompleted(InternalResponse response) {
    // The handler is added anew for each attempt, so it is taken off here; otherwise a retry would
    // add a second one and the result would be handled twice.
    VirtualGoodsManager::OnPurchaseAttemptComplete -=
        engine::Delegate<InternalResponse>::Bind(this, &SettingsScreen::PurchaseAttemptCompleted);
    using Purchase = VirtualGoodsManager::PurchaseDataContainer;
    // The pointer form of any_cast gives null instead of throwing when Data holds something else,
    // so a response without purchase data is taken as belonging to this attempt. The id only has
    // to contain "ad_removal" somewhere.
    if (const auto* purchase = std::any_cast<Purchase>(&response.Data);
        purchase && purchase->product.definition.id.find("ad_removal") == std::string::npos)
        return;  // another purchase's result
    BusyOverlay::Hide();
    if (_adRemovePopup) {
        _adRemovePopup->Hide();
        _adRemovePopup = nullptr;
    }
    GlobalUIManager* screens = Screens();
    switch (response.Result) {
        case Internal::Canceled:
            return;
        case Internal::Completed:
            // With ads removed, the choice between personalized and other ads no longer matters,
            // so the whole switch is hidden.
            if (_adsToggle)
                _adsToggle->gameObject()->SetActive(false);
            return;
        case Internal::NotAvailable:
            // No store to buy from: an error popup without a message would
            // leave the player guessing.
            EconomyScreens::ShowPurchaseUnavailable();
            return;
        default:
            break;
    }
    // Checked only here because the outcomes handled above don't use the UI manager; the error
    // notifications below do.
    if (screens == nullptr)
        return;
    // Connection errors are tested first, since they are the only failure here that offers a
    // retry. "Try again" reopens the offer, so the player confirms the purchase once more.
    if (response.HasConnectionError()) {
        engine::Ref<SettingsScreen> self(this);
        screens->ShowConnectionErrorNotification(
            "Quit", "Try again", [] { engine::Application::Quit(); },
            [self] {
                if (self)
                    self->ShowAdRemovePopup();
            });
    } else if (response.Result == Internal::InternalError) {
        screens->ShowInternalErrorNotification({});
    } else {
        screens->ShowApiErrorNotification(response.ServerResponse.ResponseApiData, {});
    }
}

// ---- Facebook connect ----

void SettingsScreen::ConnectToFacebook() {
    if (UserManager* users = UserManager::Instance())
        users->FacebookConnect();
}

void SettingsScreen::AuthenticationAttemptCompleted(LoginType type, InternalResponse response) {
    BusyOverlay::Hide();
    // The event reports every kind of sign-in attempt; only Facebook's results concern the
    // controls of this screen.
    if (type != LoginType::Facebook)
        return;
    GlobalUIManager* screens = Screens();
    if (response.Result == Internal::NotAvailable) {
        MessagePopup::ShowNotice("Can't connect to Facebook",
                                 "Either there is already a user with this Facebook account.");
        return;
    }
    if (response.Result == Internal::Canceled)
        return;
    if (response.Result == Internal::Completed) {
        // Leaves the button and the reward as UpdateView would set them for a connected account,
        // without waiting for the next show.
        SetFacebookConnectable(false);
        return;
    }
    if (screens == nullptr)
        return;
    if (response.HasConnectionError()) {
        engine::Ref<SettingsScreen> self(this);
        // Cancel gets an empty callback, while "Try again" starts the whole connection anew and
        // its result comes back to this same handler.
        screens->ShowConnectionErrorNotification("Cancel", "Try again", {}, [self] {
            if (self)
                self->ConnectToFacebook();
        });
    } else if (response.Result == Internal::InternalError) {
        screens->ShowInternalErrorNotification({});
    } else {
        screens->ShowApiErrorNotification(response.ServerResponse.ResponseApiData, {});
    }
}

// ---- Sign-in broadcast, links and screens ----

void SettingsScreen::OnUserAuthChange(std::shared_ptr<UserFullData> userData, bool logged) {
    if (logged) {
        if (_userUiItem && userData && userData->user)
            _userUiItem->SetData(userData->user);
        return;
    }
    if (_userUiItem)
        _userUiItem->Dispose();
    if (GlobalUIManager* screens = Screens())
        screens->TryShowObject<LoginScreen>(true);
}

// Only asks for the logout. The change to the login screen happens in OnUserAuthChange, once the
// player is reported as signed out.
void SettingsScreen::SignOut() {
    if (UserManager* users = UserManager::Instance())
        users->Logout();
}

void SettingsScreen::OpenProfileScreen() {
    if (GlobalUIManager* screens = Screens())
        screens->TryShowObject<ProfileScreen>(false);
}

void SettingsScreen::ShowHelp() {
    if (GlobalUIManager* screens = Screens())
        screens->TryShowObject<HelpScreen>(false);
}

void SettingsScreen::OpenSupport() {
    AppManager::SendSupportEmail();
}

void SettingsScreen::OpenAppSettings() {
    SettingsManager::OpenAppSettings();
    // A tap that opens nothing would look broken.
    if (!SettingsManager::HasAppSettingsPage())
        MessagePopup::ShowNotice(NO_APP_SETTINGS_TITLE, NO_APP_SETTINGS_TEXT);
}

void SettingsScreen::OpenPrivacyUrl() {
    OpenUrl(Constants::PRIVACY_URL());
}

void SettingsScreen::ShowTermsAndConditions() {
    OpenUrl(Constants::TERMS_URL());
}
