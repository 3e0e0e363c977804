#pragma once

#include <optional>
#include <string>

#include "device/PushMessaging.h"

namespace device {

// A push service that tests and the desktop script: the token it hands out
// at initialisation, token rotations, delivered notifications and the
// phone's notification setting.
class SimulatedPushMessaging : public PushMessaging {
public:
    // The token handed out when the module initialises ("" hands out none).
    explicit SimulatedPushMessaging(std::string tokenOnInitialize = "simulated-push-token");

    bool IsInitialized() const override { return initialized_; }
    void Initialize() override;
    const std::string& token() const override { return token_; }
    void RemoveDeliveredNotifications() override;
    bool AreNotificationsEnabled() override;

    // ---- Script ----
    // A new token from the service (raises the token event once initialised).
    void RotateToken(std::string token);
    // A notification arrives in the tray and is opened (or arrives in the
    // foreground).
    void Deliver(PushNotification notification);
    void OpenLocalNotification(std::string actionId, bool appInForeground);
    void SetNotificationsEnabled(bool enabled) { notificationsEnabled_ = enabled; }
    // Makes the next settings queries fail as an unreachable native layer.
    void SetSettingsQueryFails(bool fails) { settingsQueryFails_ = fails; }

    int initializeCount() const { return initializeCount_; }
    int deliveredCount() const { return deliveredCount_; }
    int trayClearCount() const { return trayClearCount_; }

private:
    bool initialized_ = false;
    std::string tokenOnInitialize_;
    std::string token_;
    bool notificationsEnabled_ = true;
    bool settingsQueryFails_ = false;
    int initializeCount_ = 0;
    int deliveredCount_ = 0;
    int trayClearCount_ = 0;
};

}  // namespace device
