#pragma once

#include <memory>
#include <string>

#include "api/InternalResponse.h"
#include "game/BotSelectionPopup.h"

namespace toolkit {
class Text;
}  // namespace toolkit
class FriendsScrollAdapter;
class SearchController;
class UIAnimationController;

// The full opponent picker for the current topic: the bots, the player's
// connections that can still play it (headed by the random opponent), a
// username search and an invite button. Any choice starts the game at once
// and leads to the question screen.
class OpponentSelectionPopup : public BotSelectionPopup {
public:
    static constexpr const char* CONNECTIONS_MESSAGE = "Getting connections...";
    static constexpr const char* RANDOM_MATCH_MESSAGE = "Looking for\nmatch...";
    static constexpr const char* STARTING_MESSAGE = "Starting the game...";

    // Scene values.
    engine::Ref<FriendsScrollAdapter> _friendsScrollAdapter;
    engine::Ref<SearchController> _searchController;
    engine::Ref<toolkit::Text> _noConnectionsLabel;
    engine::Ref<UIAnimationController> _inviteButtonLoopAnimation;
    engine::Ref<UIAnimationController> _searchBarLoopAnimation;

    void Show(bool force) override;
    void Hide(bool instantAction) override;

    void LoadConnections();
    void ConnectionsListReceived(InternalResponse response);
    void SearchClicked(const std::string& username);
    void ShowInviteFriendPopup();
    void ShowInviteFriendPopup(std::shared_ptr<BaseUserData> ignored);
    // The bot information button.
    void ShowBotPopup();
    void UserSelectedInPopup(std::shared_ptr<BaseUserData> user);
    void StartGame();
    void GameStartResponse(InternalResponse response);

protected:
    void Awake() override;
    void OnDestroy() override;
    void UserDataSelected(std::shared_ptr<BaseUserData> user) override;

private:
    void OnHideCompleted();
    void BotsLoaded(std::vector<std::shared_ptr<BotData>> bots) { OnBotsDataLoaded(std::move(bots)); }
    void SearchAnswered(const ServerResponse& answer);
    void SetConnectionsVisible(bool visible);
    void SetNoConnectionsVisible(bool visible);
    void DebugLog(const std::string& text) const;

    bool _listening = false;
};
