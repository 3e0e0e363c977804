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
    // (player record, true on sign-in / false on sign-out).
    static engine::Event<std::shared_ptr<UserFullData>, bool> OnUserAuthChange;
};
