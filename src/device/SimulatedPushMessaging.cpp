/*
 * Drives push messaging by direct calls: the script rotates tokens and opens notifications, and
 * the events are raised inside those calls rather than queued.
 */
#include "device/SimulatedPushMessaging.h"

#include <stdexcept>
#include <utility>

namespace device {

std::shared_ptr<PushMessaging> PushMessaging::CreateDefault() {
    return std::make_shared<SimulatedPushMessaging>();
}

SimulatedPushMessaging::SimulatedPushMessaging(std::string tokenOnInitialize)
    : tokenOnInitialize_(std::move(tokenOnInitialize)) {}

void SimulatedPushMessaging::Initialize() {
    ++initializeCount_;
    if (initialized_)
        return;
    // Must come before RotateToken, which raises the token event only once this is set.
    initialized_ = true;
    if (!tokenOnInitialize_.empty())
        RotateToken(tokenOnInitialize_);
}

void SimulatedPushMessaging::RotateToken(std::string token) {
    // Stored first, so a handler can read token(). Before initialisation the token is kept without
    // an event, and a non-empty tokenOnInitialize_ later replaces it.
    token_ = std::move(token);
    if (initialized_)
        OnTokenReceived(token_);
}

void SimulatedPushMessaging::RemoveDeliveredNotifications() {
    ++trayClearCount_;
    deliveredCount_ = 0;
}

bool SimulatedPushMessaging::AreNotificationsEnabled() {
    if (settingsQueryFails_)
        throw std::runtime_error("The notification settings could not be read");
    return notificationsEnabled_;
}

void SimulatedPushMessaging::Deliver(PushNotification notification) {
    ++deliveredCount_;
    OnRemoteNotificationOpened(std::move(notification));
}

void SimulatedPushMessaging::OpenLocalNotification(std::string actionId, bool appInForeground) {
    OnLocalNotificationOpened(std::move(actionId), appInForeground);
}

}  // namespace device
