/*
 * Plays the login and account side of the SDK from a queue of scripted outcomes, with its state
 * held in memory. Init and login post their completion through FrameCall, so callers get the
 * answer after the call has returned, while logging out and app events take effect at once.
 */
#include "device/SimulatedFacebookClient.h"

#include <utility>

#include "device/FrameCall.h"

namespace device {

std::shared_ptr<FacebookClient> FacebookClient::CreateDefault() {
    return std::make_shared<SimulatedFacebookClient>();
}

std::string FacebookClient::LoginResult::ToString() const {
    return std::string("{cancelled: ") + (cancelled ? "True" : "False") + ", error: \"" + error +
           "\"}";
}

void SimulatedFacebookClient::ScriptLoginSuccess(AccessToken token) {
    Outcome outcome;
    outcome.kind = Outcome::Kind::Success;
    outcome.token = std::move(token);
    outcomes_.push_back(std::move(outcome));
}

void SimulatedFacebookClient::ScriptLoginCancel() {
    // A default Outcome already has the kind Cancel.
    outcomes_.push_back(Outcome{});
}

void SimulatedFacebookClient::ScriptLoginFailure(std::string error) {
    Outcome outcome;
    outcome.kind = Outcome::Kind::Failure;
    outcome.error = std::move(error);
    outcomes_.push_back(std::move(outcome));
}

void SimulatedFacebookClient::Init(std::function<void()> onInitComplete) {
    ++initCalls_;
    FrameCall::Post([this, done = std::move(onInitComplete)] {
        // Set before done runs, so the callback can read IsInitialized. The script's flag is read
        // in the posted call, so a set_initSucceeds made after Init but before that frame still
        // counts.
        initialized_ = initSucceeds_;
        if (done)
            done();
    });
}

void SimulatedFacebookClient::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                       std::function<void(LoginResult)> onResult) {
    loginRequests_.push_back(permissions);
    Outcome outcome;
    if (!outcomes_.empty()) {
        outcome = std::move(outcomes_.front());
        outcomes_.pop_front();
    }
    // A count, since logins can overlap: two requested before the frame call make it 2, and
    // dialogOpen stays true until both are answered.
    ++openDialogs_;
    FrameCall::Post([this, outcome = std::move(outcome), onResult = std::move(onResult)] {
        // The dialog is closed and the account stored before onResult, so the callback sees the
        // new state and may start another login.
        --openDialogs_;
        LoginResult result;
        switch (outcome.kind) {
            case Outcome::Kind::Success:
                account_ = outcome.token;
                break;
            case Outcome::Kind::Cancel:
                result.cancelled = true;
                break;
            case Outcome::Kind::Failure:
                result.error = outcome.error;
                break;
        }
        if (onResult)
            onResult(result);
    });
}

void SimulatedFacebookClient::LogOut() {
    ++logOuts_;
    account_.reset();
}

void SimulatedFacebookClient::LogAppEvent(const std::string& name,
                                          const std::map<std::string, std::string>& parameters) {
    appEvents_.push_back({name, parameters});
}

}  // namespace device
