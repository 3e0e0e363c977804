/*
 * Answers sign-in, quick login and credential state requests from scripted queues, and holds the
 * replies back until the app pumps Update. A request records itself and takes its answer at once,
 * then parks a closure in pending_ with that answer and the caller's callbacks. Revocation notices
 * go into the same list, so they reach the app in order with the other replies. Without a call to
 * Update no callback runs.
 */
#include "device/SimulatedAppleSignIn.h"

#include <utility>

namespace device {

std::shared_ptr<AppleSignIn> AppleSignIn::CreateDefault() {
    return std::make_shared<SimulatedAppleSignIn>();
}

const char* AppleSignIn::ToString(ErrorCode code) {
    switch (code) {
        case ErrorCode::Unknown:
            return "Unknown";
        case ErrorCode::Canceled:
            return "Canceled";
        case ErrorCode::InvalidResponse:
            return "InvalidResponse";
        case ErrorCode::NotHandled:
            return "NotHandled";
        case ErrorCode::Failed:
            return "Failed";
    }
    return "Unknown";
}

const char* AppleSignIn::ToString(CredentialState state) {
    switch (state) {
        case CredentialState::Revoked:
            return "Revoked";
        case CredentialState::Authorized:
            return "Authorized";
        case CredentialState::NotFound:
            return "NotFound";
        case CredentialState::Transferred:
            return "Transferred";
    }
    return "NotFound";
}

namespace {

AppleSignIn::Error CancelledByUser() {
    return {AppleSignIn::ErrorCode::Canceled, "The user canceled the authorization attempt."};
}

}  // namespace

void SimulatedAppleSignIn::RevokeCredentials(const std::string& text) {
    // The handler is looked up when the notice is delivered, so one set after this call but before
    // Update still receives it.
    pending_.push_back([this, text] {
        if (onRevoked_)
            onRevoked_(text);
    });
}

void SimulatedAppleSignIn::GetCredentialState(const std::string& userId,
                                              std::function<void(CredentialState)> onState,
                                              ErrorCallback onError) {
    stateQueries_.push_back(userId);
    StateAnswer answer = CredentialState::NotFound;
    if (!states_.empty()) {
        // The answer is bound to the query here, so one scripted after this call goes to a later
        // query even if Update has not run yet.
        answer = std::move(states_.front());
        states_.pop_front();
    }
    pending_.push_back(
        [answer = std::move(answer), onState = std::move(onState), onError = std::move(onError)] {
            if (const auto* state = std::get_if<CredentialState>(&answer)) {
                if (onState)
                    onState(*state);
            } else if (onError) {
                onError(std::get<Error>(answer));
            }
        });
}

void SimulatedAppleSignIn::LoginWithAppleId(const LoginOptions& options, const std::string& nonce,
                                            const std::string& state,
                                            CredentialCallback onCredential,
                                            ErrorCallback onError) {
    dialogs_.push_back({options, nonce, state});
    Answer answer = CancelledByUser();
    if (!signIns_.empty()) {
        answer = std::move(signIns_.front());
        signIns_.pop_front();
    }
    Deliver(std::move(answer), std::move(onCredential), std::move(onError));
}

void SimulatedAppleSignIn::QuickLogin(CredentialCallback onCredential, ErrorCallback onError) {
    ++quickLoginCalls_;
    // Dialogs and quick logins draw from separate queues, so an answer scripted for one is never
    // used up by the other.
    Answer answer = CancelledByUser();
    if (!quickLogins_.empty()) {
        answer = std::move(quickLogins_.front());
        quickLogins_.pop_front();
    }
    Deliver(std::move(answer), std::move(onCredential), std::move(onError));
}

void SimulatedAppleSignIn::Deliver(Answer answer, CredentialCallback onCredential,
                                   ErrorCallback onError) {
    pending_.push_back([answer = std::move(answer), onCredential = std::move(onCredential),
                        onError = std::move(onError)] {
        // At most one of the two callbacks runs: the variant holds either a credential or an
        // error, and an answer whose callback is empty is dropped.
        if (const auto* credential = std::get_if<Credential>(&answer)) {
            if (onCredential)
                onCredential(*credential);
        } else if (onError) {
            onError(std::get<Error>(answer));
        }
    });
}

void SimulatedAppleSignIn::Update() {
    // Answers queued while delivering wait for the next pump, as the
    // service's own queue does.
    std::vector<std::function<void()>> due;
    // Swapping leaves pending_ empty, so a callback can queue more work without disturbing the
    // loop. With two calls queued, the first of which starts a quick login, this pass runs two and
    // leaves one for the next Update.
    due.swap(pending_);
    for (auto& call : due)
        call();
}

}  // namespace device
