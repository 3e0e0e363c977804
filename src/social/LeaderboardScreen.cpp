#include "social/LeaderboardScreen.h"

#include <string>
#include <utility>

#include "accounts/UserManager.h"
#include "core/WeakCallback.h"
#include "data/LeaderboardPage.h"
#include "data/UserFullData.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "engine/StaticState.h"
#include "game/GameManager.h"
#include "social/LeaderboardController.h"
#include "social/LeaderboardRequest.h"
#include "toolkit/Toggle.h"
#include "toolkit/ToggleGroup.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"
#include "ui/ObjectSwitcherToggleWrapper.h"
#include "ui/ProgressUIManager.h"

LeaderboardScreen::LeaderboardType LeaderboardScreen::PredefinedLeaderboardType =
    LeaderboardScreen::LeaderboardType::Global;

namespace {

engine::StaticReset reset{
    [] { LeaderboardScreen::PredefinedLeaderboardType = LeaderboardScreen::LeaderboardType::Global; }};

using OpponentHandler = engine::Delegate<std::shared_ptr<BaseUserData>>;

}  // namespace

void LeaderboardScreen::Start() {
    UIScreen::Start();
    for (std::size_t i = 0; i < _toggles.size(); ++i) {
        if (!_toggles[i])
            continue;
        _toggles[i]->Index = static_cast<int>(i);
        _toggles[i]->ToggleIsOn +=
            engine::Delegate<ObjectSwitcherToggleWrapper*>::Bind(this, &LeaderboardScreen::ToggledOn);
    }
}

void LeaderboardScreen::OnDestroy() {
    SubscribeOpponent(false);
    for (const auto& tab : _toggles)
        if (tab)
            tab->ToggleIsOn -= engine::Delegate<ObjectSwitcherToggleWrapper*>::Bind(
                this, &LeaderboardScreen::ToggledOn);
    UIScreen::OnDestroy();
}

// The preset tab is switched off and on again, so that its page is asked
// for even when the tab was on already.
void LeaderboardScreen::ShowStarted() {
    UIScreen::ShowStarted();
    _hiding = false;
    const auto index = static_cast<std::size_t>(PredefinedLeaderboardType);
    if (_toggleGroup)
        _toggleGroup->set_allowSwitchOff(true);
    if (index < _toggles.size() && _toggles[index] && _toggles[index]->Toggle()) {
        toolkit::Toggle* toggle = _toggles[index]->Toggle();
        toggle->set_isOn(false);
        toggle->set_isOn(true);
    }
    if (_toggleGroup)
        _toggleGroup->set_allowSwitchOff(false);
    if (_leaderboardController)
        _leaderboardController->ResetScrollPosition();
}

void LeaderboardScreen::ShowCompleted() {
    UIScreen::ShowCompleted();
    CanShowGamePopups = true;
    SubscribeOpponent(true);
}

void LeaderboardScreen::HideStarted() {
    UIScreen::HideStarted();
    _hiding = true;
    SubscribeOpponent(false);
}

void LeaderboardScreen::HideCompleted() {
    UIScreen::HideCompleted();
    Dispose();
}

void LeaderboardScreen::SubscribeOpponent(bool subscribe) {
    const auto handler = OpponentHandler::Bind(this, &LeaderboardScreen::OpponentSelected);
    GameManager::OnOpponentSelected -= handler;
    if (subscribe)
        GameManager::OnOpponentSelected += handler;
}

void LeaderboardScreen::OpponentSelected(std::shared_ptr<BaseUserData> /*user*/) {}

void LeaderboardScreen::ToggledOn(ObjectSwitcherToggleWrapper* tab) {
    if (tab == nullptr)
        return;
    const auto index = static_cast<std::size_t>(tab->Index);
    if (index < _togglesActions.size() && _togglesActions[index])
        _togglesActions[index]();
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(
        GetAnalyticsName() + ":" + LeaderboardRequest::LowerName(static_cast<LeaderboardType>(tab->Index)));
}

void LeaderboardScreen::ShowGlobal() {
    Request(LeaderboardType::Global);
}

void LeaderboardScreen::ShowLocal() {
    Request(LeaderboardType::Local);
}

void LeaderboardScreen::ShowNetwork() {
    Request(LeaderboardType::Network);
}

void LeaderboardScreen::Request(LeaderboardType type) {
    _requestedType = type;
    LeaderboardRequest::Send(type, "", WeakCallback(this, &LeaderboardScreen::LeaderboardAnswered));
}

void LeaderboardScreen::LeaderboardAnswered(ServerResponse answer) {
    // An answer for a visit that has begun to end only takes the overlay down.
    if (_hiding || !IsVisible()) {
        ProgressUIManager::HideBusy();
        return;
    }
    const engine::Ref<LeaderboardScreen> self(this);
    const LeaderboardType type = _requestedType;
    LeaderboardRequest::Answered(
        answer,
        [self](std::shared_ptr<LeaderboardPage> page) {
            if (self)
                self->LeaderboardDataReceived(std::move(page));
        },
        [self, type] {
            if (self)
                self->Request(type);
        },
        WeakCallback(this, &LeaderboardScreen::Back));
}

void LeaderboardScreen::LeaderboardDataReceived(std::shared_ptr<LeaderboardPage> page) {
    _page = std::move(page);
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    _userData = player ? player->ToLeaderboardUserData() : std::make_shared<LeaderboardUserData>();
    _userData->rank = _page->player_rank;
    if (_leaderboardController)
        _leaderboardController->SetData(_page->items, _userData);
}

void LeaderboardScreen::Back() {
    if (!previousScreens.empty()) {
        HideSelf(false);
        return;
    }
    if (GlobalUIManager* screens = GlobalUIManager::Instance())
        screens->TryShowObject<HomeScreen>(true);
}

void LeaderboardScreen::Dispose() {
    if (_leaderboardController)
        _leaderboardController->Dispose();
}
