#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "data/MessageData.h"

class GameData;

// The push-message pool. So far only what the game registry and the account
// manager call; the pool and the token come with the push-message work.
class NotificationManager : public Singleton<NotificationManager> {
public:
    // Marks as used any pooled game message about this game.
    static void TryRemoveGameNotification(const std::shared_ptr<GameData>& game);
    // The phone's push token; empty until the push module reports one.
    static const std::string& PushToken();
    // The pooled messages of the kind (none while the pool is empty).
    static std::vector<std::shared_ptr<MessageData>> TryGetAllMessageByType(
        MessageData::MessageType type);
};
