#pragma once

#include <deque>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "device/AppleSignIn.h"

namespace device {

// Stands in for Sign in with Apple. Each call takes the next scripted answer
// of its kind (a dialog or quick login without one is cancelled; a state
// query without one answers NotFound) and queues it; Update() delivers what
// was queued before it. Tests script answers and read back the calls.
class SimulatedAppleSignIn : public AppleSignIn {
public:
    using Answer = std::variant<Credential, Error>;
    using StateAnswer = std::variant<CredentialState, Error>;

    struct DialogCall {
        LoginOptions options;
        std::string nonce;
        std::string state;
    };

    void set_supported(bool value) { supported_ = value; }
    void ScriptSignIn(Answer answer) { signIns_.push_back(std::move(answer)); }
    void ScriptQuickLogin(Answer answer) { quickLogins_.push_back(std::move(answer)); }
    void ScriptCredentialState(StateAnswer answer) { states_.push_back(std::move(answer)); }
    // The service tells the app that the user withdrew the app's access.
    void RevokeCredentials(const std::string& text);

    const std::vector<DialogCall>& dialogs() const { return dialogs_; }
    int quickLoginCalls() const { return quickLoginCalls_; }
    const std::vector<std::string>& stateQueries() const { return stateQueries_; }
    bool hasRevokedCallback() const { return static_cast<bool>(onRevoked_); }

    bool IsSupported() const override { return supported_; }
    void GetCredentialState(const std::string& userId, std::function<void(CredentialState)> onState,
                            ErrorCallback onError) override;
    void LoginWithAppleId(const LoginOptions& options, const std::string& nonce,
                          const std::string& state, CredentialCallback onCredential,
                          ErrorCallback onError) override;
    void QuickLogin(CredentialCallback onCredential, ErrorCallback onError) override;
    void SetCredentialsRevokedCallback(std::function<void(const std::string&)> onRevoked) override {
        onRevoked_ = std::move(onRevoked);
    }
    void Update() override;

private:
    void Deliver(Answer answer, CredentialCallback onCredential, ErrorCallback onError);

    bool supported_ = false;
    std::deque<Answer> signIns_;
    std::deque<Answer> quickLogins_;
    std::deque<StateAnswer> states_;
    std::vector<std::function<void()>> pending_;
    std::function<void(const std::string&)> onRevoked_;
    std::vector<DialogCall> dialogs_;
    int quickLoginCalls_ = 0;
    std::vector<std::string> stateQueries_;
};

}  // namespace device
