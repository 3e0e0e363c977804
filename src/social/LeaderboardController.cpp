/*
 * Fills the player's fixed row and the scrolling list in one call and empties both in another.
 * SetData switches the row's object on and Dispose switches it off again. Start disposes, so the
 * row stays hidden until the first data, and data set before Start runs is cleared by it.
 */
#include "social/LeaderboardController.h"

#include <utility>

#include "data/LeaderboardUserData.h"
#include "engine/GameObject.h"
#include "social/LeaderboardScrollAdapter.h"
#include "social/LeaderboardUIItem.h"

void LeaderboardController::Start() {
    Dispose();
}

void LeaderboardController::SetData(const std::vector<std::shared_ptr<LeaderboardUserData>>& items,
                                    std::shared_ptr<LeaderboardUserData> playerData) {
    if (_playerUiItem) {
        _playerUiItem->Dispose();
        _playerUiItem->gameObject()->SetActive(true);
        _playerUiItem->SetData(std::move(playerData));
    }
    if (_leaderboardScrollAdapter)
        _leaderboardScrollAdapter->SetItems(items);
}

void LeaderboardController::ResetScrollPosition() {
    // Before the list is initialized there is no position to set, and the call does nothing.
    if (_leaderboardScrollAdapter && _leaderboardScrollAdapter->IsInitialized())
        _leaderboardScrollAdapter->SetNormalizedPosition(1);
}

void LeaderboardController::Dispose() {
    if (_playerUiItem) {
        _playerUiItem->Dispose();
        _playerUiItem->gameObject()->SetActive(false);
    }
    if (_leaderboardScrollAdapter)
        _leaderboardScrollAdapter->Dispose();
}

LeaderboardScrollAdapter* LeaderboardController::Adapter() const {
    return _leaderboardScrollAdapter.get();
}
