/*
 * Shows the player's games in blocks grouped by status, with a strip of connections above actions
 * for inviting and searching, and carries out what is tapped on a game row. ShowStarted subscribes
 * to the shared events and requests both lists; FillBlocks hands the overview's groups to the
 * blocks, and UpdateView then stacks them. Row actions reach the same handlers from the blocks and
 * from the turn popup, and follow one pattern: cover the screen or block input, call GameManager,
 * then change screen or offer a retry. HideStarted drops the event subscriptions, and
 * HideCompleted clears the content.
 */
#include "game/GamesScreen.h"

#include <algorithm>

#include <any>
#include <exception>

#include "accounts/BusyOverlay.h"
#include "api/ApiManager.h"
#include "core/AnalyticsManager.h"
#include "core/AppManager.h"
#include "core/StringExtension.h"
#include "core/WeakCallback.h"
#include "data/EnumNames.h"
#include "data/JsonRecord.h"
#include "data/QuestionOutcome.h"
#include "data/UserData.h"
#include "data/UserFullData.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "game/ChallengePopup.h"
#include "game/FriendGamesScreen.h"
#include "game/GameManager.h"
#include "game/NoQuestionSetsNotice.h"
#include "game/OpponentKind.h"
#include "game/GameModeScreen.h"
#include "game/BlockStack.h"
#include "game/GamesScrollAdapter.h"
#include "game/ReplayModeChoice.h"
#include "game/TurnPopup.h"
#include "match/ChallengeResultScreen.h"
#include "match/ChallengeScreen.h"
#include "social/FriendInvitePopup.h"
#include "social/FriendsScrollAdapter.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/VerticalLayoutGroup.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"
#include "ui/IAnalyticsListener.h"
#include "ui/ResponseErrorPopup.h"
#include "ui/SearchController.h"
#include "ui/UIPopupExtensions.h"

namespace {

using Internal = InternalResponse::InternalResult;
using ServerResult = ServerResponse::ServerResult;
using ResponseHandler = engine::Delegate<InternalResponse>;
using Block = TurnBlock::BaseBlock;

constexpr const char* kLoadingGames = "Loading games...";
constexpr const char* kStartingNewGame = "Starting\nnew game...";
constexpr const char* kAccepting = "Accepting challenge...";
constexpr const char* kDeclining = "Declining the challenge...";
constexpr const char* kLoadingGame = "Loading game...";
constexpr const char* kSearchingUser = "Searching user...";

constexpr const char* kShortNotice = "OneOptionNoSubtitleShortPopup";
constexpr const char* kFacebookTitle = "Can't connect to Facebook";
constexpr const char* kFacebookText = "Either there is already a user with this Facebook account.";
constexpr const char* kNudgeTemplate = "OneOptionPopup";
constexpr const char* kNudgeTitle = "Notification sent";
constexpr const char* kNudgeSubtitle = "NOTICE";
constexpr const char* kNudgeText =
    "Your opponent will receive\nthe notification to\nremind him to complete\nthe challenge";
constexpr const char* kSearchPopup = "SearchUserPopup";
constexpr const char* kUserFoundPopup = "UserFoundNotificationPopup";
constexpr const char* kNoUserFoundPopup = "NoUserFoundNotificationPopup";
constexpr const char* kTurnPopupPart = "turn_popup";
// The HTTP status for a search without a match; SearchAnswered tells the player about it, while
// other failures are only logged.
constexpr std::int64_t kNotFound = 404;

GlobalUIManager* Screens() {
    return GlobalUIManager::Instance();
}

// Does nothing when there is no GlobalUIManager, so callers can open a screen without checking for
// one.
template <typename Screen>
void ShowScreen(bool clearHistory = false) {
    if (GlobalUIManager* screens = Screens())
        screens->TryShowObject<Screen>(clearHistory);
}

// A plain function without captures, so it can be handed to the error popup and still work after
// this screen is gone.
void GoHomeClearingHistory() {
    ShowScreen<HomeScreen>(true);
}

void ShowPreviousScreen() {
    if (GlobalUIManager* screens = Screens())
        screens->ShowPreviousScreen();
}

// Missing player data reads as not linked, so ShowStarted then listens for a login and may offer
// the Facebook button.
bool PlayerLinkedToFacebook() {
    const auto& player = UserManager::PlayerData();
    return player && player->user && player->user->facebook_connected;
}

void SetActive(const engine::Ref<toolkit::UIButton>& button, bool active) {
    if (button)
        button->gameObject()->SetActive(active);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object)
        object->SetActive(active);
}

std::string SafeForAnalytics(const std::string& title) {
    return StringExtension::ToAnalyticsWord(title);
}

}  // namespace

// ---- Life cycle ----

void GamesScreen::Awake() {
    UIScreen::Awake();
    // Cleared first, so a repeated Awake would not list a block twice. Start, FillBlocks and
    // Dispose all work from this list and skip empty references.
    _turnBlocks.clear();
    for (TurnBlock* block : GetComponentsInChildren<TurnBlock>(true))
        _turnBlocks.emplace_back(block);
    if (_friendsScrollAdapter) {
        _friendsScrollAdapter->UserItemSelectDelegate =
            WeakCallback(this, &GamesScreen::UserSelected);
        // ShowInviteFriendPopup has two overloads; the cast picks the one that takes a user, which
        // is the signature this delegate needs.
        _friendsScrollAdapter->UserInviteDelegate = WeakCallback(
            this, static_cast<void (GamesScreen::*)(UserPtr)>(&GamesScreen::ShowInviteFriendPopup));
    }
}

void GamesScreen::Start() {
    UIScreen::Start();
    // The same callbacks go to the blocks and to the popup's list, so a row behaves alike in both
    // places.
    const auto play = WeakCallback(this, &GamesScreen::PlaySelected);
    const auto replay = WeakCallback(this, &GamesScreen::ReplaySelected);
    const auto nudge = WeakCallback(this, &GamesScreen::NudgeSelected);
    const auto decline = WeakCallback(this, &GamesScreen::DeclineSelected);
    const auto accept = WeakCallback(this, &GamesScreen::AcceptAndPlaySelected);
    const auto showMore =
        engine::Delegate<GroupPtr>::Bind(this, &GamesScreen::ShowMoreTurnsClicked);
    for (const engine::Ref<TurnBlock>& block : _turnBlocks) {
        if (!block)
            continue;
        block->PlaySelectDelegate = play;
        block->ReplaySelectDelegate = replay;
        block->NudgeSelectDelegate = nudge;
        block->DeclineSelectDelegate = decline;
        block->AcceptAndPlaySelectDelegate = accept;
        // This event is a list of handlers, unlike the single delegates assigned above. Removing
        // before adding keeps one subscription if Start meets a block that is already wired.
        block->OnShowMoreClick -= showMore;
        block->OnShowMoreClick += showMore;
        // Blocks begin empty and hidden; FillBlocks activates them when an overview arrives.
        block->SetData(GroupPtr{});
        block->gameObject()->SetActive(false);
    }
    if (!_turnPopup)
        return;
    if (GamesScrollAdapter* list = _turnPopup->ScrollAdapter()) {
        list->PlaySelectDelegate = play;
        list->ReplaySelectDelegate = replay;
        list->NudgeSelectDelegate = nudge;
        list->DeclineSelectDelegate = decline;
        list->AcceptAndPlaySelectDelegate = accept;
    }
    // The popup reports its own events, and this screen forwards them under its name. OnDestroy
    // removes the same binding.
    if (auto* source = _turnPopup->gameObject()->GetComponent<IAnalyticsListener>())
        source->GetAnalyticsEvent() +=
            engine::Delegate<std::string>::Bind(this, &GamesScreen::TurnPopupAnalyticsEventCalled);
}

// The events on UserManager and GameManager outlive this screen, so every handler must be gone
// before it is destroyed. HideStarted drops the same five, but a screen can be destroyed without
// being hidden first.
void GamesScreen::OnDestroy() {
    FollowDashboard(false);
    SubscribeConnections(false);
    SubscribeConnectionAdded(false);
    SubscribeAuthentication(false);
    SubscribeOverview(false);
    if (_turnPopup) {
        if (auto* source = _turnPopup->gameObject()->GetComponent<IAnalyticsListener>())
            source->GetAnalyticsEvent() -= engine::Delegate<std::string>::Bind(
                this, &GamesScreen::TurnPopupAnalyticsEventCalled);
    }
    UIScreen::OnDestroy();
}

// Applies to Android and iOS devices only; the editor and other platforms return early.
void GamesScreen::OnApplicationFocus(bool hasFocus) {
    const engine::RuntimePlatform platform = engine::Application::platform();
    if (engine::Application::isEditor() || (platform != engine::RuntimePlatform::Android &&
                                            platform != engine::RuntimePlatform::IPhonePlayer))
        return;
    DebugLog("Focus: " + std::string(hasFocus ? "true" : "false") +
             ", visible: " + (IsVisible() ? "true" : "false"));
    // Saves the strip's position when focus comes back, not when it is lost.
    // ConnectionsListReceived restores it if the strip is filled again. The strip must be
    // initialized before its position can be read.
    if (hasFocus && AppManager::UserSessionIsRunning && IsVisible() && _friendsScrollAdapter &&
        _friendsScrollAdapter->IsInitialized())
        _lastConnectionsNormalizedScrollPosition = _friendsScrollAdapter->GetNormalizedPosition();
}

void GamesScreen::ShowStarted() {
    UIScreen::ShowStarted();
    // Forgets an opponent chosen on an earlier visit; UserSelected or the search popup sets a new
    // one.
    GameManager::set_Opponent(nullptr);
    // A vertical position of 1 is the top of the list.
    if (_scrollRect)
        _scrollRect->set_verticalNormalizedPosition(1);
    CanShowGamePopups = true;
    if (_friendsScrollAdapter)
        _friendsScrollAdapter->gameObject()->SetActive(false);
    SetActive(_noGamesNote, false);
    // Holds back the no-games note until FillBlocks has shown an overview, so it does not flash up
    // while the games are still loading.
    _overviewShown = false;
    FollowDashboard(true);
    // Must come before GetConnections: that call is given no callback, so the list reaches this
    // screen only through OnConnectionsLoaded.
    SubscribeConnections(true);
    SubscribeConnectionAdded(true);
    UserManager::GetConnections(nullptr);
    RequestOverview(true);
    const bool linked = PlayerLinkedToFacebook();
    // Only an unlinked player can still link from here, so a linked one needs no login handler.
    if (!linked)
        SubscribeAuthentication(true);
    // Without Facebook on this device there is nothing to link: the big
    // invite stands alone, as it does for a linked player.
    const bool offerLink = !linked && UserManager::FacebookOnThisDevice();
    // The three buttons form two layouts. An unlinked player on a device with Facebook sees the
    // small invite beside the connect button; in the other cases only the big invite is shown.
    SetActive(_inviteFriendButton, offerLink);
    SetActive(_facebookConnectButton, offerLink);
    SetActive(_inviteFriendBigButton, !offerLink);
    UpdateView();
}

// Events stop as soon as hiding begins, while the rows stay until HideCompleted so the screen does
// not empty in view.
void GamesScreen::HideStarted() {
    UIScreen::HideStarted();
    FollowDashboard(false);
    SubscribeConnections(false);
    SubscribeConnectionAdded(false);
    SubscribeAuthentication(false);
    SubscribeOverview(false);
}

void GamesScreen::HideCompleted() {
    UIScreen::HideCompleted();
    Dispose();
}

// Clears content but leaves the shared subscriptions alone, which is why UpdateScreenContent can
// call it while the screen is still showing.
void GamesScreen::Dispose() {
    DebugLog("Dispose");
    if (_friendsScrollAdapter)
        _friendsScrollAdapter->Dispose();
    // Detached before the blocks are disposed, so changes to their content do not restack a screen
    // that is being emptied.
    UnwireBlockUpdates();
    for (const engine::Ref<TurnBlock>& block : _turnBlocks)
        if (block)
            block->Dispose();
    // Zero means that no position is saved; ConnectionsListReceived restores only values above it.
    _lastConnectionsNormalizedScrollPosition = 0;
    if (_turnPopup)
        _turnPopup->Hide();
}

// ---- Subscriptions ----

void GamesScreen::SubscribeConnections(bool subscribe) {
    // The handler is bound anew on each call, so removal relies on two bindings of the same object
    // and method comparing equal. The other Subscribe methods do the same.
    const auto handler = ResponseHandler::Bind(this, &GamesScreen::ConnectionsListReceived);
    // Removing first makes the call repeatable: subscribing twice still leaves one handler, and
    // unsubscribing when none is attached does no harm.
    UserManager::OnConnectionsLoaded -= handler;
    if (subscribe)
        UserManager::OnConnectionsLoaded += handler;
}

void GamesScreen::SubscribeConnectionAdded(bool subscribe) {
    const auto handler = engine::Delegate<UserPtr>::Bind(this, &GamesScreen::ConnectionAdded);
    UserManager::OnConnectionAdded -= handler;
    if (subscribe)
        UserManager::OnConnectionAdded += handler;
}

void GamesScreen::SubscribeAuthentication(bool subscribe) {
    const auto handler = engine::Delegate<UserManager::LoginType, InternalResponse>::Bind(
        this, &GamesScreen::AuthenticationAttemptCompleted);
    UserManager::OnAuthenticationAttemptComplete -= handler;
    if (subscribe)
        UserManager::OnAuthenticationAttemptComplete += handler;
}

// Attaches two handlers as a pair: one for overviews loaded at someone else's request, one for
// games that change status and may belong in another block.
void GamesScreen::SubscribeOverview(bool subscribe) {
    const auto loaded = ResponseHandler::Bind(this, &GamesScreen::GamesOverviewLoaded);
    const auto changed =
        GameData::GameStatusChangeDelegate::Bind(this, &GamesScreen::GameStatusChanged);
    GameManager::OnGamesOverviewLoaded -= loaded;
    GameManager::OnGameStatusChange -= changed;
    if (!subscribe)
        return;
    GameManager::OnGamesOverviewLoaded += loaded;
    GameManager::OnGameStatusChange += changed;
}

// Pairs with the end of FillBlocks, which attaches this handler again.
void GamesScreen::UnwireBlockUpdates() {
    const auto handler = engine::Delegate<Block*>::Bind(this, &GamesScreen::BlockContentUpdated);
    for (const engine::Ref<TurnBlock>& block : _turnBlocks)
        if (block)
            block->OnContentUpdate -= handler;
}

// ---- Overview ----

void GamesScreen::RequestOverview(bool busy) {
    // The overlay is for loads the player waits for. Reloads after a status change or a declined
    // game pass false and run unseen.
    if (busy)
        BusyOverlay::Show(kLoadingGames);
    GameManager::GetGamesOverview(true, WeakCallback(this, &GamesScreen::GamesOverviewLoaded));
}

void GamesScreen::UpdateContent() {
    RequestOverview(false);
}

// Serves both as the callback of RequestOverview and as the handler of OnGamesOverviewLoaded, so
// it takes the overview from GameManager and not from the response.
void GamesScreen::GamesOverviewLoaded(InternalResponse response) {
    // Hidden before the result is examined, so a failed load does not leave the overlay over its
    // error popup.
    BusyOverlay::Hide();
    if (response.Result != Internal::Completed) {
        OverviewFailed(response);
        return;
    }
    // Begins only after a load has succeeded. Later loads pass here again, and SubscribeOverview
    // keeps that to one handler.
    SubscribeOverview(true);
    // Filling comes before stacking, because the layout depends on the content the blocks hold.
    FillBlocks();
    UpdateView();
}

void GamesScreen::FillBlocks() {
    // The blocks are unwired while they are filled, so an update from the first one does not
    // restack the list while the rest still hold old data. Callers must run UpdateView themselves
    // afterwards.
    UnwireBlockUpdates();
    const std::shared_ptr<OverviewData>& overview = GameManager::GamesOverviewData;
    for (const engine::Ref<TurnBlock>& block : _turnBlocks) {
        if (!block)
            continue;
        // One block that fails to take its data is logged and skipped, and the remaining blocks
        // are still filled.
        try {
            block->gameObject()->SetActive(true);
            // Without an overview each block gets an empty group, which clears what it showed
            // before.
            block->SetData(overview ? overview->GetGroupByStatus(block->GamesStatus) : GroupPtr{});
        } catch (const std::exception& exception) {
            engine::Debug::LogError(std::string("Exception target: ") + "TurnBlock.SetData" +
                                    ", msg: " + exception.what() +
                                    ", trace: " + block->gameObject()->path());
        }
    }
    const auto handler = engine::Delegate<Block*>::Bind(this, &GamesScreen::BlockContentUpdated);
    for (const engine::Ref<TurnBlock>& block : _turnBlocks)
        if (block)
            block->OnContentUpdate += handler;
    // Must be set before the note is evaluated, since ShowNoGamesNote shows nothing until an
    // overview has been displayed.
    _overviewShown = true;
    ShowNoGamesNote();
}

// The stored dashboard is replaced by home's every load: one subscription,
// to the record the player holds now.
void GamesScreen::FollowDashboard(bool follow) {
    const auto handler =
        engine::Delegate<DashboardData*>::Bind(this, &GamesScreen::DashboardUpdated);
    // The dashboard is held weakly, so following it does not keep a replaced one alive. If it has
    // already been freed, there is nothing to detach from.
    if (std::shared_ptr<DashboardData> followed = _followedDashboard.lock())
        followed->OnDataUpdate -= handler;
    // Reset before the early return, so after FollowDashboard(false) the note no longer takes
    // waiting games from an old dashboard.
    _followedDashboard.reset();
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    if (!follow || !player || !player->Dashboard())
        return;
    // Stores the same record that receives the handler, so the next call detaches from it even if
    // the player holds another dashboard by then.
    _followedDashboard = player->Dashboard();
    player->Dashboard()->OnDataUpdate += handler;
}

void GamesScreen::DashboardUpdated(DashboardData*) {
    ShowNoGamesNote();
}

// The note needs three things at once: an overview has been shown, no block has any height, and
// the dashboard counts no game waiting for the player. With empty blocks and users_turn at 2 it
// stays hidden, because the dashboard knows of games the list does not show. Without a followed
// dashboard, only the first two decide.
void GamesScreen::ShowNoGamesNote() {
    const bool listEmpty = std::none_of(_turnBlocks.begin(), _turnBlocks.end(),
                                        [](const engine::Ref<TurnBlock>& block) {
                                            return block && block->Height() > 0;
                                        });
    const std::shared_ptr<DashboardData> dashboard = _followedDashboard.lock();
    const bool gamesWaiting = dashboard && dashboard->games_overview.users_turn > 0;
    SetActive(_noGamesNote, _overviewShown && listEmpty && !gamesWaiting);
}

// Retrying loads again under the overlay. The other two ways out of the popup lead home, since
// this screen has nothing to show without an overview.
void GamesScreen::OverviewFailed(const InternalResponse& response) {
    const engine::Ref<GamesScreen> self(this);
    auto again = [self] {
        if (self)
            self->RequestOverview(true);
    };
    ResponseErrorPopup::Show(response, again, GoHomeClearingHistory, GoHomeClearingHistory);
}

// Reloads only for a real change in a game that the overview lists; other games cannot alter what
// the blocks show.
void GamesScreen::GameStatusChanged(GamePtr game, GameStatus from, GameStatus to) {
    if (from == to)
        return;
    const std::shared_ptr<OverviewData>& overview = GameManager::GamesOverviewData;
    if (overview && overview->HasGameInGroup(game))
        RequestOverview(false);
}

// Raised by a block whose content changed after filling. Only the stacking is redone; no data is
// requested.
void GamesScreen::BlockContentUpdated(Block* /*block*/) {
    UpdateView();
}

void GamesScreen::UpdateView() {
    StackBlocks(_turnBlocks, _contentLayoutGroup.get(), _scrollRect.get());
}

// ---- Connections strip ----

void GamesScreen::RequestConnections() {
    // Unlike the request in ShowStarted, this one passes a callback and needs no event
    // subscription, so it can also serve as the retry action.
    UserManager::GetConnections(WeakCallback(this, &GamesScreen::ConnectionsListReceived));
}

void GamesScreen::ConnectionsListReceived(InternalResponse response) {
    // Each subscription takes one list only, so a later load made elsewhere does not refill the
    // strip and move it under the player's finger.
    SubscribeConnections(false);
    if (response.Result == Internal::Completed) {
        // Stays empty if the response carries another type, in which case the strip still gets the
        // random opponent.
        std::vector<UserPtr> users;
        if (const auto* read = std::any_cast<std::vector<UserPtr>>(&response.Data))
            users = *read;
        // The random opponent takes the first place and is present even for a player without
        // connections: three connections make four items.
        users.insert(users.begin(), UserManager::RandomOpponentUserData());
        if (!_friendsScrollAdapter)
            return;
        _friendsScrollAdapter->gameObject()->SetActive(true);
        _friendsScrollAdapter->SetItems(std::move(users));
        // The position can be set only after the items are in place. Zero is the cleared value and
        // needs no call.
        if (_lastConnectionsNormalizedScrollPosition > 0)
            _friendsScrollAdapter->SetNormalizedPosition(_lastConnectionsNormalizedScrollPosition);
        return;
    }
    ResponseErrorPopup::Show(response, WeakCallback(this, &GamesScreen::RequestConnections),
                             ShowPreviousScreen, ShowPreviousScreen);
}

// A new connection goes to index 0, ahead of the random opponent, and the rest of the strip keeps
// its order.
void GamesScreen::ConnectionAdded(UserPtr user) {
    if (_friendsScrollAdapter && user)
        _friendsScrollAdapter->Data.InsertOne(0, std::move(user));
}

// Reloads the screen in place. The scroll position has to be read before Dispose empties the
// strip.
void GamesScreen::UpdateScreenContent() {
    DebugLog("PlayScreen >>> UpdateScreenContent");
    if (_friendsScrollAdapter && _friendsScrollAdapter->IsInitialized())
        _lastConnectionsNormalizedScrollPosition = _friendsScrollAdapter->GetNormalizedPosition();
    const double position = _lastConnectionsNormalizedScrollPosition;
    Dispose();
    // Dispose forgets the position; this reload is what it is kept for.
    _lastConnectionsNormalizedScrollPosition = position;
    // A request already under way will raise OnConnectionsLoaded, so this waits for it and does
    // not send a second one.
    if (UserManager::IsRequestingConnections())
        SubscribeConnections(true);
    else
        RequestConnections();
    RequestOverview(false);
}

// ---- Show more ----

void GamesScreen::ShowMoreTurnsClicked(GroupPtr group) {
    // The popup gets the same group object the block shows, and lists it in full.
    if (!group || !_turnPopup)
        return;
    _turnPopup->SetData(group);
    SendDesignEvent({group->StatusToAnalyticsName()});
}

// ---- Row actions ----

void GamesScreen::PlaySelected(GamePtr game) {
    // Sorts a tap by the game's status: a finished game starts a rematch, a game on the player's
    // turn opens, and a tap in any other status is ignored.
    if (!game)
        return;
    if (game->Status() == GameStatus::History) {
        Rematch(std::move(game));
        return;
    }
    if (game->Status() != GameStatus::UserTurn)
        return;
    // A game without a side for the player falls back to the default state value, used here only
    // for analytics.
    const GameData::GameUser* player = game->PlayerGameUser();
    const UserGameState state = player ? player->State : UserGameState{};
    // Parts are sent in this order. A tap inside the popup gets "turn_popup" in front, so the same
    // action can be told apart by where it was made.
    std::vector<std::string> parts;
    if (_turnPopup && _turnPopup->IsVisible())
        parts.emplace_back(kTurnPopupPart);
    parts.emplace_back(AnalyticsManager::PLAY_CHALLENGE);
    parts.push_back(game->id);
    parts.push_back(EnumName(state));
    SendDesignEvent(parts);
    // Must precede the change of screen: GameModeScreen, for one, loads the outcomes of whatever
    // game is current.
    GameManager::set_Game(game);
    // Only a challenged player who has not yet accepted needs the extra request. The owner, or a
    // challengee in any later state, goes straight to the screen for that state.
    if (game->UserIsGameOwner() || game->challengee_state != UserGameState::challenged) {
        ShowScreenForPlayerState(*game);
        return;
    }
    AcceptBeforePlay(std::move(game));
}

// A fight to watch and a prize to collect have their own screens. Every other state, including a
// missing side for the player, opens the challenge screen.
void GamesScreen::ShowScreenForPlayerState(const GameData& game) {
    const GameData::GameUser* player = game.PlayerGameUser();
    const UserGameState state = player ? player->State : UserGameState{};
    if (state == UserGameState::fighting)
        ShowScreen<GameModeScreen>();
    else if (state == UserGameState::prize_available)
        ShowScreen<ChallengeResultScreen>();
    else
        ShowScreen<ChallengeScreen>();
}

void GamesScreen::AcceptBeforePlay(GamePtr game) {
    // Input is blocked without a loading message, as the player asked to play and not to accept.
    // The block is lifted before the screen is checked, so input returns even if the screen is
    // gone.
    BusyOverlay::BlockInput(true);
    const engine::Ref<GamesScreen> self(this);
    auto answered = [self, game](InternalResponse response) {
        BusyOverlay::UnblockInput();
        if (!self)
            return;
        if (response.Result == Internal::Completed) {
            ShowScreen<ChallengeScreen>();
            return;
        }
        // The retry captures the game itself, because the current game may be a different one by
        // the time it is pressed.
        auto again = [self, game] {
            if (self)
                self->AcceptBeforePlay(game);
        };
        ResponseErrorPopup::Show(response, again, nullptr, nullptr);
    };
    GameManager::AcceptChallenge(game, true, answered);
}

// Starts a new game with the same opponent and topic as the finished one, both taken from the old
// game's record.
void GamesScreen::Rematch(GamePtr game) {
    BusyOverlay::Show(kStartingNewGame);
    const engine::Ref<GamesScreen> self(this);
    auto answered = [self, game](InternalResponse response) {
        BusyOverlay::Hide();
        if (!self)
            return;
        // Here NotAvailable means there are no question sets left to play. A retry would not help,
        // so a notice replaces the error popup and the opponent is cleared.
        if (response.Result == Internal::NotAvailable) {
            GameManager::set_Opponent(nullptr);
            ShowNoQuestionSetsNotice(self->GetAnalyticsName());
            return;
        }
        if (response.Result == Internal::Completed) {
            // The opponent kind is read after the new game has started, and the event is sent only
            // for a rematch that really began.
            self->SendDesignEvent({std::string(OpponentKind(GameManager::Opponent()))});
            ShowScreen<ChallengeScreen>();
            return;
        }
        auto again = [self, game] {
            if (self)
                self->Rematch(game);
        };
        // Connection and internal errors leave the chosen topic alone; after any other failure it
        // is cleared. The retry does not depend on it, since it takes topic_id from the old game.
        if (!response.HasConnectionError() && response.Result != Internal::InternalError)
            GameManager::set_Topic(nullptr);
        ResponseErrorPopup::Show(response, again, nullptr, nullptr);
    };
    GameManager::StartNewGame(game->OpponentId(), game->topic_id, answered);
}

// The row's accept button. Unlike AcceptBeforePlay it shows a message while waiting and reports
// the tap to analytics.
void GamesScreen::AcceptAndPlaySelected(GamePtr game) {
    if (!game)
        return;
    BusyOverlay::Show(kAccepting);
    const engine::Ref<GamesScreen> self(this);
    auto answered = [self, game](InternalResponse response) {
        BusyOverlay::Hide();
        if (!self)
            return;
        if (response.Result == Internal::Completed) {
            ShowScreen<ChallengeScreen>();
            return;
        }
        auto again = [self, game] {
            if (self)
                self->AcceptAndPlaySelected(game);
        };
        ResponseErrorPopup::Show(response, again, nullptr, nullptr);
    };
    GameManager::AcceptChallenge(game, true, answered);
    // Sent without waiting for the answer, so it counts taps and not accepted challenges. A retry
    // passes through here and is counted again.
    SendDesignEvent({std::string(AnalyticsManager::ACCEPT_CHALLENGE), game->id});
}

void GamesScreen::DeclineSelected(GamePtr game) {
    if (!game)
        return;
    BusyOverlay::Show(kDeclining);
    const engine::Ref<GamesScreen> self(this);
    auto answered = [self, game](InternalResponse response) {
        BusyOverlay::Hide();
        if (!self)
            return;
        if (response.Result == Internal::Completed) {
            // The overview reload does not touch the stored dashboard, which
            // the games badge counts: recount it, or the declined game stays
            // on the badge until home reloads.
            GameManager::GetAwaitingGames();
            self->UpdateContent();
            // The overview reload refreshes the blocks only. The popup got its group when it was
            // opened, so the declined game has to be taken out of its list separately.
            if (self->_turnPopup && self->_turnPopup->IsVisible())
                self->_turnPopup->RemoveGameFromList(game);
            return;
        }
        auto again = [self, game] {
            if (self)
                self->DeclineSelected(game);
        };
        ResponseErrorPopup::Show(response, again, nullptr, nullptr);
    };
    GameManager::CancelGame(game->id, answered);
    SendDesignEvent({std::string(AnalyticsManager::DECLINE_CHALLENGE), game->id});
}

// Runs without an overlay, and a failed nudge is dropped silently, so the row stays as it was and
// can be tapped again.
void GamesScreen::NudgeSelected(GamePtr game) {
    if (!game)
        return;
    const engine::Ref<GamesScreen> self(this);
    auto answered = [self, game](ServerResponse answer) {
        if (!self || answer.Result != ServerResult::Completed)
            return;
        // The server takes one nudge per turn: the row stops offering another.
        game->challenger_can_nudge = false;
        // Refilling makes the rows read the changed flag. It happens before the popup is looked
        // up, so a missing template does not leave the old button in place.
        self->FillBlocks();
        self->UpdateView();
        toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kNudgeTemplate);
        if (popup == nullptr)
            return;
        UIPopupExtensions::SetPopupAnalyticsName(popup, self->GetAnalyticsName(), kNudgeTemplate);
        popup->set_hideOnClickOverlay(true);
        popup->SetLabelsTexts({kNudgeTitle, kNudgeSubtitle, kNudgeText});
        popup->SetButtonsLabels({"OK"});
        // Queued and not shown at once, so it waits its turn if another popup is already open.
        popup->AddToQueue();
    };
    ApiManager::RequestNudge(game->id, answered);
    SendDesignEvent({EnumName(game->Status()), std::string(AnalyticsManager::NUDGE), game->id});
}

void GamesScreen::ReplaySelected(GamePtr game) {
    if (!game)
        return;
    BusyOverlay::Show(kLoadingGame);
    const engine::Ref<GamesScreen> self(this);
    auto answered = [self, game](InternalResponse response) {
        BusyOverlay::Hide();
        if (!self)
            return;
        // Points into response.Data, so it is valid only inside this callback; the outcomes are
        // copied onto the game below.
        const auto* outcomes =
            std::any_cast<std::vector<std::shared_ptr<QuestionOutcome>>>(&response.Data);
        if (response.Result == Internal::Completed && outcomes != nullptr) {
            // The tapped game becomes current first, because the next line writes the outcomes
            // through GameManager::Game().
            GameManager::set_Game(game);
            GameManager::Game()->Outcomes = *outcomes;
            self->ShowOutcomeModes(game);
            return;
        }
        // An answer without outcomes cannot be replayed: the server got it wrong.
        if (response.Result == Internal::Completed) {
            // Replaces Completed with a failure, so the error popup has something to report. The
            // response is this callback's own copy and can be changed freely.
            response.Result = Internal::Undefined;
            response.MessageInReadableFormat = "The game outcome holds no questions.";
        }
        auto again = [self, game] {
            if (self)
                self->ReplaySelected(game);
        };
        ResponseErrorPopup::Show(response, again, nullptr, nullptr);
    };
    GameManager::GetGameOutcome(game->id, answered);
}

// Passes two names: the screen's own and a full event such as Screen:action:id:title:3 for a
// player with a score of 3. A missing topic leaves the title empty, and a missing side gives a
// score of 0.
void GamesScreen::ShowOutcomeModes(const GamePtr& game) {
    const GameData::GameUser* player = game->PlayerGameUser();
    const std::string title = game->Topic ? game->Topic->title : std::string();
    ReplayModeChoice::Show(
        GetAnalyticsName(),
        GetAnalyticsName() + ":" + std::string(AnalyticsManager::REPLAY_RECENT_FIGHT) + ":" +
            game->id + ":" + SafeForAnalytics(title) + ":" +
            std::to_string(player ? player->Score : 0));
}

// ---- Strip, invitations, search ----

void GamesScreen::UserSelected(UserPtr user) {
    if (!user)
        return;
    DebugLog("User selected: " + user->name);
    // Set before the screen opens, in the same order as after a search, so that screen starts with
    // the right opponent.
    GameManager::set_Opponent(user);
    ShowScreen<FriendGamesScreen>();
    SendDesignEvent(
        {std::string(user->IsRandomOpponent ? AnalyticsManager::GAME_WITH_RANDOM_OPPONENT
                                            : AnalyticsManager::GAME_WITH_FRIEND)});
}

void GamesScreen::ShowInviteFriendPopup() {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(FriendInvitePopup::TEMPLATE_NAME);
    if (popup != nullptr) {
        UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(),
                                                 FriendInvitePopup::TEMPLATE_NAME);
        // The invite popup's own events are forwarded under this screen's name by
        // FriendInvitePopupAnalyticsEventCall.
        if (auto* invite = popup->gameObject()->GetComponentInChildren<FriendInvitePopup>(true))
            invite->OnAnalyticsEventCall += engine::Delegate<std::string>::Bind(
                this, &GamesScreen::FriendInvitePopupAnalyticsEventCall);
        popup->set_hideOnClickOverlay(true);
        popup->AddToQueue();
    }
    // Placed outside the check, so the tap is counted even when the popup cannot be created.
    SendDesignEvent({std::string(AnalyticsManager::INVITE_FRIEND)});
}

// Adapter for the connections strip, whose invite delegate passes a user; the popup does not
// depend on which one.
void GamesScreen::ShowInviteFriendPopup(UserPtr /*user*/) {
    ShowInviteFriendPopup();
}

// Only starts the login. Its result arrives through OnAuthenticationAttemptComplete, which
// ShowStarted subscribes to for an unlinked player.
void GamesScreen::ConnectToFacebook() {
    if (UserManager* users = UserManager::Instance())
        users->FacebookConnect();
}

void GamesScreen::AuthenticationAttemptCompleted(UserManager::LoginType type,
                                                 InternalResponse response) {
    // The event covers every login type, so the overlay is hidden before attempts other than
    // Facebook are ignored.
    BusyOverlay::Hide();
    if (type != UserManager::LoginType::Facebook)
        return;
    // NotAvailable means the Facebook account cannot be linked to this player, so a notice is
    // shown without a retry.
    if (response.Result == Internal::NotAvailable) {
        if (toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kShortNotice)) {
            UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(), kShortNotice);
            popup->set_hideOnAnyButton(true);
            popup->set_hideOnClickOverlay(true);
            popup->SetLabelsTexts({kFacebookTitle, kFacebookText});
            popup->SetButtonsLabels({"Ok"});
            popup->Show(false);
        }
        return;
    }
    // The player cancelled the login on purpose, so there is nothing to report.
    if (response.Result == Internal::Canceled)
        return;
    if (response.Result == Internal::Completed) {
        // Once linked, the button stays visible but stops reacting, so a second link cannot be
        // started from here.
        if (_facebookConnectButton)
            _facebookConnectButton->set_interactable(false);
        return;
    }
    ResponseErrorPopup::Show(response, "Cancel", nullptr,
                             WeakCallback(this, &GamesScreen::ConnectToFacebook), nullptr, nullptr);
}

void GamesScreen::SearchButtonHandler() {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kSearchPopup);
    if (popup == nullptr)
        return;
    popup->set_hideOnClickOverlay(true);
    // Both references are kept, because SearchAnswered needs them later to close the search popup
    // or to reset its input.
    _searchPopup = popup;
    _searchController = popup->gameObject()->GetComponentInChildren<SearchController>(true);
    if (_searchController) {
        const auto handler =
            engine::Delegate<const std::string&>::Bind(this, &GamesScreen::SearchUser);
        // Removing first keeps a tap from searching twice if the same controller is handed out
        // again.
        _searchController->OnSearchClick -= handler;
        _searchController->OnSearchClick += handler;
    }
    popup->Show(false);
}

void GamesScreen::SearchUser(const std::string& username) {
    BusyOverlay::Show(kSearchingUser);
    // The weak callback lets the answer arrive after the screen is gone without calling into it.
    ApiManager::RequestSearchByUsername(username, WeakCallback(this, &GamesScreen::SearchAnswered));
    SendDesignEvent({std::string(AnalyticsManager::SEARCH_FRIEND)});
}

void GamesScreen::SearchAnswered(ServerResponse answer) {
    BusyOverlay::Hide();
    if (answer.Result == ServerResult::Completed) {
        UserPtr found;
        try {
            // AddUser returns the record to use from here on, so the popup and the opponent refer
            // to the user that UserManager knows.
            found = UserManager::AddUser(JsonRecord::Parse<BaseUserData>(answer.Data.value_or("")));
        } catch (const std::exception& exception) {
            engine::Debug::LogWarning(std::string("InternalError on user search: ") +
                                      exception.what());
            return;
        }
        toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kUserFoundPopup);
        if (popup == nullptr || !found)
            return;
        UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(), kUserFoundPopup);
        // The order matters: the callbacks below are matched to these names, so "challenge" gets
        // the first one and "cancel" gets the null.
        popup->SetButtonsNames({"challenge", "cancel"});
        popup->set_hideOnAnyButton(true);
        if (auto* challenge = popup->gameObject()->GetComponentInChildren<ChallengePopup>(true))
            challenge->SetData(nullptr, found, nullptr, "", "");
        // Copied so that the button closes the popup this search came from, even if another search
        // has replaced the member since.
        const engine::Ref<toolkit::UIPopup> search = _searchPopup;
        UIPopupExtensions::SetButtonsCallbacks(popup, {[found, search] {
                                                           GameManager::set_Opponent(found);
                                                           if (search)
                                                               search->Hide(false);
                                                           ShowScreen<FriendGamesScreen>();
                                                       },
                                                       nullptr});
        popup->AddToQueue();
        return;
    }
    // A name that nobody has is an ordinary result. The player is told, and the button clears the
    // input for another try.
    if (answer.ResponseApiData.Code == kNotFound) {
        toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kNoUserFoundPopup);
        if (popup == nullptr)
            return;
        UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(), kNoUserFoundPopup);
        const engine::Ref<SearchController> search = _searchController;
        UIPopupExtensions::SetButtonsCallbacks(popup, {[search] {
                                                   if (search)
                                                       search->ResetInput();
                                               }});
        popup->AddToQueue();
        return;
    }
    // Other failures are logged only; the search popup stays open, so the player can simply search
    // again.
    engine::Debug::LogWarning("InternalError on user search: " + answer.Data.value_or(""));
}

// Passes false for the history, unlike GoHomeClearingHistory, because this is ordinary navigation
// and not recovery from an error.
void GamesScreen::Back() {
    ShowScreen<HomeScreen>(false);
}

// ---- Analytics ----

void GamesScreen::FriendInvitePopupAnalyticsEventCall(std::string e) {
    // Prefixes the popup's event with this screen's name, so it is grouped with the events sent by
    // SendDesignEvent.
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(GetAnalyticsName() + ":" +
                                                                       e);
}

void GamesScreen::TurnPopupAnalyticsEventCalled(std::string e) {
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(GetAnalyticsName() + ":" +
                                                                       e);
}

// Joins the screen name and the parts with colons: on a screen named Games, the parts "nudge" and
// "42" give Games:nudge:42. An empty list sends the bare name.
void GamesScreen::SendDesignEvent(const std::vector<std::string>& parts) {
    std::string event = GetAnalyticsName();
    for (const std::string& part : parts)
        event += ":" + part;
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(event);
}
