#include "accounts/NotificationManager.h"

// The popups of the message kinds are not built yet: a message taken up
// stays Pending (and holds the queue) until its popup finishes it.
void NotificationManager::ProcessChallengedMessage(MessagePtr) {}
void NotificationManager::ProcessFightingMessage(MessagePtr) {}
void NotificationManager::ProcessOpponentForfeitedMessage(MessagePtr) {}
void NotificationManager::ProcessOpponentDeclinedMessage(MessagePtr) {}
void NotificationManager::ProcessNudgedMessage(MessagePtr) {}
void NotificationManager::ProcessFriendSignupMessage(MessagePtr) {}
void NotificationManager::ProcessRewardedMessage(MessagePtr) {}
void NotificationManager::ProcessNewConnectionRewardedMessage(MessagePtr) {}
void NotificationManager::ProcessDailyChallengeCompletedMessage(MessagePtr) {}
void NotificationManager::ProcessTournamentCompletedMessage(MessagePtr) {}
