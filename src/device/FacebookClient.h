#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace device {

// The Facebook client: initialisation, the signed-in account, the login
// dialog with read permissions, log-out and app events. Answers (init done,
// dialog closed) arrive on the main thread in a later frame, never inside the
// call that asked for them.
class FacebookClient {
public:
    using Clock = std::chrono::system_clock;

    struct AccessToken {
        std::string tokenString;
        std::string userId;
        // Clock::time_point::min() when the SDK holds no expiry.
        Clock::time_point expirationTime = Clock::time_point::min();
    };

    // How the login dialog closed. A successful login shows as a signed-in
    // account afterwards, not here.
    struct LoginResult {
        bool cancelled = false;
        std::string error;  // empty when none
        std::string ToString() const;
    };

    virtual ~FacebookClient() = default;
    // The simulator (see SimulatedFacebookClient).
    static std::shared_ptr<FacebookClient> CreateDefault();

    // Whether this device has Facebook at all. Where it has not, the app
    // offers no Facebook control: its dialog could only fail.
    virtual bool IsAvailable() const { return true; }
    virtual bool IsInitialized() const = 0;
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
    virtual bool IsLoggedIn() const = 0;
    // The signed-in account's token; nothing while nobody is signed in.
    virtual std::optional<AccessToken> CurrentAccessToken() const = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(LoginResult)> onResult) = 0;
    virtual void LogOut() = 0;
    virtual void LogAppEvent(const std::string& name,
                             const std::map<std::string, std::string>& parameters) = 0;
};

}  // namespace device
