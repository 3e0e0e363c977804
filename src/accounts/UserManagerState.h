#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BaseUserData;
class BotData;
class UserFullData;

// The static state of UserManager, shared by its sign-in, loading and
// directory files and reset with each new world.
struct UserManagerState {
    std::shared_ptr<UserFullData> player;
    std::map<std::string, std::shared_ptr<BaseUserData>> users;
    std::vector<std::shared_ptr<BaseUserData>> cachedConnections;
    std::optional<std::vector<std::shared_ptr<BotData>>> bots;
    bool requestingConnections = false;
    std::shared_ptr<BaseUserData> randomOpponent;

    static UserManagerState& Get();
};
