#include "accounts/UserManager.h"

#include "data/UserFullData.h"
#include "engine/Debug.h"
#include "engine/StaticState.h"

engine::Event<std::shared_ptr<UserFullData>, bool> UserManager::OnUserAuthChange;

namespace {
engine::StaticReset resetBroadcast{[] { UserManager::OnUserAuthChange.Clear(); }};
}  // namespace

namespace {

std::shared_ptr<BaseUserData> MakeRandomOpponent() {
    auto random = std::make_shared<BaseUserData>();
    random->name = "Random user";
    random->id = "random";
    random->username = "random_user";
    random->profile_picture = "random_opponent_texture.png";
    random->IsRandomOpponent = true;
    return random;
}

struct Directory {
    std::shared_ptr<UserFullData> player;
    std::map<std::string, std::shared_ptr<BaseUserData>> users;
    std::shared_ptr<BaseUserData> randomOpponent = MakeRandomOpponent();
};

Directory& DirectoryState() {
    static Directory directory;
    static engine::StaticReset reset{[] { directory = Directory(); }};
    return directory;
}

}  // namespace

const std::shared_ptr<UserFullData>& UserManager::PlayerData() {
    return DirectoryState().player;
}

void UserManager::set_PlayerData(std::shared_ptr<UserFullData> player) {
    DirectoryState().player = std::move(player);
}

std::shared_ptr<BaseUserData> UserManager::GetUser(const std::string& id, bool) {
    Directory& directory = DirectoryState();
    if (directory.player && directory.player->user && directory.player->user->id == id)
        return directory.player->user;
    std::shared_ptr<BaseUserData>& user = directory.users[id];
    if (!user) {
        user = std::make_shared<BaseUserData>();
        user->id = id;
    }
    return user;
}

const std::shared_ptr<BaseUserData>& UserManager::RandomOpponentUserData() {
    return DirectoryState().randomOpponent;
}

void UserManager::ClientLogout(bool deleteCredentials) {
    engine::Debug::Log(std::string("User Manager :: User logout. Delete credentials? ") +
                       (deleteCredentials ? "True" : "False"));
    std::shared_ptr<UserFullData> player = PlayerData();
    if (player && player->user)
        player->user->IsPlayer = false;
    OnUserAuthChange(player, false);
    set_PlayerData(nullptr);
}
