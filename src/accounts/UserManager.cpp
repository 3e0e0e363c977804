// Sign-in and the signed-in state: the flows, the stored e-mail login and the
// one completion step that every sign-in answer passes through.
#include "accounts/UserManager.h"

#include <chrono>
#include <ctime>
#include <exception>
#include <utility>

#include "accounts/AppleAuthenticationManager.h"
#include "accounts/BusyOverlay.h"
#include "accounts/EmailCredentials.h"
#include "accounts/PermissionManager.h"
#include "accounts/UserManagerState.h"
#include "api/ApiManager.h"
#include "core/AnalyticsManager.h"
#include "data/JsonRecord.h"
#include "data/UserFullData.h"
#include "device/AttributionService.h"
#include "device/FrameCall.h"
#include "device/GameplayAnalytics.h"
#include "device/SaveGameStore.h"
#include "device/Services.h"
#include "engine/Debug.h"
#include "engine/StaticState.h"

using Result = ServerResponse::ServerResult;
using Internal = InternalResponse::InternalResult;
using Progression = device::GameplayAnalytics::ProgressionStatus;

engine::Event<UserManager::LoginType, InternalResponse>
    UserManager::OnAuthenticationAttemptComplete;
engine::Event<std::shared_ptr<UserFullData>, bool> UserManager::OnUserAuthChange;

namespace {

// Both events are static and outlive any one manager, so handlers left subscribed have to be
// dropped here, not by a destructor.
engine::StaticReset resetEvents{[] {
    UserManager::OnAuthenticationAttemptComplete.Clear();
    UserManager::OnUserAuthChange.Clear();
}};

// Asked for by the one dialog that sign-in and account linking share, so a change here affects
// both.
const std::vector<std::string> kFacebookReadPermissions{"public_profile", "email", "user_friends"};

device::FacebookClient& Facebook() {
    return device::Services::Get<device::FacebookClient>();
}

device::SaveGameStore& Store() {
    return device::Services::Get<device::SaveGameStore>();
}

// StartFacebookDialog sends Start; FacebookConnectAnswered sends Complete or Fail once the server
// has answered a link request.
void SendProgression(Progression status) {
    device::Services::Get<device::GameplayAnalytics>().SendProgressionEvent(
        status, std::string(AnalyticsManager::FACEBOOK_LOGIN));
}

std::string Bool(bool value) {
    return value ? "True" : "False";
}

std::string UtcText(std::chrono::system_clock::time_point time) {
    // The lowest time point marks a missing expiry. It is caught first because it is no real date
    // to convert.
    if (time == std::chrono::system_clock::time_point::min())
        return "unset";
    std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // A time with a four-digit year takes 19 characters and the terminating null, well within the
    // 32 bytes.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

// A token without an expiry counts as expired, so silent sign-in never sends one whose lifetime is
// unknown.
bool TokenExpired(const device::FacebookClient::AccessToken& token) {
    return token.expirationTime == std::chrono::system_clock::time_point::min() ||
           token.expirationTime < std::chrono::system_clock::now();
}

// Builds the outcome handed to listeners. Leave the server response out when the attempt ended
// before a server was asked, and pass no message when there is nothing to tell the player.
InternalResponse Outcome(Internal result, std::optional<std::string> message,
                         ServerResponse serverResponse = {}) {
    InternalResponse response;
    response.Result = result;
    response.MessageInReadableFormat = std::move(message);
    response.ServerResponse = std::move(serverResponse);
    return response;
}

}  // namespace

// The text is also sent as the type of the sign-up event in ReportSignUp, so rewording a name
// changes the reported data as well as the log. A value outside the enum ends as "None".
const char* ToString(UserManager::LoginType type) {
    switch (type) {
        case UserManager::LoginType::Email:
            return "Email";
        case UserManager::LoginType::Facebook:
            return "Facebook";
        case UserManager::LoginType::Apple:
            return "Apple";
        case UserManager::LoginType::None:
            break;
    }
    return "None";
}

void UserManager::DebugLog(const std::string& text) {
    engine::Debug::Log("User Manager :: " + text);
}

// ---- The signed-in player

const std::shared_ptr<UserFullData>& UserManager::PlayerData() {
    return UserManagerState::Get().player;
}

void UserManager::set_PlayerData(std::shared_ptr<UserFullData> player) {
    UserManagerState::Get().player = std::move(player);
    // Read back from the state because the argument has been moved from and is empty by now. Null
    // is a valid value here and is logged as such.
    const auto& current = UserManagerState::Get().player;
    DebugLog("Player set to: " + (current ? current->ToString() : std::string("null")));
}

// ---- Stored e-mail login

bool UserManager::HasEmailLoginCredentials() {
    // Tells that something is stored, not that it can be read: GetEmailLoginCredentials can still
    // return null after this was true.
    return Store().Exists(EMAIL_CREDENTIALS_KEY);
}

std::shared_ptr<EmailCredentials> UserManager::GetEmailLoginCredentials() {
    if (!HasEmailLoginCredentials())
        return nullptr;
    std::optional<std::string> text = Store().LoadProtected(EMAIL_CREDENTIALS_KEY);
    // Nothing stored returns null quietly above, while a failed load or unreadable text is logged
    // as an error. Callers see null in all three cases.
    if (!text) {
        engine::Debug::LogError("User Manager :: Couldn't load the e-mail credentials: " +
                                Store().lastError());
        return nullptr;
    }
    try {
        return JsonRecord::Parse<EmailCredentials>(*text);
    } catch (const std::exception& exception) {
        engine::Debug::LogError(
            std::string("User Manager :: Couldn't read the e-mail credentials: ") +
            exception.what());
        return nullptr;
    }
}

// Address and password are written together as one record under one key. A failed save is only
// logged, so the sign-in that led here carries on and the player merely has to type the login
// again next time.
void UserManager::SaveEmailCredentials(const std::string& email, const std::string& password) {
    EmailCredentials credentials;
    credentials.Email = email;
    credentials.Password = password;
    if (!Store().SaveProtected(EMAIL_CREDENTIALS_KEY, JsonRecord::ToIndentedText(credentials)))
        engine::Debug::LogError("User Manager :: Couldn't save the e-mail credentials: " +
                                Store().lastError());
}

void UserManager::DeleteEmailCredentials() {
    Store().Delete(EMAIL_CREDENTIALS_KEY);
}

void UserManager::UpdateEmailCredentials(const std::string& newPassword) {
    const auto& player = PlayerData();
    // The address comes from the signed-in record, so without one there is nothing to pair the new
    // password with and the stored login is left alone.
    if (!player || !player->user)
        return;
    SaveEmailCredentials(player->user->email, newPassword);
}

std::string UserManager::DefaulTestEmail() {
    // The address is a scene value of the manager, so it reads as empty while no manager exists.
    UserManager* manager = Instance();
    return manager != nullptr ? manager->_defaultEmail : std::string();
}

// ---- Silent sign-in

bool UserManager::TrySilentAuthentication() {
    device::FacebookClient& facebook = Facebook();
    // All three facts are gathered before the choice, so that one log line explains which way was
    // taken. A true result means that a request was started, not that it succeeded; the outcome
    // comes later through OnAuthenticationAttemptComplete.
    bool facebookSignedIn = facebook.IsLoggedIn();
    bool hasEmailCredentials = HasEmailLoginCredentials();
    bool canUseAppleToken = AppleAuthenticationManager::CanLoginUsingRefreshToken();
    DebugLog("TrySilentAuthentication. Facebook logged in: " + Bool(facebookSignedIn) +
             ", has email credentials: " + Bool(hasEmailCredentials) +
             ", can login using Apple refresh token: " + Bool(canUseAppleToken));

    if (facebookSignedIn) {
        std::optional<device::FacebookClient::AccessToken> token = facebook.CurrentAccessToken();
        // An unusable token ends this call with false, even if an e-mail login or Apple token is
        // at hand. Logging out drops the stale session, so that a later call can get past the
        // Facebook branch.
        if (!token || TokenExpired(*token)) {
            DebugLog("Facebook token expired! Silent login is impossible.");
            facebook.LogOut();
            return false;
        }
        DebugLog("FB token expiration time: " + UtcText(token->expirationTime) +
                 ", now: " + UtcText(std::chrono::system_clock::now()));
        ApiManager::RequestFacebookLogin(token->tokenString, CompleteAs(LoginType::Facebook));
        return true;
    }
    if (hasEmailCredentials) {
        // Credentials that exist but can't be read don't end the search: control falls through to
        // the Apple token.
        if (std::shared_ptr<EmailCredentials> stored = GetEmailLoginCredentials()) {
            LoginWithEmail(stored->Email, stored->Password);
            return true;
        }
    }
    // This check also guards the call below, which uses the Apple credentials without a null test
    // of its own.
    if (canUseAppleToken) {
        ApiManager::RequestAppleLoginUsingRefreshToken(
            AppleAuthenticationManager::AppleCredentials()->RefreshToken(),
            CompleteAs(LoginType::Apple));
        return true;
    }
    return false;
}

// ---- E-mail sign-in and sign-up

void UserManager::LoginWithEmail(const std::string& email, const std::string& password) {
    // The answer may come after the manager is gone, so the callback keeps a Ref and tests it
    // before use. Address and password are captured by value because the caller's strings need not
    // live that long.
    engine::Ref<UserManager> self(this);
    ApiManager::RequestEmailLogin(
        email, password, [self, email, password](ServerResponse response) {
            if (self)
                self->EmailLoginAnswered(email, password, std::move(response));
        });
}

void UserManager::EmailLoginAnswered(const std::string& email, const std::string& password,
                                     ServerResponse response) {
    // The login is stored after the server has accepted it, so a mistyped password never replaces
    // a working one. Any other result, a timeout included, withdraws the general consent, also
    // when the attempt was a silent one, since TrySilentAuthentication comes through
    // LoginWithEmail.
    if (response.Result == Result::Completed) {
        // The test account is typed in by the developer each time.
        if (email != _defaultEmail)
            SaveEmailCredentials(email, password);
    } else {
        PermissionManager::RevokeGeneralConsent();
    }
    // Must stay last: it moves the response away, and it grants the consent and raises the outcome
    // for both branches above.
    LoginRequestCompleted(LoginType::Email, std::move(response));
}

void UserManager::RegisterWithEmail(const std::string& email, const std::string& password) {
    engine::Ref<UserManager> self(this);
    ApiManager::RequestEmailRegistration(
        email, password, [self, email, password](ServerResponse response) {
            if (self)
                self->EmailRegistrationAnswered(email, password, std::move(response));
        });
}

void UserManager::EmailRegistrationAnswered(const std::string& email, const std::string& password,
                                            ServerResponse response) {
    // Follows the same pattern as EmailLoginAnswered, but without the exception for the test
    // account: each address that registers successfully is stored.
    if (response.Result == Result::Completed)
        SaveEmailCredentials(email, password);
    else
        PermissionManager::RevokeGeneralConsent();
    // The answer carries the new account's tokens: its body stays out of the log.
    DebugLog(std::string("RegisterWithEmail callback. Server result: ") +
             ::ToString(response.Result) + ", response data: secured_data");
    LoginRequestCompleted(LoginType::Email, std::move(response));
}

// ---- Facebook

void UserManager::LoginWithFacebook() {
    BusyOverlay::Show("Logging in\nusing Facebook...");
    DebugLog("LoginWithFacebook");
    StartFacebookDialog();
}

void UserManager::FacebookConnect() {
    BusyOverlay::Show("Logging in\nusing Facebook...");
    StartFacebookDialog();
}

void UserManager::StartFacebookDialog() {
    // Set before the dialog is opened. If the client answered at once, setting it afterwards would
    // leave the flag on with no dialog pending, and the next return to the app would hide an
    // overlay that belongs to something else.
    _requestingFBLogin = true;
    engine::Ref<UserManager> self(this);
    Facebook().LogInWithReadPermissions(kFacebookReadPermissions,
                                        [self](device::FacebookClient::LoginResult result) {
                                            if (self)
                                                self->FacebookAuthCallback(result);
                                        });
    SendProgression(Progression::Start);
}

bool UserManager::FacebookOnThisDevice() {
    return Facebook().IsAvailable();
}

void UserManager::FacebookAuthCallback(const device::FacebookClient::LoginResult& result) {
    BusyOverlay::Hide();
    _requestingFBLogin = false;
    device::FacebookClient& facebook = Facebook();
    DebugLog("FacebookAuthCallback. result: " + result.ToString() + ", is logged in? " +
             Bool(facebook.IsLoggedIn()));

    std::optional<device::FacebookClient::AccessToken> token = facebook.CurrentAccessToken();
    // The client's own state decides, not the dialog's result: with a session and a token the
    // attempt goes on to the server, and the result is looked at only when one of them is missing.
    if (facebook.IsLoggedIn() && token) {
        DebugLog("Facebook user id: " + token->userId);
        BusyOverlay::Show("Logging in...");
        engine::Ref<UserManager> self(this);
        // One dialog serves two purposes, told apart here: with a player signed in the token is
        // linked to that account, otherwise it signs in. The test is made when the dialog answers,
        // not when it was opened.
        if (PlayerData()) {
            ApiManager::RequestFacebookConnect(token->tokenString, [self](ServerResponse response) {
                if (self)
                    self->FacebookConnectAnswered(response);
            });
        } else {
            ApiManager::RequestFacebookLogin(token->tokenString, CompleteAs(LoginType::Facebook));
        }
        return;
    }

    InternalResponse response;
    // Cancelling is tested first, so a cancelled dialog that also carries an error text still
    // counts as the player's choice. With neither set, the outcome is Undefined and has no
    // message.
    if (result.cancelled) {
        response = Outcome(Internal::Canceled, "Facebook login attempt been canceled by user");
    } else if (!result.error.empty()) {
        AnalyticsManager::CrashReports::Log("Facebook login error: " + result.error);
        response = Outcome(Internal::NetworkError, result.error);
    } else {
        response = Outcome(Internal::Undefined, std::nullopt);
    }
    // A failed link must not withdraw the consent of a player who is already signed in, so it is
    // revoked only when nobody is.
    if (!PlayerData())
        PermissionManager::RevokeGeneralConsent();
    OnAuthenticationAttemptComplete(LoginType::Facebook, response);
    DebugLog("User cancelled login");
}

void UserManager::FacebookConnectAnswered(const ServerResponse& serverResponse) {
    InternalResponse response;
    response.ServerResponse = serverResponse;
    if (serverResponse.Result == Result::Completed) {
        const auto& player = PlayerData();
        std::shared_ptr<UserData> user = player ? player->user : nullptr;
        try {
            // The player may have signed out while the request was under way. Throwing sends this
            // case through the same handler as an unreadable answer, so both end as InternalError.
            if (!user)
                throw JsonReadError("Nobody is signed in");
            // The answer is written into the existing record in place, so the old values have to
            // be copied first; afterwards CheckForDataUpdate would have nothing to compare with.
            // Filling the shared record, not replacing it, lets its other holders see the new
            // data.
            std::string oldName = user->name;
            std::string oldUsername = user->username;
            std::string oldCharacter = user->character;
            std::string oldPicture = user->profile_picture;
            JsonRecord::PopulateFromText(serverResponse.Data.value_or(""), *user);
            user->CheckForDataUpdate(oldName, oldUsername, oldCharacter, oldPicture);
            response.Result = Internal::Completed;
            SendProgression(Progression::Complete);
        } catch (const std::exception& exception) {
            response.Result = Internal::InternalError;
            response.MessageInReadableFormat = "Couldn't parse user data";
            DebugLog(std::string("Couldn't parse user data on login from: secured_data. Target: "
                                 "UserData Msg: ") +
                     exception.what());
            SendProgression(Progression::Fail);
        }
    } else {
        response.Result = Internal::NetworkError;
        if (serverResponse.Result == Result::TimedOut) {
            response.MessageInReadableFormat = "Couldn't connect API due to bad connection.";
        } else {
            response.MessageInReadableFormat =
                "Couldn't authenticate to API using Facebook credentials";
            // Code 409 means that the Facebook account already belongs to another user, so the
            // general outcome set above is replaced by NotAvailable. The Facebook session is
            // closed too: left open, the next silent sign-in would take the Facebook branch with
            // that account.
            if (serverResponse.ResponseApiData.Code == 409) {
                response.Result = Internal::NotAvailable;
                response.MessageInReadableFormat =
                    "There is a user connected to the same Facebook account already!";
                Facebook().LogOut();
            }
            SendProgression(Progression::Fail);
        }
    }
    OnAuthenticationAttemptComplete(LoginType::Facebook, response);
}

void UserManager::InitializeFacebook() {
    device::FacebookClient& facebook = Facebook();
    // With the SDK already set up, initializing again is skipped and just the activation is
    // reported. Otherwise activation waits for the callback, which checks again because Init can
    // finish without success.
    if (facebook.IsInitialized()) {
        facebook.ActivateApp();
        return;
    }
    facebook.Init([] {
        device::FacebookClient& client = Facebook();
        if (!client.IsInitialized()) {
            DebugLog("Failed to Initialize the Facebook SDK");
            return;
        }
        client.ActivateApp();
        DebugLog("Facebook SDK initialized. Is logged in? " + Bool(client.IsLoggedIn()) + ", ");
    });
}

void UserManager::Start() {
    InitializeFacebook();
    // The placeholder is shared static data, while its picture is a scene value, so it can be
    // filled in no earlier than the manager's start. Without a picture the placeholder stays as it
    // is.
    if (_randomUserAvatar)
        RandomOpponentUserData()->ImageData()->SetTexture(_randomUserAvatar);
}

void UserManager::OnApplicationPause(bool paused) {
    // Back from a login dialog that never answered: leave no overlay behind.
    if (paused || !_requestingFBLogin)
        return;
    // When the dialog did answer, FacebookAuthCallback has already cleared the flag and this is
    // not reached. An answer that arrives after the return is still handled in full, since the
    // callback doesn't look at the flag.
    _requestingFBLogin = false;
    BusyOverlay::Hide();
}

// ---- Sign in with Apple

void UserManager::LoginWithApple() {
    DebugLog("LoginWithApple. HasValidCredentials: " +
             Bool(AppleAuthenticationManager::HasValidCredentials()) +
             ", CanLoginUsingRefreshToken: " +
             Bool(AppleAuthenticationManager::CanLoginUsingRefreshToken()));
    BusyOverlay::Show("Logging in\nusing Apple ID...");
    engine::Ref<UserManager> self(this);
    if (AppleAuthenticationManager::CanLoginUsingRefreshToken()) {
        ApiManager::RequestAppleLoginUsingRefreshToken(
            AppleAuthenticationManager::AppleCredentials()->RefreshToken(),
            [self](ServerResponse response) {
                if (self)
                    self->AppleRefreshAnswered(std::move(response));
            });
        return;
    }
    // Without a refresh token no request is made. NetworkError is the one result that
    // AppleRefreshAnswered turns into the native dialog, so passing it in joins both ways at the
    // same point.
    AppleRefreshAnswered(ServerResponse{.Result = Result::NetworkError});
}

void UserManager::AppleRefreshAnswered(ServerResponse response) {
    // A token the server refused falls back to the dialog, in the same attempt.
    if (response.Result != Result::NetworkError) {
        // Success goes to the completion step, and so does a timeout: a slow connection ends the
        // attempt as failed and doesn't bring up the dialog.
        LoginRequestCompleted(LoginType::Apple, std::move(response));
        return;
    }
    // Subscribed before the service is asked, so an answer raised at once isn't missed.
    // AppleCredentialsReceived removes the handler again, which keeps it to one subscription per
    // attempt.
    AppleAuthenticationManager::OnAppleCredentialsReceive +=
        engine::Delegate<std::shared_ptr<AppleLoginData>>::Bind(
            this, &UserManager::AppleCredentialsReceived);
    if (!AppleAuthenticationManager::CanUseAppleLogin()) {
        // No service to ask: answer the attempt as the service would, later.
        engine::Ref<UserManager> self(this);
        device::FrameCall::Post([self] {
            if (self)
                self->AppleCredentialsReceived(nullptr);
        });
        return;
    }
    AppleAuthenticationManager::Instance()->Login();
}

void UserManager::AppleCredentialsReceived(std::shared_ptr<AppleLoginData> data) {
    // Done first, before any of the returns below. A handler left behind would run the completion
    // step twice on the next attempt. The delegate is matched by object and method, so a newly
    // bound one removes the earlier one.
    AppleAuthenticationManager::OnAppleCredentialsReceive -=
        engine::Delegate<std::shared_ptr<AppleLoginData>>::Bind(
            this, &UserManager::AppleCredentialsReceived);
    // Null means there was no service or no answer to use; it ends the attempt as a network error.
    if (!data) {
        LoginRequestCompleted(LoginType::Apple, ServerResponse{.Result = Result::NetworkError});
        return;
    }
    if (data->IsValid()) {
        DebugLog("AppleCredentialsReceived: " + data->ToString() + ", is valid? True");
        // The Apple dialog only yields an authorization code. The account itself comes from the
        // server, whose answer goes through the completion step like those of the other flows.
        ApiManager::RequestAppleLoginUsingCredentials(data->AuthorizationCode, data->Fullname,
                                                      CompleteAs(LoginType::Apple));
        return;
    }
    DebugLog("Apple login error: " + data->Error);
    // The service reports errors as text, so cancelling is recognised by comparing with the text
    // of its Canceled code. Keeping it apart lets the completion step report the player's choice
    // as Canceled and not as a network failure.
    Result result =
        data->Error == device::AppleSignIn::ToString(device::AppleSignIn::ErrorCode::Canceled)
            ? Result::Canceled
            : Result::NetworkError;
    LoginRequestCompleted(LoginType::Apple, ServerResponse{.Result = result});
}

// ---- The completion step

ApiManager::Callback UserManager::CompleteAs(LoginType type) {
    // The flow is bound into the callback because the server's answer is passed on without it, and
    // the completion step needs it for the event and for the Apple token.
    engine::Ref<UserManager> self(this);
    return [self, type](ServerResponse response) {
        if (self)
            self->LoginRequestCompleted(type, std::move(response));
    };
}

void UserManager::LoginRequestCompleted(LoginType type, ServerResponse serverResponse) {
    DebugLog(std::string("LoginRequestCompleted. type: ") + ::ToString(type) +
             ", server response: " + serverResponse.ToString());
    // Hidden before the result is looked at, so that no failure below can leave the overlay on
    // screen.
    BusyOverlay::Hide();

    // Listeners get just two kinds of failure here: Canceled stays Canceled, and the rest, such as
    // TimedOut, becomes NetworkError. The original server response travels along for those who
    // need the exact cause.
    if (serverResponse.Result != Result::Completed) {
        InternalResponse failed =
            serverResponse.Result == Result::Canceled
                ? Outcome(Internal::Canceled, "User canceled attempt", serverResponse)
                : Outcome(Internal::NetworkError, "Couldn't login to API using credentials",
                          serverResponse);
        OnAuthenticationAttemptComplete(type, failed);
        return;
    }

    PermissionManager::GrantGeneralConsent();

    std::shared_ptr<UserFullData> player;
    try {
        // Parsed into a local first, so an unreadable answer, or one without a user record, leaves
        // the current player and the directory untouched.
        player = JsonRecord::Parse<UserFullData>(serverResponse.Data.value_or(""));
        // Everything after this step works on the account record.
        if (!player->user)
            throw JsonReadError("The answer holds no user record");
    } catch (const std::exception& exception) {
        // The body carries the tokens: only the reason is logged.
        DebugLog(std::string("Couldn't parse user data from: secured_data. Target: UserFullData "
                             "Msg: ") +
                 exception.what());
        OnAuthenticationAttemptComplete(
            type, Outcome(Internal::InternalError, "Couldn't parse user data", serverResponse));
        return;
    }
    set_PlayerData(player);
    // The directory gets the same shared record that the player holds, replacing an older entry
    // with this id. Changes made through one, such as those of a Facebook link, thus show in the
    // other.
    UserManagerState::Get().users[player->user->id] = player->user;

    // The server marks a newly created account with 201, whichever flow was used: a first Facebook
    // login answered with 201 is reported as a sign-up, one answered with 200 is not.
    if (serverResponse.ResponseApiData.Code == 201) {
        player->IsNewUser = true;
        ReportSignUp(type);
    }
    if (type == LoginType::Apple) {
        std::shared_ptr<AppleLoginData> apple = AppleAuthenticationManager::AppleCredentials();
        // The refresh token from this answer is kept for the next silent Apple sign-in. After the
        // dialog there may be credentials to update; if none are held, a new record is made to
        // carry the token.
        if (apple) {
            apple->set_RefreshToken(player->refresh_token);
        } else {
            auto fresh = std::make_shared<AppleLoginData>();
            fresh->LoadRefreshToken(player->refresh_token);
            AppleAuthenticationManager::set_AppleCredentials(fresh);
        }
    }

    // The overlay is already hidden, but the player's data has yet to load, so input is blocked
    // separately to keep the screens below from being used meanwhile.
    BusyOverlay::BlockInput(true);
    InternalResponse loading;
    // A successful attempt isn't announced here: the response goes to LoadDependencies with its
    // result still open. The server response can be moved now because its code was read above.
    loading.Result = Internal::Undefined;
    loading.ServerResponse = std::move(serverResponse);
    StartRoutine(LoadDependencies(type, std::move(loading)));
}

void UserManager::ReportSignUp(LoginType type) {
    // Reporting must not stop a sign-in that has succeeded, so an exception is logged and dropped.
    // If the first service throws, the Facebook event is skipped as well.
    try {
        device::Services::Get<device::AttributionService>().TrackEvent(
            std::string(AnalyticsManager::AttributionTokens::SIGNUP));
        Facebook().LogAppEvent(SIGNUP_FACEBOOK_EVENT, {{"type", ::ToString(type)}});
    } catch (const std::exception& exception) {
        DebugLog(exception.what());
    }
}
