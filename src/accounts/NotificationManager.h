#pragma once

#include <memory>

#include "core/Singleton.h"

class GameData;

// The push-message pool. So far only what the game registry calls; the pool
// itself comes with the push-message work.
class NotificationManager : public Singleton<NotificationManager> {
public:
    // Marks as used any pooled game message about this game.
    static void TryRemoveGameNotification(const std::shared_ptr<GameData>& game);
};
