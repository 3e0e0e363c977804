#pragma once

#include <memory>

#include "core/Singleton.h"
#include "engine/Event.h"

class UserFullData;

// The account manager. So far only the app-wide sign-in broadcast that the
// analytics and remote-log bridges listen to; sign-in, loading and sign-out
// come with the accounts work.
class UserManager : public Singleton<UserManager> {
public:
    // The signed-in player; none while nobody is signed in.
    static const std::shared_ptr<UserFullData>& PlayerData();
    static void set_PlayerData(std::shared_ptr<UserFullData> player);

    // (player record, true on sign-in / false on sign-out).
    static engine::Event<std::shared_ptr<UserFullData>, bool> OnUserAuthChange;
};
