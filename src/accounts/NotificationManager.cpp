#include "accounts/NotificationManager.h"

// With no pool yet there is no message to mark.
void NotificationManager::TryRemoveGameNotification(const std::shared_ptr<GameData>&) {}

const std::string& NotificationManager::PushToken() {
    static const std::string none;
    return none;
}

std::vector<std::shared_ptr<MessageData>> NotificationManager::TryGetAllMessageByType(
    MessageData::MessageType) {
    return {};
}
