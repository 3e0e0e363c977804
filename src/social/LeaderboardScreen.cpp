/*
 * Takes a tab from being switched on to a filled list. ToggledOn runs the scene action at the
 * tab's index; the Show operations meet in Request, which notes the type and sends; the answer
 * returns through LeaderboardAnswered, and a readable page reaches LeaderboardDataReceived, which
 * stores it and feeds the controller. _hiding is true from the start of a hide to the next show,
 * so that late answers are dropped. Start has to number the tabs before a switched-on tab can be
 * matched to its action.
 */
#include "social/LeaderboardScreen.h"

#include <string>
#include <utility>

#include "core/WeakCallback.h"
#include "data/LeaderboardPage.h"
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

LeaderboardScreen::LeaderboardType LeaderboardScreen::PredefinedLeaderboardType =
    LeaderboardScreen::LeaderboardType::Global;

namespace {

// The preset tab is static and outlives any one screen, so it is registered here to be put back to
// Global.
engine::StaticReset reset{
    [] { LeaderboardScreen::PredefinedLeaderboardType = LeaderboardScreen::LeaderboardType::Global; }};

using OpponentHandler = engine::Delegate<std::shared_ptr<BaseUserData>>;

}  // namespace

void LeaderboardScreen::Start() {
    UIScreen::Start();
    for (std::size_t i = 0; i < _toggles.size(); ++i) {
        if (!_toggles[i])
            continue;
        // An empty slot is skipped but keeps its number: with slot 1 empty, the tab in slot 2
        // still gets index 2 and stays in line with its action and board type.
        _toggles[i]->Index = static_cast<int>(i);
        _toggles[i]->ToggleIsOn +=
            engine::Delegate<ObjectSwitcherToggleWrapper*>::Bind(this, &LeaderboardScreen::ToggledOn);
    }
}

void LeaderboardScreen::OnDestroy() {
    SubscribeOpponent(false);
    // Removal relies on a delegate bound to the same object and method being equal to the one
    // added in Start.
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
    // Cleared before the tab is switched on, since an answer to the request that follows would be
    // dropped while this is true.
    _hiding = false;
    // The board type doubles as the tab's index; a value past the end or an empty slot switches no
    // tab.
    const auto index = static_cast<std::size_t>(PredefinedLeaderboardType);
    if (index < _toggles.size() && _toggles[index])
        LeaderboardRequest::SwitchOnAgain(_toggleGroup.get(), _toggles[index]->Toggle());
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
    // The rows are emptied only once the hide has finished, so they stay in view while it runs.
    Dispose();
}

void LeaderboardScreen::SubscribeOpponent(bool subscribe) {
    const auto handler = OpponentHandler::Bind(this, &LeaderboardScreen::OpponentSelected);
    // Removing first makes repeated calls harmless: subscribing twice in a row still leaves one
    // handler, and unsubscribing is the same step without the add.
    GameManager::OnOpponentSelected -= handler;
    if (subscribe)
        GameManager::OnOpponentSelected += handler;
}

void LeaderboardScreen::OpponentSelected(std::shared_ptr<BaseUserData> /*user*/) {}

void LeaderboardScreen::ToggledOn(ObjectSwitcherToggleWrapper* tab) {
    if (tab == nullptr)
        return;
    // A negative index turns into a very large unsigned number, so the one comparison below
    // rejects both ends of the range.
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

void LeaderboardScreen::ShowTab(LeaderboardType type) {
    Request(type);
}

void LeaderboardScreen::Request(LeaderboardType type) {
    // A retry reads this field when the answer arrives, so it asks for the tab requested last.
    _requestedType = type;
    LeaderboardRequest::Send(type, "", WeakCallback(this, &LeaderboardScreen::LeaderboardAnswered));
}

void LeaderboardScreen::LeaderboardAnswered(ServerResponse answer) {
    LeaderboardRequest::AnsweredTo(this, answer, _requestedType, _hiding);
}

void LeaderboardScreen::LeaderboardDataReceived(std::shared_ptr<LeaderboardPage> page) {
    _page = std::move(page);
    // Only the rank is taken from the page; false keeps the points that came with the player's
    // data. The page must not be null, which Answered ensures before handing it on.
    _userData = LeaderboardRequest::PlayerRow(*_page, false);
    if (_leaderboardController)
        _leaderboardController->SetData(_page->items, _userData);
}

void LeaderboardScreen::Back() {
    // With an earlier screen to return to, hiding this one is enough; otherwise the home screen is
    // opened.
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
