#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "device/FacebookClient.h"

namespace device {

// A desktop has no Facebook: the client initialises (one frame later, so the
// start-up that waits for it goes on), never holds an account, and a login
// dialog asked for anyway closes one frame later with an error saying so.
// App events have nowhere to go and are dropped.
class DesktopFacebookClient : public FacebookClient {
public:
    static constexpr const char* kNotAvailable = "Facebook is not available on this device";

    bool IsAvailable() const override { return false; }
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override {}
    bool IsLoggedIn() const override { return false; }
    std::optional<AccessToken> CurrentAccessToken() const override { return std::nullopt; }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(LoginResult)> onResult) override;
    void LogOut() override {}
    void LogAppEvent(const std::string& name,
                     const std::map<std::string, std::string>& parameters) override;

private:
    bool initialized_ = false;
};

}  // namespace device
