/*
 * Runs an invitation popup with two ways out: sharing a text with the download link, or connecting
 * the player to Facebook. While the popup is shown it listens to the user manager's static login
 * event, and it stops when hiding starts or the component is destroyed. The answer to a connection
 * attempt arrives through that event and either hides the Facebook button or opens a notice that
 * fits the error. Both actions also raise an analytics event under the popup's name.
 */
#include "social/FriendInvitePopup.h"

#include "accounts/BusyOverlay.h"
#include "core/Constants.h"
#include "data/UserData.h"
#include "data/UserFullData.h"
#include "device/Services.h"
#include "device/ShareSheet.h"
#include "engine/GameObject.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "ui/GlobalUIManager.h"

namespace {

using Internal = InternalResponse::InternalResult;
using AttemptHandler = engine::Delegate<UserManager::LoginType, InternalResponse>;

constexpr const char* kInvitation =
    "Let's play Zembrio - and we'll both get 500 coins to play! Who knows more about our favorite "
    "topics - including TV shows, movies, sports etc.?\nDownload at ";
constexpr const char* kConflictTemplate = "OneOptionNoSubtitleShortPopup";
constexpr const char* kConflictTitle = "Can't connect to Facebook";
constexpr const char* kConflictText = "Either there is already a user with this Facebook account.";
constexpr std::int64_t kConflictCode = 409;

// Missing player data or a missing user counts as not linked.
bool PlayerLinkedToFacebook() {
    const auto& player = UserManager::PlayerData();
    return player && player->user && player->user->facebook_connected;
}

}  // namespace

std::string FriendInvitePopup::ShareLink() {
    return kInvitation + Constants::Settings().downloadLink;
}

// Hooked as soon as the script is on its popup: an opener may show the popup
// in the frame it took it from the template.
void FriendInvitePopup::Awake() {
    // A popup set in the scene takes precedence; the lookup on the own object is the fallback.
    if (!_uiPopup)
        _uiPopup = gameObject()->GetComponent<toolkit::UIPopup>();
    if (!_uiPopup)
        return;
    _uiPopup->OnShowStart += engine::Delegate<>::Bind(this, &FriendInvitePopup::ShowStarted);
    _uiPopup->OnHideStart += engine::Delegate<>::Bind(this, &FriendInvitePopup::HideStarted);
}

void FriendInvitePopup::OnDestroy() {
    // A popup destroyed while shown may not get its hide event, and the static login event
    // outlives it, so the handler is removed here as well.
    Unsubscribe();
    if (_uiPopup) {
        _uiPopup->OnShowStart -= engine::Delegate<>::Bind(this, &FriendInvitePopup::ShowStarted);
        _uiPopup->OnHideStart -= engine::Delegate<>::Bind(this, &FriendInvitePopup::HideStarted);
    }
    engine::Component::OnDestroy();
}

void FriendInvitePopup::ShowStarted() {
    // Showing twice without a hide in between would otherwise add the handler twice and process
    // each answer twice.
    Unsubscribe();
    UserManager::OnAuthenticationAttemptComplete +=
        AttemptHandler::Bind(this, &FriendInvitePopup::AuthenticationAttemptCompleted);
    _subscribed = true;
    // The button needs both conditions: the player is not linked yet, and Facebook is available on
    // this device.
    if (_facebookInviteButton)
        _facebookInviteButton->gameObject()->SetActive(!PlayerLinkedToFacebook() &&
                                                       UserManager::FacebookOnThisDevice());
}

void FriendInvitePopup::HideStarted() {
    Unsubscribe();
}

void FriendInvitePopup::Unsubscribe() {
    if (!_subscribed)
        return;
    UserManager::OnAuthenticationAttemptComplete -=
        AttemptHandler::Bind(this, &FriendInvitePopup::AuthenticationAttemptCompleted);
    _subscribed = false;
}

void FriendInvitePopup::ConnectToFacebook() {
    if (UserManager* users = UserManager::Instance())
        users->FacebookConnect();
    OnAnalyticsEventCall(GetAnalyticsName() + ":facebook_connect");
}

void FriendInvitePopup::GeneralInvite() {
    device::Services::Get<device::ShareSheet>().ShareText(ShareLink(), SHARE_SUBJECT);
    OnAnalyticsEventCall(GetAnalyticsName() + ":invite_friend");
}

std::string FriendInvitePopup::GetAnalyticsName() {
    // The default is stored on first use, so later calls return it too unless the field is set
    // again.
    if (_analyticsName.empty())
        _analyticsName = DEFAULT_ANALYTICS_NAME;
    return _analyticsName;
}

void FriendInvitePopup::AuthenticationAttemptCompleted(UserManager::LoginType loginType,
                                                       InternalResponse answer) {
    // The overlay goes away before the login type is checked, so an answer for another type closes
    // it as well.
    BusyOverlay::Hide();
    if (loginType != UserManager::LoginType::Facebook)
        return;
    // Cancelling is the player's own choice and brings up no error; the button stays for another
    // try.
    if (answer.Result == Internal::Canceled)
        return;
    if (answer.Result == Internal::Completed) {
        if (_facebookInviteButton)
            _facebookInviteButton->gameObject()->SetActive(false);
        return;
    }
    GlobalUIManager* screens = GlobalUIManager::Instance();
    if (screens == nullptr)
        return;
    // The order matters: the server's code is looked at only after connection and internal errors
    // are ruled out. A code of 409 gets the conflict popup, any other the general API notice.
    if (answer.HasConnectionError()) {
        // The player may tap "Try again" after this popup is gone, hence the checked Ref. A retry
        // goes through ConnectToFacebook and so raises its analytics event again.
        const engine::Ref<FriendInvitePopup> self(this);
        screens->ShowConnectionErrorNotification("Cancel", "Try again", nullptr, [self] {
            if (self)
                self->ConnectToFacebook();
        });
    } else if (answer.Result == Internal::InternalError) {
        screens->ShowInternalErrorNotification(nullptr);
    } else if (answer.ServerResponse.ResponseApiData.Code == kConflictCode) {
        if (toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kConflictTemplate)) {
            popup->set_hideOnClickOverlay(true);
            popup->SetLabelsTexts({kConflictTitle, kConflictText});
            popup->SetButtonsLabels({"Ok"});
            popup->Show(false);
        }
    } else {
        screens->ShowApiErrorNotification(answer.ServerResponse.ResponseApiData, nullptr);
    }
}
