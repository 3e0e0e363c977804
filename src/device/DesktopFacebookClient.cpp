/*
 * Answers Facebook set-up and login requests through callbacks posted to FrameCall, so neither
 * callback runs inside the call that asked for it.
 */
#include "device/DesktopFacebookClient.h"

#include <utility>

#include "device/FrameCall.h"

namespace device {

void DesktopFacebookClient::Init(std::function<void()> onInitComplete) {
    // The posted call captures this, so the client must still exist when it runs. The flag is set
    // first so that the callback already sees IsInitialized() as true.
    FrameCall::Post([this, done = std::move(onInitComplete)] {
        initialized_ = true;
        if (done)
            done();
    });
}

void DesktopFacebookClient::LogInWithReadPermissions(const std::vector<std::string>&,
                                                     std::function<void(LoginResult)> onResult) {
    FrameCall::Post([done = std::move(onResult)] {
        LoginResult result;
        result.error = kNotAvailable;
        if (done)
            done(result);
    });
}

void DesktopFacebookClient::LogAppEvent(const std::string&,
                                        const std::map<std::string, std::string>&) {}

}  // namespace device
