#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "api/ServerResponse.h"
#include "data/LeaderboardUserData.h"
#include "engine/Object.h"
#include "ui/UIScreen.h"

class BaseUserData;
class LeaderboardController;
class LeaderboardPage;
class ObjectSwitcherToggleWrapper;
namespace toolkit {
class ToggleGroup;
}

// The general leaderboard: three tabs (world, local, network), each showing
// the first page of its board under the player's own fixed row. It opens on
// the tab preset by whoever opens it.
class LeaderboardScreen : public UIScreen {
public:
    using LeaderboardType = LeaderboardUserData::LeaderboardType;

    // The tab to open; kept from one opening to the next.
    static LeaderboardType PredefinedLeaderboardType;

    // The tabs' request operations.
    void ShowGlobal();
    void ShowLocal();
    void ShowNetwork();
    // Button action.
    void Back();
    void Dispose();

    void ToggledOn(ObjectSwitcherToggleWrapper* tab);
    void LeaderboardDataReceived(std::shared_ptr<LeaderboardPage> page);
    // The request operation of a tab.
    void ShowTab(LeaderboardType type);
    // A user picked on this screen needs nothing of it.
    void OpponentSelected(std::shared_ptr<BaseUserData> user);

    const std::shared_ptr<LeaderboardPage>& page() const { return _page; }
    const std::shared_ptr<LeaderboardUserData>& userData() const { return _userData; }

    // Scene values: the tabs indexed by board type, in one toggle group, and
    // the action each tab runs when it is switched on.
    engine::Ref<LeaderboardController> _leaderboardController;
    std::vector<engine::Ref<ObjectSwitcherToggleWrapper>> _toggles;
    std::vector<std::function<void()>> _togglesActions;
    engine::Ref<toolkit::ToggleGroup> _toggleGroup;

protected:
    void Start() override;
    void OnDestroy() override;
    void ShowStarted() override;
    void ShowCompleted() override;
    void HideStarted() override;
    void HideCompleted() override;

private:
    void Request(LeaderboardType type);
    void LeaderboardAnswered(ServerResponse answer);
    void SubscribeOpponent(bool subscribe);

    std::shared_ptr<LeaderboardUserData> _userData;
    std::shared_ptr<LeaderboardPage> _page;
    LeaderboardType _requestedType = LeaderboardType::Global;
    bool _hiding = false;
};
