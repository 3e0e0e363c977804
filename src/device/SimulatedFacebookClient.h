#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "device/FacebookClient.h"

namespace device {

// Stands in for the Facebook SDK where there is none. Initialisation finishes
// in the next frame; each login dialog closes in the next frame with the next
// scripted outcome (cancelled when none is scripted). Tests script outcomes
// and read back what the app asked for.
class SimulatedFacebookClient : public FacebookClient {
public:
    struct Outcome {
        enum class Kind { Success, Cancel, Failure } kind = Kind::Cancel;
        AccessToken token;  // for Success
        std::string error;  // for Failure
    };
    struct AppEvent {
        std::string name;
        std::map<std::string, std::string> parameters;
    };

    // Scripting.
    void ScriptLoginSuccess(AccessToken token);
    void ScriptLoginCancel();
    void ScriptLoginFailure(std::string error);
    // An account already signed in, as after an earlier launch.
    void SetSignedInAccount(AccessToken token) { account_ = std::move(token); }
    // Whether Init reports success.
    void set_initSucceeds(bool value) { initSucceeds_ = value; }
    // As if the SDK had already been initialised by the app launch.
    void set_initialized(bool value) { initialized_ = value; }

    // Read back.
    const std::vector<std::vector<std::string>>& loginRequests() const { return loginRequests_; }
    const std::vector<AppEvent>& appEvents() const { return appEvents_; }
    int activations() const { return activations_; }
    int logOuts() const { return logOuts_; }
    int initCalls() const { return initCalls_; }
    // A dialog is open (its answer not yet delivered).
    bool dialogOpen() const { return openDialogs_ > 0; }

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override { ++activations_; }
    bool IsLoggedIn() const override { return account_.has_value(); }
    std::optional<AccessToken> CurrentAccessToken() const override { return account_; }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(LoginResult)> onResult) override;
    void LogOut() override;
    void LogAppEvent(const std::string& name,
                     const std::map<std::string, std::string>& parameters) override;

private:
    std::deque<Outcome> outcomes_;
    std::optional<AccessToken> account_;
    bool initialized_ = false;
    bool initSucceeds_ = true;
    int initCalls_ = 0;
    int activations_ = 0;
    int logOuts_ = 0;
    int openDialogs_ = 0;
    std::vector<std::vector<std::string>> loginRequests_;
    std::vector<AppEvent> appEvents_;
};

}  // namespace device
