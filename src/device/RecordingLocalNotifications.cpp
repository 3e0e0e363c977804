/*
 * Hands out ids and keeps each scheduling twice: in a pending list that cancelling trims, and in a
 * log that cancelling leaves alone.
 */
#include "device/RecordingLocalNotifications.h"

#include <algorithm>

namespace device {

std::shared_ptr<LocalNotifications> LocalNotifications::CreateDefault() {
    return std::make_shared<RecordingLocalNotifications>();
}

std::string RecordingLocalNotifications::Schedule(const Content& content, Clock::time_point fireTime) {
    Scheduled entry{"local-" + std::to_string(nextId_++), content, fireTime};
    pending_.push_back(entry);
    scheduled_.push_back(std::move(entry));
    return scheduled_.back().id;
}

void RecordingLocalNotifications::Cancel(const std::string& id) {
    cancellations_.push_back("cancel:" + id);
    // An unknown or already cancelled id removes nothing here, yet its cancellation has been
    // logged all the same.
    std::erase_if(pending_, [&](const Scheduled& entry) { return entry.id == id; });
}

void RecordingLocalNotifications::CancelAllPending() {
    cancellations_.push_back("cancel_all");
    pending_.clear();
}

}  // namespace device
