/*
 * Lists the player's connections behind a random opponent and starts a game as soon as an eligible
 * one is picked. Showing the popup requests the connections; a pick from the list passes an
 * eligibility check, then UserDataSelected hands it to the base class and StartGame sends the
 * request for the current topic. A username search leads to the same UserDataSelected by way of a
 * confirmation popup. Answers arrive in callbacks that hold a Ref to the popup and test it first,
 * since the popup may be gone by then.
 */
#include "game/OpponentSelectionPopup.h"

#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "data/JsonRecord.h"
#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "game/BotUIItem.h"
#include "game/ChallengePopup.h"
#include "game/GameManager.h"
#include "game/NoQuestionSetsNotice.h"
#include "match/ChallengeScreen.h"
#include "social/FriendsScrollAdapter.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "ui/GlobalUIManager.h"
#include "ui/ProgressUIManager.h"
#include "ui/SearchController.h"
#include "ui/UIAnimationController.h"
#include "ui/UIPopupExtensions.h"

namespace {

using Internal = InternalResponse::InternalResult;
using UserList = std::vector<std::shared_ptr<BaseUserData>>;
using BotsHandler = engine::Delegate<std::vector<std::shared_ptr<BotData>>>;
using SearchHandler = engine::Delegate<const std::string&>;

constexpr const char* kIneligibleTitle = "Select different opponent";
constexpr const char* kIneligibleText =
    "Between you and this opponent's\nprevious games,there are no more\nquestions available in "
    "this topic.\n\nSelect a different topic or\na different opponent to\nstart a game...";
constexpr const char* kBotTitle = "About JOE";
constexpr const char* kBotText =
    "Joe is the friendly (or not-so-friendly) robot\nplayer - and he wants play with\nyou "
    "wherever, wherever!\n\nChallenge Joe for immediate gameplay\nwithout any delays - and earn "
    "up\nto {0} coins if you win.";

// Gives an empty id while no topic is chosen, so callers can pass the result on without a null
// check.
std::string CurrentTopicId() {
    const std::shared_ptr<TopicData>& topic = GameManager::Topic();
    return topic ? topic->id : std::string();
}

}  // namespace

void OpponentSelectionPopup::DebugLog(const std::string& text) const {
    engine::Debug::Log("OpponentSelectionPopup :: " + text);
}

void OpponentSelectionPopup::Awake() {
    if (_popup)
        _popup->OnHideFinished +=
            engine::Delegate<>::Bind(this, &OpponentSelectionPopup::OnHideCompleted);
    // Every bot-list load refreshes the entries, asked for here or not.
    UserManager::OnBotsDataLoaded += BotsHandler::Bind(this, &OpponentSelectionPopup::BotsLoaded);
    _listening = true;
    // Both list delegates capture this Ref and test it when called, so a call that comes after the
    // popup is gone does nothing.
    const engine::Ref<OpponentSelectionPopup> self(this);
    if (_friendsScrollAdapter) {
        _friendsScrollAdapter->UserInviteDelegate = [self](std::shared_ptr<BaseUserData> user) {
            if (self)
                self->ShowInviteFriendPopup(std::move(user));
        };
        _friendsScrollAdapter->UserItemSelectDelegate = [self](std::shared_ptr<BaseUserData> user) {
            if (self)
                self->UserSelectedInPopup(std::move(user));
        };
    }
    if (_searchController)
        _searchController->OnSearchClick +=
            SearchHandler::Bind(this, &OpponentSelectionPopup::SearchClicked);
}

void OpponentSelectionPopup::OnDestroy() {
    // Only what Awake subscribed is removed, so a popup destroyed before its Awake ran skips this.
    // The bot event is static and outlives the popup: a handler left on it would be called on a
    // destroyed object.
    if (_listening) {
        UserManager::OnBotsDataLoaded -=
            BotsHandler::Bind(this, &OpponentSelectionPopup::BotsLoaded);
        if (_popup)
            _popup->OnHideFinished -=
                engine::Delegate<>::Bind(this, &OpponentSelectionPopup::OnHideCompleted);
        if (_searchController)
            _searchController->OnSearchClick -=
                SearchHandler::Bind(this, &OpponentSelectionPopup::SearchClicked);
    }
    _listening = false;
    BotSelectionPopup::OnDestroy();
}

// Bound to the end of the hide, not to Hide itself, so the list keeps its rows while the popup is
// still closing.
void OpponentSelectionPopup::OnHideCompleted() {
    if (_friendsScrollAdapter)
        _friendsScrollAdapter->Dispose();
}

void OpponentSelectionPopup::Show(bool force) {
    BotSelectionPopup::Show(force);
    // Until the connections arrive.
    InternalResponse waiting;
    // An empty NotAvailable answer puts the popup in its no-connections state. It has to go
    // through before LoadConnections, because ConnectionsListReceived hides the busy overlay that
    // LoadConnections then shows; the other way round the request would run without its overlay.
    waiting.Result = Internal::NotAvailable;
    ConnectionsListReceived(waiting);
    LoadConnections();
}

void OpponentSelectionPopup::Hide(bool instantAction) {
    BotSelectionPopup::Hide(instantAction);
    if (_searchController)
        _searchController->ResetInput();
}

// Also serves as the retry of a failed load, so it shows the busy overlay itself each time.
void OpponentSelectionPopup::LoadConnections() {
    ProgressUIManager::ShowBusy(CONNECTIONS_MESSAGE);
    const engine::Ref<OpponentSelectionPopup> self(this);
    UserManager::GetEligibleConnections(CurrentTopicId(), true, [self](InternalResponse response) {
        // ConnectionsListReceived takes the overlay down as its first step; with the popup gone
        // nobody else would, so the callback does it here.
        if (self)
            self->ConnectionsListReceived(std::move(response));
        else
            ProgressUIManager::HideBusy();
    });
}

void OpponentSelectionPopup::SetConnectionsVisible(bool visible) {
    if (_friendsScrollAdapter)
        _friendsScrollAdapter->gameObject()->SetActive(visible);
}

void OpponentSelectionPopup::SetNoConnectionsVisible(bool visible) {
    if (_noConnectionsLabel)
        _noConnectionsLabel->gameObject()->SetActive(visible);
}

// NotAvailable swaps the list for the label, Completed fills the list, and any other result leaves
// both as they are and offers a retry.
void OpponentSelectionPopup::ConnectionsListReceived(InternalResponse response) {
    ProgressUIManager::HideBusy();
    if (response.Result == Internal::NotAvailable) {
        SetNoConnectionsVisible(true);
        SetConnectionsVisible(false);
        return;
    }
    if (response.Result == Internal::Completed) {
        UserList users;
        // The pointer form of any_cast gives null for a payload of another type instead of
        // throwing, so such an answer counts as an empty list.
        if (const UserList* received = std::any_cast<UserList>(&response.Data))
            users = *received;
        // The invite button and the search bar draw attention to themselves only while the player
        // has no connections. This has to be decided before the random opponent is inserted, since
        // after that the list is never empty.
        for (const engine::Ref<UIAnimationController>& loop :
             {_inviteButtonLoopAnimation, _searchBarLoopAnimation}) {
            if (!loop)
                continue;
            if (users.empty())
                loop->PlayAnimation();
            else
                loop->StopAnimation(true);
        }
        users.insert(users.begin(), UserManager::RandomOpponentUserData());
        SetConnectionsVisible(true);
        // The random opponent is counted too: no connections give a size of 1 and show the label,
        // one connection gives 2 and hides it. The size is read here because the vector is moved
        // away just below.
        const bool onlyThePlaceholder = users.size() < 2;
        if (_friendsScrollAdapter)
            _friendsScrollAdapter->SetItems(std::move(users));
        SetNoConnectionsVisible(onlyThePlaceholder);
        return;
    }
    const engine::Ref<OpponentSelectionPopup> self(this);
    if (GlobalUIManager* screens = GlobalUIManager::Instance())
        screens->ShowErrorNotification(
            response,
            [self] {
                if (self)
                    self->LoadConnections();
            },
            nullptr);
}

// Entry point for a tap on a row of the list. The event is raised before the eligibility test, so
// taps on ineligible opponents are counted as well.
void OpponentSelectionPopup::UserSelectedInPopup(std::shared_ptr<BaseUserData> user) {
    if (!user)
        return;
    DebugLog(engine::CompositeFormat("User selected: {0}. Eligible: {1}",
                                     {user->name, std::string(user->IsEligible ? "True" : "False")}));
    // Random is tested before bot, and whoever is neither counts as a friend, so the part is never
    // empty.
    std::string part;
    if (user->IsRandomOpponent)
        part = "play_with_random_opponent";
    else if (user->IsBot)
        part = "play_with_robot";
    else
        part = "play_with_friend";
    RaiseAnalyticsEvent({part});
    if (user->IsEligible) {
        UserDataSelected(std::move(user));
        return;
    }
    // An ineligible opponent has no questions left with the player in this topic: the popup
    // explains that, and no game request is sent.
    if (toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup("OneOptionNoSubtitlePopup")) {
        UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(),
                                                 "OneOptionNoSubtitlePopup");
        popup->SetLabelsTexts({kIneligibleTitle, kIneligibleText});
        popup->SetButtonsLabels({"OK"});
        popup->set_hideOnClickOverlay(true);
        popup->AddToQueue();
    }
}

// The base class gets the user first, because StartGame reads _selectedOpponent and returns at
// once if it is null.
void OpponentSelectionPopup::UserDataSelected(std::shared_ptr<BaseUserData> user) {
    BotSelectionPopup::UserDataSelected(std::move(user));
    StartGame();
}

// Run after a choice and again as the retry of a failed start. The topic id is read afresh on each
// run, so a retry uses the topic that is current then.
void OpponentSelectionPopup::StartGame() {
    if (!_selectedOpponent)
        return;
    const engine::Ref<OpponentSelectionPopup> self(this);
    // GameStartResponse releases the overlay and the input itself; without the popup that duty
    // falls to this callback, or the player would stay locked out.
    auto answered = [self](InternalResponse response) {
        if (self) {
            self->GameStartResponse(std::move(response));
        } else {
            ProgressUIManager::HideBusy();
            ProgressUIManager::UnblockInput();
        }
    };
    // A random opponent is a placeholder in the list, so its request carries only the topic; any
    // other opponent is sent by id.
    if (_selectedOpponent->IsRandomOpponent) {
        ProgressUIManager::ShowBusy(RANDOM_MATCH_MESSAGE);
        GameManager::StartNewGameWithRandomOpponent(CurrentTopicId(), answered);
    } else {
        ProgressUIManager::ShowBusy(STARTING_MESSAGE);
        GameManager::StartNewGame(_selectedOpponent->id, CurrentTopicId(), answered);
    }
}

void OpponentSelectionPopup::GameStartResponse(InternalResponse response) {
    // Released ahead of the branches, so the early returns below can't leave the input blocked.
    ProgressUIManager::HideBusy();
    ProgressUIManager::UnblockInput();
    GlobalUIManager* screens = GlobalUIManager::Instance();
    // Handled before the null check on the screen manager, because the notice doesn't need one.
    if (response.Result == Internal::NotAvailable) {
        ShowNoQuestionSetsNotice(GetAnalyticsName());
        return;
    }
    if (screens == nullptr)
        return;
    if (response.Result == Internal::Completed) {
        screens->TryShowObject<ChallengeScreen>(false);
        return;
    }
    // The first callback sends the same start request again, the second leaves for the previous
    // screen.
    const engine::Ref<OpponentSelectionPopup> self(this);
    screens->ShowErrorNotification(
        response,
        [self] {
            if (self)
                self->StartGame();
        },
        [] {
            if (GlobalUIManager* manager = GlobalUIManager::Instance())
                manager->ShowPreviousScreen();
        });
}

void OpponentSelectionPopup::SearchClicked(const std::string& username) {
    RaiseAnalyticsEvent({"search_friend"});
    const engine::Ref<OpponentSelectionPopup> self(this);
    ApiManager::RequestSearchByUsername(username, [self](ServerResponse answer) {
        if (self)
            self->SearchAnswered(answer);
    });
}

// Completed asks the player to confirm the found user and code 404 reports that there is none; any
// other answer changes nothing on screen.
void OpponentSelectionPopup::SearchAnswered(const ServerResponse& answer) {
    if (answer.Result == ServerResponse::ServerResult::Completed) {
        std::shared_ptr<BaseUserData> found;
        // Parsing a malformed body can throw, and a missing body is parsed as an empty string. The
        // exception ends here in a log line instead of escaping into the request's callback.
        try {
            found = UserManager::AddUser(
                JsonRecord::Parse<BaseUserData>(answer.Data.value_or("")));
        } catch (const std::exception& error) {
            DebugLog(std::string("Couldn't read the user found: ") + error.what());
            return;
        }
        // AddUser has already run by now, so the found user is registered with UserManager even if
        // no popup can be shown.
        toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup("UserFoundNotificationPopup");
        if (popup == nullptr || !found)
            return;
        UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(),
                                                 "UserFoundNotificationPopup");
        if (auto* challenge = popup->gameObject()->GetComponentInChildren<ChallengePopup>(true))
            challenge->SetData(nullptr, found, nullptr, "", "");
        const engine::Ref<OpponentSelectionPopup> self(this);
        // The found user is challenged at once, whatever their eligibility.
        UIPopupExtensions::SetButtonsCallbacks(popup, {[self, found] {
                                                          if (self)
                                                              self->UserDataSelected(found);
                                                      },
                                                      nullptr});
        popup->AddToQueue();
        return;
    }
    if (answer.ResponseApiData.Code != 404)
        return;
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup("NoUserFoundNotificationPopup");
    if (popup == nullptr)
        return;
    UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(),
                                             "NoUserFoundNotificationPopup");
    // The callback holds the search field itself rather than this popup, since clearing the input
    // is all it has to do.
    const engine::Ref<SearchController> search = _searchController;
    UIPopupExtensions::SetButtonsCallbacks(popup, {[search] {
                                                      if (search)
                                                          search->ResetInput();
                                                  }});
    popup->AddToQueue();
}

// The reward in the text comes from the last bot row, and stays 0 when there are no rows or that
// row is empty or without data. With a coin_reward of 50 the placeholder {0} reads "up to 50
// coins".
void OpponentSelectionPopup::ShowBotPopup() {
    long long coins = 0;
    if (!_botsUiItems.empty() && _botsUiItems.back() && _botsUiItems.back()->Data)
        coins = _botsUiItems.back()->Data->coin_reward;
    if (toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup("JOEPopup")) {
        UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(), "JOEPopup");
        popup->SetLabelsTexts({kBotTitle, engine::CompositeFormat(kBotText, {coins})});
        popup->set_hideOnClickOverlay(true);
        popup->AddToQueue();
    }
    RaiseAnalyticsEvent({"bot_popup"});
}

void OpponentSelectionPopup::ShowInviteFriendPopup() {
    RaiseAnalyticsEvent({"invite_friend"});
    if (toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup("FriendInvitePopup")) {
        popup->set_hideOnClickOverlay(true);
        popup->AddToQueue();
    }
}

// Fits the list's invite delegate, which passes the row's user; the invite is the same for
// everyone, so the user is dropped.
void OpponentSelectionPopup::ShowInviteFriendPopup(std::shared_ptr<BaseUserData>) {
    ShowInviteFriendPopup();
}
