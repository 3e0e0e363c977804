#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "device/PushMessaging.h"

namespace engine {
class World;
}

namespace device {

class HttpRequest;

// The desktop's push service: the device's token is a random secret kept in
// a file (made on first use, readable by the owner only), and messages are
// read from a push channel over HTTPS, as a long poll that never holds up a
// frame: GET <channel>?after=<last id seen> with "Authorization: Bearer
// <token>", answered with {"messages": [{"id": n, "data": {text: text}}]}.
// Each message is handed to the app as a notification that arrived in the
// foreground, on the main thread; the next poll tells the channel which
// ones were seen. An unreachable channel is asked again after a pause that
// grows to half a minute.
//
// Without a channel address the service only hands out its token.
class DesktopPushMessaging : public PushMessaging,
                             public std::enable_shared_from_this<DesktopPushMessaging> {
public:
    DesktopPushMessaging(std::string channelUrl, std::string tokenFile);
    ~DesktopPushMessaging() override;

    bool IsInitialized() const override { return initialized_; }
    void Initialize() override;
    const std::string& token() const override { return token_; }
    void RemoveDeliveredNotifications() override {}
    bool AreNotificationsEnabled() override { return true; }

    const std::string& channelUrl() const { return channelUrl_; }

private:
    void StartListening();
    void StopListening();
    void Tick();
    void Finish(const HttpRequest& poll);
    void Deliver(const std::string& body);

    std::string channelUrl_;
    std::string tokenFile_;
    std::string token_;
    bool initialized_ = false;
    std::unique_ptr<HttpRequest> poll_;
    std::int64_t lastSeen_ = 0;
    double retryAt_ = 0;
    double retryPause_ = 0;
    bool reportedOutage_ = false;
    engine::World* world_ = nullptr;
    int frameTicker_ = 0;
    int quitTicker_ = 0;
};

}  // namespace device
