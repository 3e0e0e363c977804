#pragma once

#include <string>
#include <vector>

#include "device/LocalNotifications.h"

namespace device {

// Keeps the scheduled notifications in memory: the pending ones and a log of
// every call, for tests and for the desktop, where nothing is shown.
class RecordingLocalNotifications : public LocalNotifications {
public:
    struct Scheduled {
        std::string id;
        Content content;
        Clock::time_point fireTime;
    };

    std::string Schedule(const Content& content, Clock::time_point fireTime) override;
    void Cancel(const std::string& id) override;
    void CancelAllPending() override;

    const std::vector<Scheduled>& pending() const { return pending_; }
    // Every scheduling, in order, cancelled ones too.
    const std::vector<Scheduled>& scheduled() const { return scheduled_; }
    // "cancel:<id>" and "cancel_all", in order.
    const std::vector<std::string>& cancellations() const { return cancellations_; }

private:
    std::vector<Scheduled> pending_;
    std::vector<Scheduled> scheduled_;
    std::vector<std::string> cancellations_;
    int nextId_ = 1;
};

}  // namespace device
