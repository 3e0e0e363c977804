#pragma once

#include <memory>
#include <string>
#include <vector>

#include "localserver/Game.h"

namespace localserver {

// Every game, in the order they were made. Not thread-safe: the game
// server serialises access.
class GameStore {
public:
    Game& Create();
    Game* Find(const std::string& id);
    // The user's games, most recently changed first.
    std::vector<Game*> ForUser(const std::string& userId);
    void RemoveUser(const std::string& userId);

    // Keeping the games between runs: in the order they were made.
    Game& Restore(Game game);
    std::vector<const Game*> AllInOrder() const;

private:
    std::vector<std::unique_ptr<Game>> games_;
};

}  // namespace localserver
