#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace device {

// The phone's local notifications: reminders scheduled by the app for a
// moment of the local clock, shown by the phone even while the app is away.
class LocalNotifications {
public:
    using Clock = std::chrono::system_clock;
    struct Content {
        std::string title;
        std::string body;
        int badge = 0;
    };

    virtual ~LocalNotifications() = default;
    // The desktop has no notification centre: the recorder (RecordingLocalNotifications).
    static std::shared_ptr<LocalNotifications> CreateDefault();

    // Answers the identifier the phone gave the notification.
    virtual std::string Schedule(const Content& content, Clock::time_point fireTime) = 0;
    virtual void Cancel(const std::string& id) = 0;
    virtual void CancelAllPending() = 0;
};

}  // namespace device
