#include "accounts/UserManager.h"

#include "data/UserFullData.h"
#include "engine/StaticState.h"

engine::Event<std::shared_ptr<UserFullData>, bool> UserManager::OnUserAuthChange;

namespace {
std::shared_ptr<UserFullData>& Player() {
    static std::shared_ptr<UserFullData> player;
    return player;
}

engine::StaticReset reset{[] {
    UserManager::OnUserAuthChange.Clear();
    Player().reset();
}};
}  // namespace

const std::shared_ptr<UserFullData>& UserManager::PlayerData() {
    return Player();
}

void UserManager::set_PlayerData(std::shared_ptr<UserFullData> player) {
    Player() = std::move(player);
}
