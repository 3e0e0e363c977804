#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/Event.h"

namespace device {

// A notification the user opened, or one that arrived while the app was in
// the foreground: the sender's data as a map of texts.
struct PushNotification {
    std::map<std::string, std::string> data;
    bool appInForeground = false;
};

// The phone's push-messaging service as the app's client module sees it: a
// one-time initialisation, the push token, the opened-notification events,
// the notification tray and the phone's notification setting. The module's
// data-privacy consent lives in the consent store (PushConsent). Events are
// raised on the main thread.
class PushMessaging {
public:
    virtual ~PushMessaging() = default;

    // The scripted simulator (there is no push service on the desktop).
    static std::shared_ptr<PushMessaging> CreateDefault();

    virtual bool IsInitialized() const = 0;
    // Once per run; the service hands out its token after it.
    virtual void Initialize() = 0;
    // Empty until the service has handed one out.
    virtual const std::string& token() const = 0;
    virtual void RemoveDeliveredNotifications() = 0;
    // Whether the user allows notifications for the app in the phone's
    // settings. Throws std::runtime_error when the phone cannot be asked.
    virtual bool AreNotificationsEnabled() = 0;

    engine::Event<std::string> OnTokenReceived;
    // (action id, app in foreground)
    engine::Event<std::string, bool> OnLocalNotificationOpened;
    engine::Event<PushNotification> OnRemoteNotificationOpened;
};

}  // namespace device
