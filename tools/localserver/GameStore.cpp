/*
 * Holds each game in its own heap allocation, in a list that grows at the back, so the references
 * and pointers handed out stay valid as games are added and dangle once RemoveUser erases their
 * game.
 */
#include "localserver/GameStore.h"

#include <algorithm>

#include "localserver/Credentials.h"

namespace localserver {

Game& GameStore::Create() {
    games_.push_back(std::make_unique<Game>());
    games_.back()->id = Credentials::RandomId();
    return *games_.back();
}

Game* GameStore::Find(const std::string& id) {
    for (auto& game : games_)
        if (game->id == id)
            return game.get();
    return nullptr;
}

std::vector<Game*> GameStore::ForUser(const std::string& userId) {
    std::vector<Game*> found;
    for (auto& game : games_)
        if (game->HasPlayer(userId))
            found.push_back(game.get());
    // Games with equal updatedAt keep the order they were made in.
    std::stable_sort(found.begin(), found.end(),
                     [](const Game* a, const Game* b) { return a->updatedAt > b->updatedAt; });
    return found;
}

void GameStore::RemoveUser(const std::string& userId) {
    // Erases the whole game, for its other players too.
    std::erase_if(games_, [&](const auto& game) { return game->HasPlayer(userId); });
}

Game& GameStore::Restore(Game game) {
    games_.push_back(std::make_unique<Game>(std::move(game)));
    return *games_.back();
}

std::vector<const Game*> GameStore::AllInOrder() const {
    std::vector<const Game*> all;
    for (const auto& game : games_)
        all.push_back(game.get());
    return all;
}

}  // namespace localserver
