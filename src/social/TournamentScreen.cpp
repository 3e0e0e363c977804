/*
 * Runs a visit to the tournament: it loads the tournament, then its leaderboard, and takes the
 * player from choosing a bot to a started game, paid with coins or after a rewarded video.
 * ShowStarted begins the visit; the leaderboard request needs the tournament's id and so comes
 * second. Answers from the server carry the visit number they were asked under and are dropped
 * when it no longer fits. Entry goes from ShowBotPopup to BotSelected and, directly or through the
 * ad, to StartTournamentGame and GameStartResponse.
 */
#include "social/TournamentScreen.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "accounts/BusyOverlay.h"
#include "accounts/NotificationManager.h"
#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/Helper.h"
#include "core/StringExtension.h"
#include "core/WeakCallback.h"
#include "data/CurrenciesData.h"
#include "data/GameData.h"
#include "data/JsonRecord.h"
#include "data/MessageData.h"
#include "data/TournamentLeaderboardPage.h"
#include "data/UserFullData.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "economy/VirtualGoodsManager.h"
#include "engine/Application.h"
#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/StaticState.h"
#include "game/BotSelectionPopup.h"
#include "game/GameManager.h"
#include "game/TopicUIItem.h"
#include "match/ChallengeScreen.h"
#include "social/TournamentScrollAdapter.h"
#include "social/TournamentTopUserUIItem.h"
#include "social/TournamentUserUIItem.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIProgressor.h"
#include "toolkit/UIView.h"
#include "ui/DateTimeTimer.h"
#include "ui/FormatLabel.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"
#include "ui/ResponseErrorPopup.h"
#include "ui/UIPopupExtensions.h"
#include "ui/UserUIItem.h"

// Shared by all instances of the screen and readable from outside it. It is set once an answer has
// been parsed and cleared by Dispose.
std::shared_ptr<::TournamentData> TournamentScreen::TournamentData;

namespace {

using ServerResult = ServerResponse::ServerResult;
using Internal = InternalResponse::InternalResult;
using AdResult = AdsManager::AdResult;
using WalletDelegate = engine::Delegate<std::shared_ptr<CurrenciesData>>;
using AdDelegate = engine::Delegate<AdResult>;
using ScrollDelegate = engine::Delegate<engine::Vector2>;

// What the player's place reads before the player has one.
constexpr const char* kNoPlace = "-";

engine::StaticReset reset{[] { TournamentScreen::TournamentData.reset(); }};

constexpr const char* kTournamentType = "tournament";
constexpr const char* kFreeCoinsTemplate = "FreeCoinsPopup";
constexpr const char* kFreeRewardTemplate = "FreeRewardPopup";
constexpr const char* kNoticeTemplate = "OneOptionNoSubtitleShortPopup";
// The list takes over dragging near the screen's bottom and hands it back
// once it stands at its start again.
constexpr float kListTakesOver = 0.05f;
constexpr float kScreenTakesBack = 0.01f;
constexpr double kListStartTolerance = 0.001;

GlobalUIManager* Screens() {
    return GlobalUIManager::Instance();
}

// A plain function rather than a method, so a notification can hold it without having to check
// that the screen still exists.
void ShowPreviousScreen() {
    if (GlobalUIManager* screens = Screens())
        screens->ShowPreviousScreen();
}

}  // namespace

BotSelectionPopup* TournamentScreen::botSelectionPopup() const {
    return _botSelectionPopup.get();
}

// ---- Screen hooks ----

void TournamentScreen::Start() {
    UIScreen::Start();
    if (_playerRankLabel)
        _playerRankLabel->SetText("0", false);
    if (_pointsLabel)
        _pointsLabel->set_text("0");
    if (_rewardLabel)
        _rewardLabel->SetText("0");
    SetLeaderboardObjectsActive(false);
    // Paired with the removal in OnDestroy rather than with showing and hiding, so one handler
    // lasts for the screen's whole life.
    if (_timer)
        _timer->OnTimerExpire += engine::Delegate<>::Bind(this, &TournamentScreen::TournamentEnded);
}

void TournamentScreen::OnDestroy() {
    if (_timer)
        _timer->OnTimerExpire -= engine::Delegate<>::Bind(this, &TournamentScreen::TournamentEnded);
    // The wallet record and the ads manager's events outlive the screen.
    UnsubscribeRewardedAd();
    UnsubscribeWallet();
    UnsubscribeScroll();
    UIScreen::OnDestroy();
}

void TournamentScreen::ShowStarted() {
    UIScreen::ShowStarted();
    _hiding = false;
    // Tells this showing from earlier ones. A request sent in visit 3 whose answer comes after the
    // screen was left and opened again finds 4 and is dropped, so an old tournament cannot
    // overwrite the new one.
    ++_visit;
    SubscribeScroll();
    // In normalized scrolling 1 is the top, so a new visit does not open where the last one was
    // left.
    if (_screenScroll)
        _screenScroll->set_verticalNormalizedPosition(1);
    if (_leaderboardScrollAdapter && _leaderboardScrollAdapter->IsInitialized())
        _leaderboardScrollAdapter->SetNormalizedPosition(1);
    // Nothing of the last visit's board may show while new data loads; ApplyLeaderboardPage and
    // UpdateLeaderboardView switch these parts on again.
    SetLeaderboardListActive(false);
    SetLeaderboardObjectsActive(false);
    if (_progressor)
        _progressor->SetValueAt(0);
    LoadTournamentData();
}

void TournamentScreen::ShowCompleted() {
    UIScreen::ShowCompleted();
    CanShowGamePopups = true;
}

void TournamentScreen::HideStarted() {
    UIScreen::HideStarted();
    // Set as the hide begins, because _visit changes only at the next showing and an answer that
    // comes during the hide would still match it.
    _hiding = true;
    if (_trophyUIView)
        _trophyUIView->Hide();
    if (_timerUIView)
        _timerUIView->Hide();
    UnsubscribeWallet();
    UnsubscribeScroll();
}

void TournamentScreen::HideCompleted() {
    UIScreen::HideCompleted();
    // The content is cleared only after the hide has completed, so it does not vanish while the
    // screen is still leaving.
    Dispose();
}

void TournamentScreen::Dispose() {
    for (const engine::Ref<TournamentTopUserUIItem>& card : _topUserUIItems)
        if (card)
            card->Dispose();
    if (_userUiItem)
        _userUiItem->Dispose();
    if (_leaderboardScrollAdapter)
        _leaderboardScrollAdapter->Dispose();
    _selectedBotData.reset();
    // Dropping the held page makes the next visit start from page 1 instead of merging into old
    // places.
    if (_leaderboardPage) {
        _leaderboardPage->Dispose();
        _leaderboardPage.reset();
    }
    if (_timer)
        _timer->StopTimer();
    if (_topicUIItem)
        _topicUIItem->Dispose();
    if (TournamentData) {
        TournamentData->Dispose();
        TournamentData.reset();
    }
    // Left true, the reward flag would make ShowRewardedAd return at once in the next visit.
    _adResult = AdResult::Undefined;
    _adRewarded = false;
}

// ---- Tournament ----

void TournamentScreen::LoadTournamentData() {
    BusyOverlay::Show(LOADING_MESSAGE);
    const engine::Ref<TournamentScreen> self(this);
    const int visit = _visit;
    // The Ref covers a destroyed screen and the copied number a later visit, since the answer may
    // come after either.
    ApiManager::RequestTournament([self, visit](ServerResponse answer) {
        if (self)
            self->TournamentDataLoaded(visit, std::move(answer));
    });
}

void TournamentScreen::TournamentDataLoaded(int visit, ServerResponse answer) {
    // The overlay goes in any case: left up after a hide it would hold the
    // screen shown next behind "Loading data...".
    BusyOverlay::Hide();
    // An answer for a visit that has begun to end is of no use any more.
    if (visit != _visit || _hiding || !IsVisible())
        return;
    GlobalUIManager* screens = Screens();
    // A timeout can be tried again with the same request, so it gets a retry button; other failed
    // results only lead back.
    if (answer.Result == ServerResult::TimedOut) {
        if (screens != nullptr)
            screens->ShowConnectionErrorNotification(
                "Quit", "Try again", [] { engine::Application::Quit(); },
                WeakCallback(this, &TournamentScreen::LoadTournamentData));
        return;
    }
    if (answer.Result != ServerResult::Completed) {
        if (screens != nullptr)
            screens->ShowInternalErrorNotification(&ShowPreviousScreen);
        return;
    }
    std::shared_ptr<::TournamentData> tournament;
    try {
        // A missing body is parsed as an empty text and a null result is thrown, so that both end
        // in the handler below.
        tournament = JsonRecord::Parse<::TournamentData>(answer.Data.value_or(""));
        if (!tournament)
            throw std::runtime_error("the answer is not a tournament");
    } catch (const std::exception& exception) {
        engine::Debug::LogError(engine::CompositeFormat(
            "Couldn't parse tournament data from: {0}. Target: {1}, Msg: {2}",
            {answer.Data.value_or(""), std::string("TournamentDataLoaded"),
             std::string(exception.what())}));
        if (screens != nullptr)
            screens->ShowInternalErrorNotification(WeakCallback(this, &TournamentScreen::Back));
        return;
    }
    // Stored only after parsing has succeeded, so a bad answer leaves the earlier value in place.
    TournamentData = std::move(tournament);
    UpdateView();
    // A page already held is asked for again under its own number; otherwise the board starts at
    // 1.
    LoadLeaderboardPage(_leaderboardPage ? _leaderboardPage->page : 1);
}

void TournamentScreen::UpdateView() {
    // The top cards stay off until a leaderboard page tells how many of them have a player.
    for (const engine::Ref<TournamentTopUserUIItem>& card : _topUserUIItems)
        if (card)
            card->gameObject()->SetActive(false);
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    if (_userUiItem && player && player->user)
        _userUiItem->SetData(player->user);
    if (!TournamentData)
        return;
    const ::TournamentData& tournament = *TournamentData;
    if (_progressLabel) {
        // With 1 of 5 games played this reads "1 game played (4 available)", and with 2 of 5 "2
        // games played (3 available)".
        const char* format = tournament.played_games == 1 ? "{0} game played ({1} available)"
                                                          : "{0} games played ({1} available)";
        _progressLabel->SetText(
            engine::CompositeFormat(
                format, {static_cast<long long>(tournament.played_games),
                         static_cast<long long>(tournament.max_games - tournament.played_games)}),
            false);
    }
    if (_progressor) {
        _progressor->SetMax(static_cast<float>(tournament.max_games));
        _progressor->SetValueAt(static_cast<float>(tournament.played_games));
    }
    if (_timer)
        _timer->StartTimer(tournament.ends_at);
    if (_topicUIItem)
        _topicUIItem->SetData(tournament.topic);
    if (_trophyUIView)
        _trophyUIView->Show();
    if (_timerUIView)
        _timerUIView->Show();
    // Entry needs both a game and time left: 5 of 5 games played closes it, and so does 4 of 5
    // once ends_at is reached. The exact end moment already counts as ended.
    const bool ended = tournament.ends_at.utc() <= std::chrono::system_clock::now();
    SetEntryOpen(tournament.played_games < tournament.max_games && !ended);
}

void TournamentScreen::SetEntryOpen(bool open) {
    for (const engine::Ref<toolkit::UIButton>& button : {_watchAndPlayButton, _payAndPlayButton})
        if (button)
            button->set_interactable(open);
}

// A tournament whose countdown has run out takes no more entries: a fee paid
// now would go to a game of a tournament that is over (or to the next one,
// which this screen does not show).
void TournamentScreen::TournamentEnded() {
    DebugLog("The tournament has ended");
    // The buttons and an open bot popup are both ways into a game, so both are shut.
    SetEntryOpen(false);
    if (_botSelectionPopup)
        _botSelectionPopup->Hide(false);
    _botSelectionPopup = nullptr;
}

// ---- Leaderboard ----

void TournamentScreen::LoadLeaderboardPage(int page) {
    if (!TournamentData)
        return;
    // Only the first page covers the screen; later ones load while the player can go on scrolling.
    if (page <= 1)
        BusyOverlay::Show(LOADING_MESSAGE);
    const engine::Ref<TournamentScreen> self(this);
    const int visit = _visit;
    ApiManager::RequestTournamentLeaderboard(TournamentData->id, page,
                                             [self, visit](ServerResponse answer) {
                                                 if (self)
                                                     self->LeaderboardPageLoaded(visit, std::move(answer));
                                             });
}

void TournamentScreen::LeaderboardPageLoaded(int visit, ServerResponse answer) {
    // Taken down before the visit is checked, for the reason given in TournamentDataLoaded.
    BusyOverlay::Hide();
    if (visit != _visit || _hiding || !IsVisible())
        return;
    if (answer.Result == ServerResult::TimedOut) {
        // With pages beyond the first already held, the board stays usable, so the timeout is only
        // logged.
        if (_leaderboardPage && _leaderboardPage->page != 1) {
            engine::Debug::Log(engine::CompositeFormat(
                "Timeout trying to fetch leaderboard page: {0}. Just ignoring it, as it's not "
                "the 1st page!",
                {static_cast<long long>(_leaderboardPage->page)}));
            return;
        }
        const engine::Ref<TournamentScreen> self(this);
        if (GlobalUIManager* screens = Screens())
            screens->ShowConnectionErrorNotification(
                "Quit", "Try again", [] { engine::Application::Quit(); },
                [self] {
                    if (self)
                        self->LoadLeaderboardPage(
                            self->_leaderboardPage ? self->_leaderboardPage->page : 1);
                });
        return;
    }
    // Other failures leave the board as it stands, without a notice.
    if (answer.Result != ServerResult::Completed)
        return;
    try {
        auto page = JsonRecord::Parse<TournamentLeaderboardPage>(answer.Data.value_or(""));
        if (!page)
            throw std::runtime_error("the answer is not a leaderboard page");
        // Called inside the try, so a standard exception raised while the page is applied is
        // logged like a parsing failure.
        ApplyLeaderboardPage(std::move(page));
    } catch (const std::exception& exception) {
        engine::Debug::LogError(engine::CompositeFormat(
            "Couldn't parse stats page data from: {0}. Target: {1}, Msg: {2}",
            {answer.Data.value_or(""), std::string("LeaderboardPageLoaded"),
             std::string(exception.what())}));
        if (_leaderboardPage && _leaderboardPage->page == 1) {
            if (GlobalUIManager* screens = Screens())
                screens->ShowInternalErrorNotification(&ShowPreviousScreen);
        }
    }
}

void TournamentScreen::ApplyLeaderboardPage(std::shared_ptr<TournamentLeaderboardPage> page) {
    // The first page becomes the held one and later answers are merged into it. From here on
    // _leaderboardPage stands for the whole board, while page is only what has just arrived.
    if (_leaderboardPage)
        _leaderboardPage->Merge(*page);
    else
        _leaderboardPage = page;
    UpdateLeaderboardView();
    const TournamentLeaderboardPage& held = *_leaderboardPage;
    // Up to three players belong on the top cards, which leaves the list nothing to show.
    if (held.items.size() <= 3) {
        SetLeaderboardListActive(false);
        return;
    }
    SetLeaderboardListActive(true);
    if (!_leaderboardScrollAdapter)
        return;
    const bool lastPage = held.page >= held.pages;
    if (held.page > 1) {
        // Only the new items are appended; the list already has those of earlier pages.
        _leaderboardScrollAdapter->AddFetchedItems(page->items, lastPage);
        page->Dispose();
        return;
    }
    // The first three are left to the top cards: with 10 items the list gets indices 3 to 9, seven
    // rows. The size check above guarantees at least one row.
    _leaderboardScrollAdapter->SetItems({held.items.begin() + 3, held.items.end()});
    _leaderboardScrollAdapter->SetAllLoaded(lastPage);
}

void TournamentScreen::UpdateLeaderboardView() {
    const TournamentLeaderboardPage& page = *_leaderboardPage;
    // The label's designed text is the template in both cases. Place 4 goes through FormatRating,
    // while place 0 fills the first value with nothing and the second with the dash.
    if (_playerRankLabel) {
        // Places start at 1: a player who has not played in the tournament
        // comes as 0 and has no place to show.
        const std::string rank =
            page.player_rank >= 1
                ? Helper::FormatRating(_playerRankLabel->InitialText(), page.player_rank)
                : engine::CompositeFormat(_playerRankLabel->InitialText(), {"", kNoPlace});
        _playerRankLabel->SetText(rank, false);
    }
    if (_pointsLabel)
        _pointsLabel->set_text(std::to_string(page.player_league_points));
    if (_rewardLabel) {
        const std::string coins = TournamentUserUIItem::CoinsOf(page.player_expected_prize);
        if (coins.empty())
            _rewardLabel->SetText("", false);
        else
            _rewardLabel->SetText(coins);
    }
    // An empty board hides its objects and skips the layout rebuild as well.
    if (page.items.empty()) {
        SetLeaderboardObjectsActive(false);
        return;
    }
    for (std::size_t i = 0; i < _topUserUIItems.size(); ++i) {
        TournamentTopUserUIItem* card = _topUserUIItems[i].get();
        if (card == nullptr)
            continue;
        // With two players and three cards the third card is switched off, and items is not read
        // past its end.
        const bool present = i < page.items.size();
        card->gameObject()->SetActive(present);
        if (present)
            card->SetData(page.items[i], static_cast<int>(i));
    }
    // The objects go on before the rebuild, so that they take part in the layout.
    SetLeaderboardObjectsActive(true);
    StartRoutine(RebuildLayout());
}

// The layout components stay off between rebuilds; one frame with them on
// lays the cards and the list out for the new content.
engine::Routine TournamentScreen::RebuildLayout() {
    for (auto* group : {&_layoutGroups, &_fitters})
        for (const engine::Ref<engine::Component>& component : *group)
            if (component)
                component->set_enabled(true);
    co_await engine::WaitForEndOfFrame{};
    // The components are tested again, because one may have been destroyed while the routine
    // waited.
    for (auto* group : {&_layoutGroups, &_fitters})
        for (const engine::Ref<engine::Component>& component : *group)
            if (component)
                component->set_enabled(false);
}

void TournamentScreen::SetLeaderboardObjectsActive(bool active) {
    for (const engine::Ref<engine::GameObject>& object : _leaderboardObjects)
        if (object)
            object->SetActive(active);
}

void TournamentScreen::SetLeaderboardListActive(bool active) {
    if (_leaderboardScrollAdapter)
        _leaderboardScrollAdapter->gameObject()->SetActive(active);
}

// ---- Nested scrolling ----

void TournamentScreen::ControlSubScroller(engine::Vector2 position) {
    // y is 1 at the top of the screen's scroll and 0 at its bottom. At y = 0.04 a list that does
    // not yet take drags starts to. At y = 0.2 it gives them up if it stands at its own start, but
    // keeps them if the player has scrolled into it, say to 0.6, so its rows can be scrolled back
    // first.
    TournamentScrollAdapter* list = _leaderboardScrollAdapter.get();
    if (list == nullptr)
        return;
    const float y = position.y;
    if (y < kListTakesOver && !list->dragEnabled()) {
        list->set_dragEnabled(true);
        return;
    }
    // A list that is not initialized counts as standing at its start and is not asked for a
    // position.
    const bool listAtStart = !list->IsInitialized() ||
                             std::abs(list->GetNormalizedPosition() - 1.0) < kListStartTolerance;
    if (y >= kScreenTakesBack && list->dragEnabled() && listAtStart)
        list->set_dragEnabled(false);
}

void TournamentScreen::SubscribeScroll() {
    // A second showing without a hide between must not add the handler twice.
    if (_scrollSubscribed || !_screenScroll)
        return;
    _scrollSubscribed = true;
    _screenScroll->onValueChanged +=
        ScrollDelegate::Bind(this, &TournamentScreen::ControlSubScroller);
}

void TournamentScreen::UnsubscribeScroll() {
    if (!_scrollSubscribed)
        return;
    _scrollSubscribed = false;
    if (_screenScroll)
        _screenScroll->onValueChanged -=
            ScrollDelegate::Bind(this, &TournamentScreen::ControlSubScroller);
}

// ---- Entering a game ----

void TournamentScreen::SendDesignEvent(const std::string& suffix) {
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(GetAnalyticsName() + ":" +
                                                                       suffix);
}

void TournamentScreen::PayAndPlay() {
    SendDesignEvent("pay_and_play");
    // Remembered here because the bot is chosen later; BotSelected reads it to pick the way of
    // paying.
    _entryMethod = EntryMethod::Coins;
    ShowBotPopup();
}

void TournamentScreen::WatchAndPlay() {
    SendDesignEvent("watch_and_play");
    _entryMethod = EntryMethod::Ads;
    ShowBotPopup();
}

void TournamentScreen::ShowBotPopup() {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(BOT_POPUP_TEMPLATE);
    BotSelectionPopup* bots =
        popup != nullptr ? popup->gameObject()->GetComponentInChildren<BotSelectionPopup>(true)
                         : nullptr;
    if (bots == nullptr) {
        engine::Debug::LogWarning("The bot selection popup is missing!");
        return;
    }
    _botSelectionPopup = bots;
    // The handlers go on before Show, so no choice made in the popup is missed.
    bots->OnOpponentSelect +=
        engine::Delegate<std::shared_ptr<BaseUserData>>::Bind(this, &TournamentScreen::BotSelected);
    bots->AnalyticsEvent += engine::Delegate<std::string>::Bind(
        this, &TournamentScreen::BotOpponentAnalyticsEventCalled);
    bots->Show(false);
}

void TournamentScreen::BotOpponentAnalyticsEventCalled(std::string event) {
    SendDesignEvent(event);
}

bool TournamentScreen::WalletHoldsFee() const {
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    // A missing player or wallet counts as unable to pay, and a balance equal to the fee is
    // enough.
    return player && player->Currencies() && player->Currencies()->coins >= ENTRY_FEE;
}

void TournamentScreen::BotSelected(std::shared_ptr<BaseUserData> bot) {
    // Kept beyond this call: the game may start only after an ad, and a retry needs the same bot.
    _selectedBotData = std::move(bot);
    if (_entryMethod == EntryMethod::Ads) {
        ShowRewardedAd();
        return;
    }
    if (WalletHoldsFee())
        StartTournamentGame();
    else
        ShowFreeCoinsPopup();
}

void TournamentScreen::ShowFreeCoinsPopup() {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kFreeCoinsTemplate);
    if (popup == nullptr)
        return;
    UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(), kFreeCoinsTemplate);
    popup->SetButtonsNames({"watch_now"});
    popup->SetButtonsLabels({"Watch now"});
    popup->SetLabelsTexts({"Free coins for you!", "Watch a video to\nunlock 50 coins"});
    // The chosen bot is still held while the video runs, so the game can follow the reward without
    // another choice.
    UIPopupExtensions::SetButtonsCallbacks(popup,
                                           {WeakCallback(this, &TournamentScreen::ShowRewardedAd)});
    popup->Show();
}

void TournamentScreen::ShowRewardedAd() {
    if (_adRewarded)
        return;
    DebugLog("ShowRewardedAd");
    // Both handlers go on before the ad is asked for, so an outcome reported during that call is
    // still heard.
    SubscribeRewardedAd();
    SubscribeWallet();
    BusyOverlay::Show(LOADING_AD_MESSAGE);
    AdsManager::TryShowRewardAd(IAPType::coins);
}

// A start by ad needs two signals, the video's end and the wallet's update, which may come in
// either order. Take the first ad of a visit. Closed first: _adRewarded is still false, so nothing
// starts here, and PlayerCurrenciesUpdated starts the game once the coins arrive. Wallet first:
// _adRewarded turns true while _adResult is still Undefined, and the game starts here when the
// video closes.
void TournamentScreen::RewardedAdCompleted(AdResult result) {
    // Only the end of the video matters here, not its loading.
    if (result != AdResult::ErrorOnLoad && result != AdResult::ErrorOnShow &&
        result != AdResult::Closed)
        return;
    _adResult = result;
    // The wallet handler stays on, since the coins may arrive after the video has ended.
    UnsubscribeRewardedAd();
    BusyOverlay::Hide();
    if (_adRewarded && result == AdResult::Closed)
        StartTournamentGame();
}

void TournamentScreen::PlayerCurrenciesUpdated(std::shared_ptr<CurrenciesData> wallet) {
    const int coins = wallet ? wallet->coins : 0;
    DebugLog(engine::CompositeFormat("PlayerCurrenciesUpdated. Coins balance: {0}",
                                     {static_cast<long long>(coins)}));
    BusyOverlay::Hide();
    // Too small a balance keeps the handler on, so a later update can still bring the reward.
    if (coins < ENTRY_FEE)
        return;
    const std::vector<toolkit::UIPopup*> visible = toolkit::UIPopup::VisiblePopups();
    if (!visible.empty())
        visible.back()->Hide();
    // One sufficient update is enough; a later change of the wallet must not be taken for another
    // reward.
    UnsubscribeWallet();
    _adRewarded = true;
    MarkLastRewardedMessageUsed();
    if (_adResult == AdResult::Closed)
        StartTournamentGame();
}

// The reward's push message has been answered by this screen; left in the
// pool it would announce the same coins again.
void TournamentScreen::MarkLastRewardedMessageUsed() {
    const auto rewarded =
        NotificationManager::TryGetAllMessageByType(MessageData::MessageType::Rewarded);
    if (rewarded.empty())
        return;
    DebugLog("Flag last Rewarded FCM as used!");
    rewarded.back()->ChangeStatus(MessageData::MessageStatus::Used);
}

void TournamentScreen::SubscribeRewardedAd() {
    if (_adSubscribed)
        return;
    _adSubscribed = true;
    AdsManager::OnRewardedAdStateChange +=
        AdDelegate::Bind(this, &TournamentScreen::RewardedAdCompleted);
}

void TournamentScreen::UnsubscribeRewardedAd() {
    if (!_adSubscribed)
        return;
    _adSubscribed = false;
    AdsManager::OnRewardedAdStateChange -=
        AdDelegate::Bind(this, &TournamentScreen::RewardedAdCompleted);
}

void TournamentScreen::SubscribeWallet() {
    // _walletOwner doubles as the subscribed flag: when it has expired, no living record holds the
    // handler.
    if (!_walletOwner.expired())
        return;
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    if (!player)
        return;
    player->OnCurrenciesUpdate +=
        WalletDelegate::Bind(this, &TournamentScreen::PlayerCurrenciesUpdated);
    _walletOwner = player;
}

void TournamentScreen::UnsubscribeWallet() {
    // The handler is taken off the record it was put on, which may no longer be the one
    // UserManager returns. If that record is gone, its event went with it.
    if (auto player = _walletOwner.lock())
        player->OnCurrenciesUpdate -=
            WalletDelegate::Bind(this, &TournamentScreen::PlayerCurrenciesUpdated);
    _walletOwner.reset();
}

void TournamentScreen::StartTournamentGame() {
    DebugLog("StartTournamentGame");
    // A tournament game still waiting for the player's turn must not be joined by a second one,
    // which would cost another fee.
    const std::shared_ptr<GameData>& current = GameManager::Game();
    if (current && current->challenge_type == kTournamentType &&
        current->Status() == GameData::GameStatus::UserTurn) {
        engine::Debug::LogWarning(
            "The tournament game already started and awaiting for a player turn!");
        return;
    }
    if (_botSelectionPopup)
        _botSelectionPopup->Hide(false);
    _botSelectionPopup = nullptr;
    // Removed before the request, so a late ad or wallet event cannot start the game a second
    // time.
    UnsubscribeRewardedAd();
    UnsubscribeWallet();
    if (!_selectedBotData) {
        engine::Debug::LogWarning("A tournament game needs a bot");
        return;
    }
    // Input stays blocked while the request runs; GameStartResponse lifts the block before it
    // looks at the result.
    BusyOverlay::BlockInput(true);
    GameManager::StartTournamentGame(_selectedBotData->id,
                                     WeakCallback(this, &TournamentScreen::GameStartResponse));
}

void TournamentScreen::GameStartResponse(InternalResponse response) {
    BusyOverlay::UnblockInput();
    switch (response.Result) {
        case Internal::Completed: {
            // The fee is taken here only after a completed start; the other results leave the
            // wallet alone.
            VirtualGoodsManager::AddOrRemoveCurrency(0, 0, -ENTRY_FEE);
            SendDesignEvent("tournament_started");
            SendDesignEvent((_selectedBotData ? _selectedBotData->id : std::string()) + ":" +
                            (TournamentData ? TournamentData->id : std::string()));
            if (GlobalUIManager* screens = Screens())
                screens->TryShowObject<ChallengeScreen>(false);
            return;
        }
        case Internal::NotAvailable:
            GameManager::set_Opponent(nullptr);
            ShowNoQuestionSetsPopup();
            return;
        case Internal::Canceled:
            ShowNotEnoughCoinsPopup(response);
            return;
        default: {
            // The retry goes back through BotSelected and not straight to the request, so a paid
            // entry has its balance checked again.
            const engine::Ref<TournamentScreen> self(this);
            ResponseErrorPopup::Show(
                response,
                [self] {
                    if (self)
                        self->BotSelected(self->_selectedBotData);
                },
                nullptr, nullptr);
            return;
        }
    }
}

void TournamentScreen::ShowNoQuestionSetsPopup() {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kNoticeTemplate);
    if (popup == nullptr)
        return;
    popup->set_hideOnClickOverlay(true);
    popup->SetLabelsTexts({"No available question sets",
                           "The are no question sets available to be played for the given topic!"});
    popup->SetButtonsLabels({"OK"});
    popup->Show();
}

void TournamentScreen::ShowNotEnoughCoinsPopup(const InternalResponse& response) {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kFreeRewardTemplate);
    if (popup == nullptr)
        return;
    UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(), kFreeCoinsTemplate);
    popup->SetButtonsNames({"later", "watch_now"});
    if (_coinsIcon)
        popup->SetImage(_coinsIcon, true);
    popup->SetButtonsLabels({"Later", "Watch\nnow"});
    popup->SetLabelsTexts(
        {"Can't start tournament!",
         StringExtension::ToFirstTitleCase(response.MessageInReadableFormat.value_or("")) +
             "\nYou can earn coins watching the ad!"});
    const engine::Ref<TournamentScreen> self(this);
    // "Later" needs no action, but its empty callback keeps the callbacks in the order of the
    // buttons.
    UIPopupExtensions::SetButtonsCallbacks(popup, {[] {},
                                                   [self] {
                                                       if (!self)
                                                           return;
                                                       // A player who came to pay with coins goes on by ad,
                                                       // and a later BotSelected must follow the same way.
                                                       self->_entryMethod = EntryMethod::Ads;
                                                       self->ShowRewardedAd();
                                                   }});
    popup->Show();
}

// ---- Back ----

void TournamentScreen::Back() {
    GlobalUIManager* screens = Screens();
    if (screens == nullptr)
        return;
    // With no earlier screen to return to, the way back is the home screen.
    if (!previousScreens.empty())
        screens->ShowPreviousScreen();
    else
        screens->TryShowObject<HomeScreen>(false);
}
