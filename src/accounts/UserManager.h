#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "api/InternalResponse.h"
#include "api/ServerResponse.h"
#include "core/Singleton.h"
#include "device/FacebookClient.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/Texture.h"

class AppleLoginData;
class BaseUserData;
class BotData;
class EmailCredentials;
class UserFullData;

// The player's account: sign-in (silent, e-mail, Facebook, Apple, sign-up)
// through one completion step, the loading after sign-in (wallet, score,
// bots), sign-out and account deletion, and the user directory (one shared
// record per user, cached in memory and in the save-game store, connections,
// bots, blocking, the random-opponent placeholder and the avatar upload).
class UserManager : public Singleton<UserManager> {
public:
    enum class LoginType : std::int32_t { None = 0, Email = 1, Facebook = 2, Apple = 3 };
    enum class ProgressStatus : std::int32_t { None = 0, Processing = 1, Completed = 2, Error = 3 };
    using UpdateProgress = std::function<void(float)>;
    using InternalCallback = std::function<void(InternalResponse)>;

    static constexpr const char* EMAIL_CREDENTIALS_KEY = "email-credentials";
    static constexpr const char* USERS_KEY_PREFIX = "users/";
    static constexpr const char* SIGNUP_FACEBOOK_EVENT = "signup";
    static constexpr const char* DEFAULT_BOT_PICTURE = "default_bot_texture.png";

    // ---- Sign-in and the signed-in state ----

    // The signed-in player; none while nobody is signed in. Setting it logs
    // the record's description (its id only).
    static const std::shared_ptr<UserFullData>& PlayerData();
    static void set_PlayerData(std::shared_ptr<UserFullData> player);

    // Every attempt started here ends with one raise: (flow, outcome). The
    // outcome never carries data.
    static engine::Event<LoginType, InternalResponse> OnAuthenticationAttemptComplete;
    // The sign-in broadcast: (player, signed in).
    static engine::Event<std::shared_ptr<UserFullData>, bool> OnUserAuthChange;

    // Starts the first silent sign-in that applies (signed-in Facebook
    // account, stored e-mail credentials, Apple refresh token); false when
    // none applies or the Facebook token has expired.
    bool TrySilentAuthentication();
    void LoginWithEmail(const std::string& email, const std::string& password);
    void RegisterWithEmail(const std::string& email, const std::string& password);
    void LoginWithFacebook();
    // Links Facebook to the signed-in account.
    void FacebookConnect();
    // Whether this device has Facebook at all: where it has not, no screen
    // offers a Facebook control, since its dialog could only fail.
    static bool FacebookOnThisDevice();
    void LoginWithApple();
    // The completion step every sign-in answer passes through.
    void LoginRequestCompleted(LoginType type, ServerResponse serverResponse);
    // The Apple service's answer to the native flow.
    void AppleCredentialsReceived(std::shared_ptr<AppleLoginData> data);

    static bool HasEmailLoginCredentials();
    static std::shared_ptr<EmailCredentials> GetEmailLoginCredentials();
    static void SaveEmailCredentials(const std::string& email, const std::string& password);
    static void DeleteEmailCredentials();
    // Stores the player's current address with the new password.
    static void UpdateEmailCredentials(const std::string& newPassword);
    static std::string DefaulTestEmail();

    // ---- Loading after sign-in, sign-out and deletion ----

    engine::Routine LoadDependencies(LoginType type, InternalResponse response);
    void ThrowDependencyLoadingError(LoginType type, const InternalResponse& response);
    void Logout();
    // Local sign-out; needs a signed-in player.
    static void ClientLogout(bool deleteCredentials);
    void DeleteUser(std::function<void(ServerResponse)> onComplete);

    // ---- User directory ----

    static std::shared_ptr<BaseUserData> GetUser(const std::string& id, bool forceUpdate = false);
    static std::shared_ptr<BaseUserData> AddUser(std::shared_ptr<BaseUserData> userData);
    // The bot list at once when held (and the callback answered), else null
    // and the list is requested.
    static const std::vector<std::shared_ptr<BotData>>* GetBots(InternalCallback callback);
    static void GetConnections(InternalCallback callback);
    static bool IsUserInConnections(const std::shared_ptr<BaseUserData>& user);
    static void GetEligibleConnections(const std::string& topicId, bool fullList,
                                       InternalCallback callback);
    static void BlockUser(std::shared_ptr<BaseUserData> user, InternalCallback callback);
    void ChangeAvatarImage();

    static const std::map<std::string, std::shared_ptr<BaseUserData>>& UsersDictionary();
    static bool IsRequestingConnections();
    // The placeholder that stands for a random opponent.
    static const std::shared_ptr<BaseUserData>& RandomOpponentUserData();

    static engine::Event<InternalResponse> OnConnectionsLoaded;
    static engine::Event<std::shared_ptr<BaseUserData>> OnConnectionBlocked;
    static engine::Event<std::vector<std::shared_ptr<BotData>>> OnBotsDataLoaded;
    static engine::Event<std::shared_ptr<BaseUserData>> OnConnectionAdded;

    // "User Manager :: " + text; these lines are always written.
    static void DebugLog(const std::string& text);

    // Scene values.
    std::string _defaultEmail;
    std::array<engine::TexturePtr, 3> _defaultBotAvatars;
    engine::TexturePtr _randomUserAvatar;
    bool _simulateFriends = false;
    // The one listener of the loading's progress (the preloader).
    UpdateProgress UpdateProgressDelegate;

    bool requestingFacebookLogin() const { return _requestingFBLogin; }

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    // A request callback that hands the answer to the completion step.
    std::function<void(ServerResponse)> CompleteAs(LoginType type);
    void StartFacebookDialog();
    void FacebookAuthCallback(const device::FacebookClient::LoginResult& result);
    void FacebookConnectAnswered(const ServerResponse& response);
    void EmailLoginAnswered(const std::string& email, const std::string& password,
                            ServerResponse response);
    void EmailRegistrationAnswered(const std::string& email, const std::string& password,
                                   ServerResponse response);
    void AppleRefreshAnswered(ServerResponse response);
    void ReportSignUp(LoginType type);
    void ReportProgress(float value) const;
    void InitializeFacebook();

    bool _requestingFBLogin = false;
};

const char* ToString(UserManager::LoginType type);
