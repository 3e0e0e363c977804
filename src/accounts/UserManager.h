#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "engine/Event.h"

class BaseUserData;
class UserFullData;

// The account manager. So far the signed-in player, the sign-in broadcast and
// the least of the user directory (one shared record per user) that the data
// model needs; sign-in, loading and sign-out come with the accounts work.
class UserManager : public Singleton<UserManager> {
public:
    enum class LoginType { None = 0, Email = 1, Facebook = 2, Apple = 3 };

    // The signed-in player; none while nobody is signed in.
    static const std::shared_ptr<UserFullData>& PlayerData();
    static void set_PlayerData(std::shared_ptr<UserFullData> player);

    // Local sign-out: the broadcast (with the record still intact), then no
    // player. Revoking consent, disposing the record and deleting the stored
    // credentials come with the accounts work.
    static void ClientLogout(bool deleteCredentials);

    // The sign-in broadcast: (player, signed in).
    static engine::Event<std::shared_ptr<UserFullData>, bool> OnUserAuthChange;

    // The record for the id, at once: the player's own, the cached one, or a
    // new one holding the id.
    static std::shared_ptr<BaseUserData> GetUser(const std::string& id, bool forceUpdate = false);
    // The placeholder that stands for a random opponent.
    static const std::shared_ptr<BaseUserData>& RandomOpponentUserData();
};
