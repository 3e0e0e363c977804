// The loading after sign-in (wallet, score, bots, strictly one after the
// other), sign-out, the local sign-out and account deletion.
#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>
#include <utility>

#include "accounts/AppleAuthenticationManager.h"
#include "accounts/BusyOverlay.h"
#include "accounts/NotificationManager.h"
#include "accounts/PermissionManager.h"
#include "accounts/UserManager.h"
#include "accounts/UserManagerState.h"
#include "api/ApiManager.h"
#include "core/AnalyticsManager.h"
#include "data/JsonRecord.h"
#include "data/MessageData.h"
#include "data/UserFullData.h"
#include "device/FacebookClient.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "economy/VirtualGoodsManager.h"
#include "engine/Debug.h"
#include "engine/StaticState.h"

using Result = ServerResponse::ServerResult;
using Internal = InternalResponse::InternalResult;
using Status = UserManager::ProgressStatus;

namespace {

constexpr int kLoadingSteps = 3;

// One loading run: the three step states and the response that ends it.
struct LoadingRun {
    Status wallet = Status::None;
    Status score = Status::None;
    Status bots = Status::None;
    InternalResponse response;
};

// The answer of a manager's request sets its step's state; a failure's
// response becomes the run's.
UserManager::InternalCallback StepAnswer(const std::shared_ptr<LoadingRun>& run,
                                         Status LoadingRun::*step) {
    return [run, step](InternalResponse answer) {
        if (answer.Result == Internal::Completed) {
            (*run).*step = Status::Completed;
        } else {
            (*run).*step = Status::Error;
            run->response = std::move(answer);
        }
    };
}

void SendDesignEvent(std::string_view name) {
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(std::string(name));
}

// The score counterpart of StepAnswer, needed because the score arrives as a raw server answer
// that must still be parsed. Each path ends by setting the step's state; a path that left it at
// Processing would keep LoadDependencies waiting forever.
void StoreScore(const std::shared_ptr<LoadingRun>& run, const ServerResponse& answer) {
    if (answer.Result != Result::Completed) {
        run->response.Result = Internal::NetworkError;
        run->response.MessageInReadableFormat = "Couldn't load score data";
        run->response.ServerResponse = answer;
        run->score = Status::Error;
        return;
    }
    try {
        std::shared_ptr<ScoreData> score = JsonRecord::Parse<ScoreData>(answer.Data.value_or(""));
        // Without a player the score is discarded, yet the step still counts as completed.
        // LoadDependencies checks for the player at its end.
        if (const auto& player = UserManager::PlayerData())
            player->set_Score(score);
        run->score = Status::Completed;
    } catch (const std::exception& exception) {
        UserManager::DebugLog(std::string("Couldn't parse score data: ") + exception.what());
        run->response.Result = Internal::InternalError;
        run->response.MessageInReadableFormat = "Couldn't parse score data";
        run->response.ServerResponse = answer;
        run->score = Status::Error;
    }
}

// A pooled profile-change message names a user whose record is out of date.
void RefreshChangedProfiles() {
    for (const auto& message :
         NotificationManager::TryGetAllMessageByType(MessageData::MessageType::ProfileChanged)) {
        const JsonNode id = message->Data().Find("user_id");
        // The force flag is needed because GetUser would otherwise return the outdated record it
        // already knows. Messages whose user_id is absent or not a text are skipped.
        if (id.is_string())
            UserManager::GetUser(std::string(id.String()), true);
    }
}

// The stored kind is compared without regard to letter case, and the enum's own spelling is
// returned. If no kind matches, the linked identities decide, with Apple first: an account linked
// to both Apple and Facebook counts as Apple.
std::string LoginTypeOfAccount(const UserData& user) {
    for (UserManager::LoginType type :
         {UserManager::LoginType::Email, UserManager::LoginType::Facebook,
          UserManager::LoginType::Apple}) {
        std::string name = ::ToString(type);
        if (name.size() == user.user_type.size() &&
            std::equal(name.begin(), name.end(), user.user_type.begin(),
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            return name;
    }
    // Older accounts carry no kind: tell it from the linked identities.
    if (!user.apple_id.empty())
        return ::ToString(UserManager::LoginType::Apple);
    if (user.facebook_connected)
        return ::ToString(UserManager::LoginType::Facebook);
    return ::ToString(UserManager::LoginType::None);
}

}  // namespace

void UserManager::ReportProgress(float value) const {
    if (UpdateProgressDelegate)
        UpdateProgressDelegate(value);
}

// Runs as a coroutine: each step marks itself Processing, sends its request and waits until the
// callback changes the state. A failed step ends the run at once, so the later requests are not
// sent. Both outcomes raise OnAuthenticationAttemptComplete, but only a full run with a player
// goes on to OnUserAuthChange.
engine::Routine UserManager::LoadDependencies(LoginType type, InternalResponse response) {
    DebugLog(std::string("LoadDependencies. LoginType: ") + ::ToString(type) +
             ", Internal Response: " + response.ToString());
    auto run = std::make_shared<LoadingRun>();
    run->response = std::move(response);
    // Progress is reported as a step starts, not when it ends: a third for the wallet, two thirds
    // for the score and 1 for the bots.
    const float step = 1.0f / kLoadingSteps;

    ReportProgress(step);
    // Set before the request, because a callback may run inside the call. Set afterwards, it would
    // overwrite the finished state and the wait below would never end.
    run->wallet = Status::Processing;
    VirtualGoodsManager::UpdateUserBalance(StepAnswer(run, &LoadingRun::wallet));
    auto walletAnswered = [run] { return run->wallet != Status::Processing; };
    co_await engine::WaitUntil(walletAnswered);
    if (run->wallet == Status::Error) {
        ThrowDependencyLoadingError(type, run->response);
        co_return;
    }

    ReportProgress(2 * step);
    run->score = Status::Processing;
    ApiManager::RequestPlayerScore([run](ServerResponse answer) { StoreScore(run, answer); });
    auto scoreAnswered = [run] { return run->score != Status::Processing; };
    co_await engine::WaitUntil(scoreAnswered);
    if (run->score == Status::Error) {
        ThrowDependencyLoadingError(type, run->response);
        co_return;
    }

    ReportProgress(3 * step);
    run->bots = Status::Processing;
    // Bots are kept in the shared state, so a second sign-in in the same world skips this request.
    if (UserManagerState::Get().bots) {
        run->bots = Status::Completed;
    } else {
        GetBots(StepAnswer(run, &LoadingRun::bots));
    }
    auto botsAnswered = [run] { return run->bots != Status::Processing; };
    co_await engine::WaitUntil(botsAnswered);
    if (run->bots == Status::Error) {
        ThrowDependencyLoadingError(type, run->response);
        co_return;
    }

    // Past 1 on purpose: the progress bar shows anything from 1 up as full.
    ReportProgress(4 * step);
    // The response passed in may hold another result; it becomes Completed only now that all three
    // steps have succeeded.
    run->response.Result = Internal::Completed;
    BusyOverlay::Hide();
    BusyOverlay::UnblockInput();
    OnAuthenticationAttemptComplete(type, run->response);

    // Read only after the event above, since a listener may have signed the player out. The copy
    // keeps the record alive while the listeners below run.
    std::shared_ptr<UserFullData> player = PlayerData();
    if (!player || !player->user)
        co_return;
    SendDesignEvent(player->IsNewUser ? AnalyticsManager::REGISTRATION : AnalyticsManager::LOGIN);
    if (player->user->id.empty())
        engine::Debug::LogError("On Auth completed user id is null!");
    // Set before OnUserAuthChange so that its listeners already see the record marked as the
    // player.
    player->user->IsPlayer = true;
    OnUserAuthChange(player, true);
    RefreshChangedProfiles();
}

// Throws nothing, despite its name: it logs the reason, frees the screen and reports the failed
// attempt. The caller has to end the coroutine itself with co_return. The player data is left as
// it is.
void UserManager::ThrowDependencyLoadingError(LoginType type, const InternalResponse& response) {
    DebugLog(std::string("Critical error, couldn't get dependency data. Login type: ") +
             ::ToString(type) + ", reason: " + response.MessageInReadableFormat.value_or("") +
             ", Msg: " + response.ServerResponse.Message.value_or(""));
    BusyOverlay::Hide();
    BusyOverlay::UnblockInput();
    OnAuthenticationAttemptComplete(type, response);
}

// Three steps in a chain: unregister the push token, end the session on the server, then sign out
// locally. The local part runs only if the server confirmed the logout; after a failure the player
// stays signed in and the error goes to the crash reports.
void UserManager::Logout() {
    const auto& player = PlayerData();
    if (!player || !player->user) {
        engine::Debug::LogWarning("User Manager :: Logout without a signed-in player");
        return;
    }
    DebugLog("Defined login type: " + LoginTypeOfAccount(*player->user));
    // Comes first, while the session still exists. Its result is only logged, and the logout
    // request follows even if it failed.
    ApiManager::RequestUnregisterNotifications(
        NotificationManager::PushToken(), [](ServerResponse unregistered) {
            DebugLog(std::string("Unregister notifications result: ") +
                     ::ToString(unregistered.Result));
            const auto& current = PlayerData();
            ApiManager::RequestLogout(
                current ? current->access_token : std::string(), [](ServerResponse answer) {
                    if (answer.Result == Result::Completed) {
                        // ClientLogout may have run from elsewhere while the request was under
                        // way, so the player is checked again.
                        if (PlayerData())
                            ClientLogout(true);
                        return;
                    }
                    AnalyticsManager::CrashReports::LogException("Logout error: " +
                                                                 answer.ToString());
                });
        });
}

// Signs out on this device without asking the server. With deleteCredentials false, the stored
// email, Apple and Facebook sign-ins are left alone.
void UserManager::ClientLogout(bool deleteCredentials) {
    DebugLog(std::string("User logout. Delete credentials? ") +
             (deleteCredentials ? "True" : "False"));
    // A copy, not a reference: set_PlayerData(nullptr) below drops the shared one, and the record
    // must last to the end of this method.
    std::shared_ptr<UserFullData> player = PlayerData();
    if (!player) {
        engine::Debug::LogWarning("User Manager :: Nobody is signed in");
        return;
    }
    if (player->user)
        player->user->IsPlayer = false;
    // Listeners are called while the user's data is still intact; Dispose and the clearing of the
    // player follow only afterwards.
    OnUserAuthChange(player, false);
    PermissionManager::RevokeGeneralConsent();
    if (player->user)
        player->user->Dispose();
    set_PlayerData(nullptr);
    if (!deleteCredentials)
        return;
    DeleteEmailCredentials();
    if (std::shared_ptr<AppleLoginData> apple = AppleAuthenticationManager::AppleCredentials())
        apple->Dispose();
    device::FacebookClient& facebook = device::Services::Get<device::FacebookClient>();
    if (facebook.IsLoggedIn())
        facebook.LogOut();
}

void UserManager::DeleteUser(std::function<void(ServerResponse)> onComplete) {
    ApiManager::RequestAccountDelete([onComplete](ServerResponse answer) {
        // Called for failures too, and before the local sign-out, so on success the callback can
        // still read the player. It may also sign out itself, hence the check before ClientLogout.
        if (onComplete)
            onComplete(answer);
        if (answer.Result != Result::Completed) {
            AnalyticsManager::CrashReports::LogException("Logout error: " + answer.ToString());
            return;
        }
        SendDesignEvent(AnalyticsManager::DELETE_USER);
        if (PlayerData())
            ClientLogout(true);
    });
}
