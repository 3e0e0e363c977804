/*
 * Turns a game's challenger and challengee scores into the player's and the opponent's.
 */
#include "data/GameStruct.h"

#include "accounts/UserManager.h"
#include "data/UserFullData.h"

GameStruct::GameStruct(std::shared_ptr<TopicData> topic, std::shared_ptr<GameData> game,
                       std::int32_t index)
    : Topic(std::move(topic)), Game(std::move(game)), Index(index) {
    if (!Game)
        return;
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    // With no player loaded this is false, so the challengee's score counts as the player's;
    // without a game both scores stay 0.
    bool playerIsChallenger = player && player->user && Game->challenger == player->user->id;
    PlayerScore = playerIsChallenger ? Game->challenger_score : Game->challengee_score;
    OpponentScore = playerIsChallenger ? Game->challengee_score : Game->challenger_score;
}
