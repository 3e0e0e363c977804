#pragma once

#include <memory>
#include <string>
#include <vector>

#include "accounts/UserManager.h"
#include "api/InternalResponse.h"
#include "api/ServerResponse.h"
#include "data/BaseUserData.h"
#include "data/DashboardData.h"
#include "data/GameData.h"
#include "data/OverviewData.h"
#include "engine/Object.h"
#include "game/TurnBlock.h"
#include "ui/UIScreen.h"

class FriendsScrollAdapter;
class SearchController;
class TurnPopup;
namespace toolkit {
class ScrollRect;
class UIButton;
class UIPopup;
class VerticalLayoutGroup;
}  // namespace toolkit

// The list of the player's games: one block per status group of the games
// overview, each with its first rows and a show-more popup paging the whole
// group, under a strip of the player's connections. Every row action is
// carried out here through the game manager, which then opens the screen
// that continues the game. The list is asked for whenever the screen shows,
// after a decline and when a listed game changes status; nothing polls.
class GamesScreen : public UIScreen {
public:
    using GamePtr = std::shared_ptr<GameData>;
    using UserPtr = std::shared_ptr<BaseUserData>;
    using GroupPtr = std::shared_ptr<OverviewData::OverviewGroup>;

    // Scene values.
    engine::Ref<FriendsScrollAdapter> _friendsScrollAdapter;
    engine::Ref<toolkit::ScrollRect> _scrollRect;
    engine::Ref<toolkit::VerticalLayoutGroup> _contentLayoutGroup;
    engine::Ref<TurnPopup> _turnPopup;
    engine::Ref<toolkit::UIButton> _facebookConnectButton;
    engine::Ref<toolkit::UIButton> _inviteFriendButton;
    engine::Ref<toolkit::UIButton> _inviteFriendBigButton;
    // Tells a player without any game that there is none and how to start
    // one; shown only once the overview has come back empty, and never while
    // the games badge counts a game waiting for the player (a challenge that
    // came by push is not listed until the next overview).
    engine::Ref<engine::GameObject> _noGamesNote;

    void UpdateView();
    void Dispose();
    void ShowMoreTurnsClicked(GroupPtr group);

    // Row actions, the same from a block and from the turn popup.
    void PlaySelected(GamePtr game);
    void ReplaySelected(GamePtr game);
    void NudgeSelected(GamePtr game);
    void AcceptAndPlaySelected(GamePtr game);
    void DeclineSelected(GamePtr game);

    void UserSelected(UserPtr user);
    void ShowInviteFriendPopup();
    void ShowInviteFriendPopup(UserPtr user);
    void ConnectToFacebook();
    void SearchButtonHandler();
    void Back();

    void UpdateContent();
    // A full reload of strip and overview.
    void UpdateScreenContent();

    void GamesOverviewLoaded(InternalResponse response);
    void GameStatusChanged(GamePtr game, GameStatus from, GameStatus to);
    void BlockContentUpdated(TurnBlock::BaseBlock* block);
    void ConnectionsListReceived(InternalResponse response);
    void ConnectionAdded(UserPtr user);
    void AuthenticationAttemptCompleted(UserManager::LoginType type, InternalResponse response);
    void FriendInvitePopupAnalyticsEventCall(std::string e);
    void TurnPopupAnalyticsEventCalled(std::string e);

    const std::vector<engine::Ref<TurnBlock>>& turnBlocks() const { return _turnBlocks; }
    double lastConnectionsNormalizedScrollPosition() const {
        return _lastConnectionsNormalizedScrollPosition;
    }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void ShowStarted() override;
    void HideStarted() override;
    void HideCompleted() override;

private:
    void RequestOverview(bool busy);
    void OverviewFailed(const InternalResponse& response);
    void RequestConnections();
    void SubscribeConnections(bool subscribe);
    void SubscribeConnectionAdded(bool subscribe);
    void SubscribeAuthentication(bool subscribe);
    void SubscribeOverview(bool subscribe);
    void UnwireBlockUpdates();
    void FillBlocks();
    void FollowDashboard(bool follow);
    void DashboardUpdated(DashboardData* dashboard);
    void ShowNoGamesNote();
    void AcceptBeforePlay(GamePtr game);
    void Rematch(GamePtr game);
    void ShowScreenForPlayerState(const GameData& game);
    void SearchUser(const std::string& username);
    void SearchAnswered(ServerResponse answer);
    void ShowOutcomeModes(const GamePtr& game);
    void SendDesignEvent(const std::vector<std::string>& parts);

    std::vector<engine::Ref<TurnBlock>> _turnBlocks;
    double _lastConnectionsNormalizedScrollPosition = 0;
    engine::Ref<toolkit::UIPopup> _searchPopup;
    engine::Ref<SearchController> _searchController;
    // The dashboard whose count of games waiting the note follows.
    std::weak_ptr<DashboardData> _followedDashboard;
    // An overview answer filled the blocks since the screen began showing.
    bool _overviewShown = false;
};
