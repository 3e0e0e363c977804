#include "accounts/NotificationManager.h"

// With no pool yet there is no message to mark.
void NotificationManager::TryRemoveGameNotification(const std::shared_ptr<GameData>&) {}
