#pragma once

// Whether the user allows notifications for the app, as the phone's native
// layer answers it. A failing native call reaches the caller as an error.
class AndroidNotificationStatus {
public:
    static constexpr const char* NOTIFICATION_STATUS_CLASS =
        "com.pelorin.utils.NotificationStatusChecker";

    static bool AreNotificationsEnabled() { return AreNotificationsEnabledSelfDisposable(); }
    // One fresh query of the native layer per call.
    static bool AreNotificationsEnabledSelfDisposable();
};
