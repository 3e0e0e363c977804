/*
 * Shows one user's profile and statistics, the player's own or an opponent's, and leads on to
 * games, boards and other screens. ShowStarted picks the user; UpdateContent fills the views and
 * requests the rest. Answers carry the id they were asked for and are dropped once the user has
 * changed or the hide has begun. _statsPage gathers the statistics pages, the first of which also
 * fills the rankings and the podium. Picking another opponent hides the views, disposes the
 * content and runs UpdateContent again. _selectedUser must stay set until Unsubscribe has taken
 * the handlers off its record.
 */
#include "social/UserStatsScreen.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/Helper.h"
#include "core/StringExtension.h"
#include "core/WeakCallback.h"
#include "data/BaseUserData.h"
#include "data/EnumNames.h"
#include "data/JsonRecord.h"
#include "data/MeanestFriendsPage.h"
#include "data/RankData.h"
#include "data/TopicData.h"
#include "data/TopicStatsData.h"
#include "data/UserFullData.h"
#include "data/UserStatsPage.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "engine/Application.h"
#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/StaticState.h"
#include "game/FriendGamesScreen.h"
#include "game/GameManager.h"
#include "game/NoQuestionSetsNotice.h"
#include "game/GamesScreen.h"
#include "game/PlayNowPopup.h"
#include "game/TopicsManager.h"
#include "match/ChallengeScreen.h"
#include "match/CharacterAssetManager.h"
#include "match/CharacterController.h"
#include "match/CharacterScreen.h"
#include "match/HistoryScreen.h"
#include "social/LeaderboardScreen.h"
#include "social/LeagueRankingController.h"
#include "social/MeanestFriendsController.h"
#include "social/OverallStatsController.h"
#include "social/RankingViewItem.h"
#include "social/TopicStatsScreen.h"
#include "social/TopicsPodium.h"
#include "social/TopicsStatsScrollAdapter.h"
#include "toolkit/Canvas.h"
#include "toolkit/Ease.h"
#include "toolkit/ScrollContentDecorator.h"
#include "toolkit/Text.h"
#include "toolkit/Tweens.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/FormatLabel.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"
#include "ui/ProgressUIManager.h"
#include "ui/UIPopupExtensions.h"
#include "ui/UserUIItem.h"

namespace {

using Internal = InternalResponse::InternalResult;
using Result = ServerResponse::ServerResult;
using OpponentHandler = engine::Delegate<std::shared_ptr<BaseUserData>>;
using TextureHandler = engine::Delegate<engine::TexturePtr>;
using CharacterHandler = engine::Delegate<CharacterAsset>;

// Lets the static set_ShowAsConcurrentToScreen reach the screen; Start fills it.
engine::Ref<UserStatsScreen> live;
engine::StaticReset reset{[] { live = nullptr; }};

constexpr float kDefaultScreenHeight = 1280;

GlobalUIManager* Screens() {
    return GlobalUIManager::Instance();
}

void ShowPreviousScreen() {
    if (GlobalUIManager* screens = Screens())
        screens->ShowPreviousScreen();
}

// Takes null, so callers can pass a scene reference that may be unset.
void SetActive(engine::Component* component, bool active) {
    if (component != nullptr)
        component->gameObject()->SetActive(active);
}

template <typename Screen>
bool InHistory(const std::vector<engine::Ref<UIScreen>>& history) {
    // An empty reference casts to null and so counts as no match.
    return std::any_of(history.begin(), history.end(), [](const engine::Ref<UIScreen>& screen) {
        return dynamic_cast<Screen*>(screen.get()) != nullptr;
    });
}

}  // namespace

void UserStatsScreen::set_ShowAsConcurrentToScreen(bool value) {
    // Has no effect before Start has run. The flag lasts for one visit, as HideStarted clears it.
    if (live)
        live->IsConcurrentWithScreens = value;
}

// ---- life cycle ---------------------------------------------------------------

void UserStatsScreen::Start() {
    UIScreen::Start();
    live = this;
    // The handlers below hold this reference and test it, so a click that comes after the screen
    // is gone does nothing.
    const engine::Ref<UserStatsScreen> self(this);
    if (_topicsStatsScrollAdapter) {
        _topicsStatsScrollAdapter->DetailsClickedDelegate = [self](StatsPtr data) {
            if (self)
                self->TopicStatsDetailsClicked(std::move(data));
        };
        _topicsStatsScrollAdapter->PlayClickedDelegate = [self](StatsPtr data) {
            if (self)
                self->TopicStatsPlayClicked(std::move(data));
        };
        _topicsStatsScrollAdapter->TopicLeaderboardClickedDelegate = [self](StatsPtr data,
                                                                            LeaderboardType type) {
            if (self)
                self->TopicLeaderboardSelected(std::move(data), type);
        };
    }
    if (_generalRakingItem)
        _generalRakingItem->LeaderboardSelected = [self](LeaderboardType type) {
            if (self)
                self->RankingItemLeaderboardSelected(type);
        };
    if (_userUiItem)
        _userUiItem->CanAnimate = false;
}

void UserStatsScreen::OnDestroy() {
    Unsubscribe();
    UIScreen::OnDestroy();
}

void UserStatsScreen::ShowStarted() {
    UIScreen::ShowStarted();
    _hiding = false;
    // Hidden at once, without animation, so that nothing from an earlier visit shows while the new
    // content loads.
    HideAllUIViews(true);
    std::shared_ptr<BaseUserData> user = GameManager::Opponent();
    // A chosen opponent comes first; the player is shown when there is none. CloseAfterHide relies
    // on this when it clears the opponent.
    if (!user && UserManager::PlayerData())
        user = UserManager::PlayerData()->user;
    if (!user) {
        DebugLog("No user to show");
        return;
    }
    // The directory's record, refreshed in the background: a change reaches
    // the screen through the record's data event.
    _selectedUser = UserManager::GetUser(user->id, true);
    // Unsubscribe takes this handler off again, and OpponentSelected moves it to the new record
    // when the user changes.
    _selectedUser->OnDataUpdate += engine::Delegate<>::Bind(this, &UserStatsScreen::UserDataUpdated);
    if (IsPlayerShown())
        RefreshPlayerRecord();
    if (_topicsStatsScrollAdapter)
        _topicsStatsScrollAdapter->StartedFetching +=
            engine::Delegate<>::Bind(this, &UserStatsScreen::TryLoadNextStatsDataPageForUI);
    UpdateContent();
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(GetAnalyticsName() +
                                                                       ":user_profile_selected");
}

void UserStatsScreen::ShowCompleted() {
    UIScreen::ShowCompleted();
    CanShowGamePopups = true;
    // Removing before adding keeps the handler registered once if a show completes again. Changes
    // of opponent are followed from here on, not while the screen is still coming in.
    GameManager::OnOpponentSelected -= OpponentHandler::Bind(this, &UserStatsScreen::OpponentSelected);
    GameManager::OnOpponentSelected += OpponentHandler::Bind(this, &UserStatsScreen::OpponentSelected);
}

void UserStatsScreen::HideStarted() {
    UIScreen::HideStarted();
    _hiding = true;
    // Must come before _selectedUser is reset below: Unsubscribe reaches the record through it,
    // and the record would otherwise keep handlers bound to this screen.
    Unsubscribe();
    // The next plain show is not on top.
    IsConcurrentWithScreens = false;
    _selectedTopicId.clear();
    _selectedUser.reset();
}

void UserStatsScreen::HideCompleted() {
    UIScreen::HideCompleted();
    // The content is released when the hide is over, so the views don't empty while they are still
    // moving out.
    Dispose();
}

// Runs when a hide starts and again on destruction, so each removal has to be harmless for a
// handler that is already gone.
void UserStatsScreen::Unsubscribe() {
    CharacterAssetManager::OnCharacterChange -=
        CharacterHandler::Bind(this, &UserStatsScreen::CharacterChanged);
    if (_topicsStatsScrollAdapter)
        _topicsStatsScrollAdapter->StartedFetching -=
            engine::Delegate<>::Bind(this, &UserStatsScreen::TryLoadNextStatsDataPageForUI);
    if (_selectedUser) {
        _selectedUser->OnDataUpdate -=
            engine::Delegate<>::Bind(this, &UserStatsScreen::UserDataUpdated);
        _selectedUser->OnTextureUpdate -=
            TextureHandler::Bind(this, &UserStatsScreen::OnUserTextureReady);
    }
    GameManager::OnOpponentSelected -= OpponentHandler::Bind(this, &UserStatsScreen::OpponentSelected);
}

void UserStatsScreen::Dispose() {
    // Dropping the gathered pages makes the next answer count as a first page in ApplyStatsPage,
    // so a new user's rows aren't merged into those of the previous one.
    if (_statsPage) {
        _statsPage->Dispose();
        _statsPage.reset();
    }
    if (_userUiItem)
        _userUiItem->Dispose();
    if (_meanestFriends)
        _meanestFriends->Dispose();
    if (_overallStats)
        _overallStats->Dispose();
    if (_leagueRanking)
        _leagueRanking->Dispose();
    if (_topicsPodium)
        _topicsPodium->Dispose();
    if (_character)
        _character->Dispose();
    if (_topicsStatsScrollAdapter)
        _topicsStatsScrollAdapter->Dispose();
    // Comes last, after the views above have given up their content.
    engine::Resources::UnloadUnusedAssets();
}

// ---- content ------------------------------------------------------------------

bool UserStatsScreen::IsPlayerShown() const {
    if (!_selectedUser)
        return false;
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    // The id is compared too, so a record that lacks the IsPlayer flag but carries the player's id
    // still counts as the player's own.
    return _selectedUser->IsPlayer || (player && player->user && player->user->id == _selectedUser->id);
}

void UserStatsScreen::UpdateContent() {
    if (!_selectedUser)
        return;
    const bool own = IsPlayerShown();
    const auto characterHandler = CharacterHandler::Bind(this, &UserStatsScreen::CharacterChanged);
    // Taken off whoever is shown and put back for the player alone. Moving from the own profile to
    // another user's thus leaves no handler that would replace the other user's character.
    CharacterAssetManager::OnCharacterChange -= characterHandler;
    if (own)
        CharacterAssetManager::OnCharacterChange += characterHandler;

    if (_userUiItem)
        _userUiItem->SetData(_selectedUser);
    // A user without a picture of their own shows the default avatar at once.
    if (_selectedUser->profile_picture.empty() || _selectedUser->Texture()) {
        if (_userItemUIView)
            _userItemUIView->Show();
    } else {
        // The picture is not there yet, so the user card stays hidden until OnUserTextureReady
        // gets it. Removing the handler first avoids a second registration when the content is
        // updated again.
        const auto textureHandler = TextureHandler::Bind(this, &UserStatsScreen::OnUserTextureReady);
        _selectedUser->OnTextureUpdate -= textureHandler;
        _selectedUser->OnTextureUpdate += textureHandler;
    }
    if (_playButton && _playButton->label() != nullptr)
        _playButton->label()->set_text(own ? PLAY_TEXT : CHALLENGE_TEXT);
    // A first choice for any other user; ApplyStatsPage narrows it to users in the player's
    // connections once the statistics arrive.
    SetActive(_historyButton.get(), !own);
    SetActive(_changeCharacterButton.get(), own);

    // Called directly because the record may already be filled, in which case no data event needs
    // to follow.
    UserDataUpdated();
    LoadMeanestFriends();
    LoadBaseStatsData();
}

void UserStatsScreen::OnUserTextureReady(engine::TexturePtr texture) {
    // A null texture leaves the card hidden.
    if (texture && _userItemUIView)
        _userItemUIView->Show();
}

void UserStatsScreen::CharacterChanged(CharacterAsset asset) {
    if (_character && asset)
        _character->Init(std::move(asset));
}

void UserStatsScreen::UserDataUpdated() {
    // Without a character slug nothing is drawn, the numbers of friends and fights included. The
    // next data event of the record runs this again.
    if (!_selectedUser || _selectedUser->character.empty())
        return;
    if (_character) {
        _character->Init(CharacterAssetManager::GetCharacterAssetBySlug(_selectedUser->character));
        _character->PlayDefaultIdle();
    }
    if (_characterUiView)
        _characterUiView->Show();
    if (_overallStats) {
        _overallStats->gameObject()->SetActive(true);
        _overallStats->SetData({std::to_string(_selectedUser->number_of_friends),
                                std::to_string(_selectedUser->number_of_fights)});
    }
}

void UserStatsScreen::RefreshLayout() {
    // Brings pending layout up to date first, so that UpdateSize works with current sizes.
    toolkit::Canvas::ForceUpdateCanvases();
    if (_contentDecorator)
        _contentDecorator->UpdateSize();
}

// The directory keeps the player's own record as the sign-in gave it, while
// its numbers of friends and fights move with every game: the player's own
// statistics ask for it afresh, and the record's data event redraws them.
void UserStatsScreen::RefreshPlayerRecord() {
    // The callback holds the record and not the screen, so the answer still refreshes the record
    // if the screen has closed or moved on to another user by then.
    const std::shared_ptr<BaseUserData> record = _selectedUser;
    ApiManager::RequestUserData(record->id, [record](ServerResponse answer) {
        if (answer.Result != Result::Completed)
            return;
        try {
            std::shared_ptr<BaseUserData> fresh =
                JsonRecord::Parse<BaseUserData>(answer.Data.value_or(""));
            // An answer with a different id is not merged. The parsed copy is a temporary and is
            // disposed once its values are taken over.
            if (fresh && fresh->id == record->id)
                record->UpdateData(*fresh);
            if (fresh)
                fresh->Dispose();
        } catch (const std::exception& exception) {
            engine::Debug::LogWarning(std::string("Couldn't read the player's record: ") +
                                      exception.what());
        }
    });
}

// ---- meanest friends ------------------------------------------------------------

void UserStatsScreen::LoadMeanestFriends() {
    // UpdateContent has checked _selectedUser before this call; a new caller must do so too. The
    // id is copied so that the answer can be matched against whoever is shown when it arrives.
    const std::string userId = _selectedUser->id;
    const engine::Ref<UserStatsScreen> self(this);
    ApiManager::RequestMeanestFriends(userId, [self, userId](ServerResponse answer) {
        if (self)
            self->MeanestFriendsAnswered(userId, std::move(answer));
    });
}

void UserStatsScreen::MeanestFriendsAnswered(const std::string& userId, ServerResponse answer) {
    // If user A's answer comes in after a switch to user B, the ids differ and it is dropped. This
    // already holds during the wait in ReloadRoutine, as _selectedUser changes before that routine
    // starts.
    if (_hiding || !IsVisible() || !_selectedUser || _selectedUser->id != userId)
        return;
    if (answer.Result == Result::Completed) {
        try {
            auto page = JsonRecord::Parse<MeanestFriendsPage>(answer.Data.value_or(""));
            if (!page)
                throw std::runtime_error("the answer is not a meanest friends page");
            const bool any = !page->items.empty();
            // An empty list switches the block off; a filled one switches it back on after an
            // earlier user without entries.
            SetActive(_meanestFriends.get(), any);
            if (any && _meanestFriends)
                _meanestFriends->SetData(&page->items);
        } catch (const std::exception& exception) {
            DebugLog(engine::CompositeFormat(
                "Couldn't parse the meanest friends page data from: {0}.\nMsg: {1}, target: {2}",
                {answer.Data.value_or(""), std::string(exception.what()),
                 std::string("MeanestFriendsAnswered")}));
        }
    } else {
        SetActive(_meanestFriends.get(), false);
    }
    // Needed after a failure too, because switching the block off changes the height of the
    // content.
    RefreshLayout();
}

// ---- statistics pages ---------------------------------------------------------

void UserStatsScreen::LoadStatsData(int page) {
    if (!_selectedUser)
        return;
    const std::string userId = _selectedUser->id;
    const engine::Ref<UserStatsScreen> self(this);
    ApiManager::RequestUserStats(userId, page, [self, userId](ServerResponse answer) {
        if (self)
            self->StatsAnswered(userId, std::move(answer));
    });
}

bool UserStatsScreen::TryLoadNextStatsDataPage() {
    // With page 2 of 3 loaded, page 3 is requested; at 3 of 3 the result is false. It is also
    // false before the first page, which comes by way of LoadBaseStatsData.
    if (!_statsPage || _statsPage->page >= _statsPage->pages)
        return false;
    LoadStatsData(_statsPage->page + 1);
    return true;
}

void UserStatsScreen::TryLoadNextStatsDataPageForUI() {
    // StartedFetching is bound to handlers without a result, so the bool is dropped here.
    TryLoadNextStatsDataPage();
}

void UserStatsScreen::StatsAnswered(const std::string& userId, ServerResponse answer) {
    // Comes before the check for stale answers, so a dropped answer doesn't leave the busy overlay
    // up.
    ProgressUIManager::HideBusy();
    if (_hiding || !IsVisible() || !_selectedUser || _selectedUser->id != userId)
        return;
    GlobalUIManager* screens = Screens();
    if (answer.Result == Result::TimedOut) {
        if (screens != nullptr)
            screens->ShowConnectionErrorNotification(
                "Quit", "Try again", [] { engine::Application::Quit(); },
                WeakCallback(this, &UserStatsScreen::LoadBaseStatsData));
        return;
    }
    if (answer.Result != Result::Completed) {
        if (screens != nullptr)
            screens->ShowInternalErrorNotification(&ShowPreviousScreen);
        return;
    }
    try {
        auto page = JsonRecord::Parse<UserStatsPage>(answer.Data.value_or(""));
        // Turns a null page into an exception, so that it ends in the same log and notification as
        // text that can't be parsed.
        if (!page)
            throw std::runtime_error("the answer is not a statistics page");
        ApplyStatsPage(std::move(page));
    } catch (const std::exception& exception) {
        engine::Debug::LogError(engine::CompositeFormat(
            "Couldn't parse stats page data from: {0}. Target: {1}, Msg: {2}",
            {answer.Data.value_or(""), std::string("StatsAnswered"),
             std::string(exception.what())}));
        if (screens != nullptr)
            screens->ShowInternalErrorNotification(&ShowPreviousScreen);
    }
}

void UserStatsScreen::ApplyStatsPage(std::shared_ptr<UserStatsPage> page) {
    // Decided before _statsPage is assigned, because the list part further down needs the answer
    // as well. Rankings, medal and podium are taken from the first page alone.
    const bool first = !_statsPage;
    if (first) {
        _statsPage = page;
        if (const std::shared_ptr<RankData>& ranks = _statsPage->league_rankings) {
            // Built from the label's initial text rather than its current one, so a second user's
            // rating doesn't start from the first user's result.
            if (_medalLabel)
                _medalLabel->SetText(Helper::FormatRating(_medalLabel->InitialText(), ranks->world),
                                     false);
            if (_medalUiView)
                _medalUiView->Show();
            if (_leagueRanking) {
                _leagueRanking->gameObject()->SetActive(true);
                _leagueRanking->SetData(ranks);
            }
        }
        const bool podium = !_statsPage->topic_correctness_top_3.empty();
        SetActive(_topicsPodium.get(), podium);
        if (podium && _topicsPodium)
            _topicsPodium->SetData(_statsPage->topic_correctness_top_3);
    } else {
        _statsPage->Merge(*page);
    }
    if (!_statsPage->items.empty() && _topicsStatsScrollAdapter) {
        // Read from the gathered page: 3 of 3 tells the list that there is nothing more to fetch,
        // while 2 of 3 leaves it open.
        const bool allLoaded = _statsPage->page == _statsPage->pages;
        if (!first) {
            // Just the new rows go to the list, which already has the earlier ones. The page may
            // be disposed afterwards because it was merged; on a first load it is the same object
            // as _statsPage and must live on.
            _topicsStatsScrollAdapter->AddFetchedItems(page->items, allLoaded);
            page->Dispose();
        } else {
            _topicsStatsScrollAdapter->SetItems(_statsPage->items, IsPlayerShown());
            _topicsStatsScrollAdapter->SetAllLoaded(allLoaded);
        }
    }
    if (_headerButtonUiView)
        _headerButtonUiView->Show();
    SetActive(_historyButton.get(), UserManager::IsUserInConnections(_selectedUser));
    RefreshLayout();
}

// ---- another user -------------------------------------------------------------

void UserStatsScreen::OpponentSelected(std::shared_ptr<BaseUserData> data) {
    // Choosing the user already shown changes nothing, so the views aren't hidden and loaded again
    // for it.
    if (!data || (_selectedUser && data->id == _selectedUser->id))
        return;
    const auto handler = engine::Delegate<>::Bind(this, &UserStatsScreen::UserDataUpdated);
    // The old record gives up its handlers before it is replaced; otherwise its later changes
    // would still redraw this screen.
    if (_selectedUser) {
        _selectedUser->OnDataUpdate -= handler;
        _selectedUser->OnTextureUpdate -=
            TextureHandler::Bind(this, &UserStatsScreen::OnUserTextureReady);
    }
    _selectedUser = std::move(data);
    _selectedUser->OnDataUpdate += handler;
    StartRoutine(ReloadRoutine());
}

engine::Routine UserStatsScreen::ReloadRoutine() {
    // Input stays blocked until the new content is set up. The UnblockInput at the end is the
    // counterpart, so an early exit added in between must unblock as well.
    ProgressUIManager::BlockInput(true);
    HideAllUIViews();
    if (TopicsStatsScrollAdapter* list = _topicsStatsScrollAdapter.get();
        list != nullptr && list->IsInitialized()) {
        const double position = list->GetNormalizedPosition();
        // Position 1 is where the list starts for the new user. The way there is animated if this
        // is the current screen; otherwise the list jumps.
        if (GlobalUIManager::CurrentScreen() == this && position < 1) {
            const float screenHeight = engine::Screen::height() > 0
                                           ? static_cast<float>(engine::Screen::height())
                                           : kDefaultScreenHeight;
            // Half a second for each screen height of content, scaled by the distance left. At
            // position 0.2 with 3840 of content on a height of 1280 this gives 0.8 * (3840 / 1280
            // * 0.5) = 1.2 seconds.
            const double seconds =
                (1 - position) * (list->contentSize() / screenHeight * 0.5);
            // The tween may still be running when the list is gone, so each step tests the
            // reference.
            const engine::Ref<TopicsStatsScrollAdapter> target(list);
            toolkit::Tweens::Float(
                static_cast<float>(position), 1.0f, seconds,
                [target](float value) {
                    if (target)
                        target->SetNormalizedPosition(value);
                },
                list)
                ->SetEase(toolkit::Ease::OutSine);
        } else {
            list->SetNormalizedPosition(1);
        }
    }
    // Gives the views time to hide; disposing earlier would empty them in plain sight.
    co_await engine::WaitForSeconds(kViewsSeconds);
    // Has to precede UpdateContent, which fills the same views and requests pages that must start
    // from an empty _statsPage.
    Dispose();
    UpdateContent();
    ProgressUIManager::UnblockInput();
}

void UserStatsScreen::HideAllUIViews(bool instant) {
    for (toolkit::UIView* view :
         {_characterUiView.get(), _headerButtonUiView.get(), _userItemUIView.get()})
        if (view != nullptr)
            view->Hide(instant);
    if (_overallStats && _overallStats->_uiView)
        _overallStats->_uiView->Hide(instant);
    if (_medalUiView)
        _medalUiView->Hide(instant);
    // This block, the podium and the league ranking can be switched off for want of data, so they
    // are hidden only while active.
    if (_meanestFriends && _meanestFriends->gameObject()->activeSelf())
        _meanestFriends->Hide();
    if (_topicsPodium && _topicsPodium->gameObject()->activeSelf())
        _topicsPodium->Hide(instant);
    if (_leagueRanking && _leagueRanking->gameObject()->activeSelf())
        _leagueRanking->Hide();
}

engine::Routine UserStatsScreen::HideRoutine(void (UserStatsScreen::*onComplete)()) {
    HideAllUIViews();
    co_await engine::WaitForSeconds(kViewsSeconds);
    // Input is released before the continuation runs, so the screen it opens doesn't start out
    // blocked. PlayOrChallenge and Close set the block before they start this routine.
    ProgressUIManager::UnblockInput();
    if (onComplete != nullptr)
        (this->*onComplete)();
}

// ---- actions ------------------------------------------------------------------

void UserStatsScreen::PlayOrChallenge() {
    ProgressUIManager::BlockInput(true);
    // The target is chosen now, before the wait, so it fits the user shown at the moment of the
    // click.
    StartRoutine(HideRoutine(IsPlayerShown() ? &UserStatsScreen::ShowGamesScreenAfterPlay
                                             : &UserStatsScreen::ShowFriendGamesAfterChallenge));
}

void UserStatsScreen::ShowGamesScreenAfterPlay() {
    // With a games screen already in the history, this screen just hides itself instead of opening
    // that one again.
    if (InHistory<GamesScreen>(previousScreens)) {
        HideSelf(false);
        return;
    }
    if (GlobalUIManager* screens = Screens())
        screens->TryShowObject<GamesScreen>(false);
}

void UserStatsScreen::ShowFriendGamesAfterChallenge() {
    HideSelf(false);
    if (GlobalUIManager* screens = Screens())
        screens->TryShowObject<FriendGamesScreen>(false);
}

void UserStatsScreen::Close() {
    ProgressUIManager::BlockInput(true);
    StartRoutine(HideRoutine(&UserStatsScreen::CloseAfterHide));
}

void UserStatsScreen::CloseAfterHide() {
    // Without this the next plain show would pick the same opponent again in ShowStarted.
    // OpponentSelected ignores null, so clearing it starts no reload here.
    GameManager::set_Opponent(nullptr);
    // With no earlier screen to go back to, the home screen is opened instead.
    if (!previousScreens.empty()) {
        HideSelf(false);
        return;
    }
    if (GlobalUIManager* screens = Screens())
        screens->TryShowObject<HomeScreen>(true);
}

void UserStatsScreen::FightHistory() {
    HideSelf(false);
    if (GlobalUIManager* screens = Screens())
        screens->TryShowObject<HistoryScreen>(false);
}

void UserStatsScreen::ChangeCharacter() {
    HideSelf(false);
    if (GlobalUIManager* screens = Screens())
        screens->TryShowObject<CharacterScreen>(false);
}

// A board opened from here takes this screen's place on top; closing it, or
// picking a user on it, brings the statistics back.
void UserStatsScreen::ShowLeaderboard() {
    if (GlobalUIManager* screens = Screens())
        screens->TryShowObjectInPlaceOf<LeaderboardScreen>(this);
    SendDesignEvent("leaderboard");
}

void UserStatsScreen::RankingItemLeaderboardSelected(LeaderboardType type) {
    // The type is handed over through a static, so it must be set before the screen is opened.
    LeaderboardScreen::PredefinedLeaderboardType = type;
    if (GlobalUIManager* screens = Screens())
        screens->TryShowObjectInPlaceOf<LeaderboardScreen>(this);
    SendDesignEvent("leaderboard:" + EnumName(type));
}

void UserStatsScreen::TopicLeaderboardSelected(StatsPtr data, LeaderboardType type) {
    if (!data)
        return;
    TopicStatsScreen::PredefinedTopicData = TopicsManager::GetGeneralTopic(data->topic_id);
    TopicStatsScreen::PredefinedLeaderboardType = type;
    if (GlobalUIManager* screens = Screens())
        screens->TryShowObjectInPlaceOf<TopicStatsScreen>(this);
    SendDesignEvent("topic_leaderboard:" + EnumName(type) +
                    ":" + StringExtension::ToSplitByUnderscore(data->topic_title));
}

void UserStatsScreen::TopicStatsDetailsClicked(StatsPtr data) {
    if (!data)
        return;
    TopicStatsScreen::PredefinedTopicData = TopicsManager::GetGeneralTopic(data->topic_id);
    // The details button carries no board type, so Global is set each time; otherwise the type
    // from an earlier topic board click would stay in force.
    TopicStatsScreen::PredefinedLeaderboardType = LeaderboardType::Global;
    if (GlobalUIManager* screens = Screens())
        screens->TryShowObjectInPlaceOf<TopicStatsScreen>(this);
    SendDesignEvent("topic_stats_details:" + StringExtension::ToSplitByUnderscore(data->topic_title));
}

void UserStatsScreen::TopicStatsPlayClicked(StatsPtr data) {
    if (!data)
        return;
    std::shared_ptr<TopicData> topic = TopicsManager::GetGeneralTopic(data->topic_id);
    GameManager::set_Topic(topic);
    // On the player's own profile there is no opponent yet, so the popup takes over with the
    // topic. On another user's profile the game against that user starts directly.
    if (IsPlayerShown()) {
        toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(PlayNowPopup::TEMPLATE_NAME);
        PlayNowPopup* playNow =
            popup != nullptr ? popup->gameObject()->GetComponentInChildren<PlayNowPopup>(true)
                             : nullptr;
        if (playNow == nullptr) {
            DebugLog("The play-now popup template has no popup script.");
            return;
        }
        playNow->SetData(nullptr, nullptr, topic, false, false);
        playNow->Show(false);
        return;
    }
    SendDesignEvent("topic_stats_play:" + StringExtension::ToSplitByUnderscore(data->topic_title));
    // Kept in a member because StartNewGame takes no arguments and also serves as the "Try again"
    // action, which must repeat the same topic.
    _selectedTopicId = data->topic_id;
    StartNewGame();
}

void UserStatsScreen::StartNewGame() {
    // A retry can come after a hide has reset the user; there is then nobody to play against.
    if (!_selectedUser)
        return;
    // Stays up until GameStartResponse lowers it, which it does first for every result.
    if (ProgressUIManager* overlay = ProgressUIManager::Instance())
        overlay->ShowInfinite(STARTING_GAME_TEXT);
    GameManager::StartNewGame(_selectedUser->id, _selectedTopicId,
                              WeakCallback(this, &UserStatsScreen::GameStartResponse));
}

void UserStatsScreen::GameStartResponse(InternalResponse response) {
    ProgressUIManager::HideBusy();
    GlobalUIManager* screens = Screens();
    if (response.Result == Internal::NotAvailable) {
        ShowNoQuestionSetsNotice(GetAnalyticsName());
        return;
    }
    if (response.Result == Internal::Completed) {
        SendDesignEvent("play_with_friend");
        // The challenge screen opens once this screen's views have had time to hide.
        StartRoutine(HideRoutine(&UserStatsScreen::ShowChallengeAfterStart));
        return;
    }
    if (screens == nullptr)
        return;
    if (response.HasConnectionError()) {
        // Trying again goes back through StartNewGame, so the overlay is raised anew and the
        // stored user and topic are used.
        screens->ShowConnectionErrorNotification(
            "Quit", "Try again", [] { engine::Application::Quit(); },
            WeakCallback(this, &UserStatsScreen::StartNewGame));
        return;
    }
    if (response.Result == Internal::InternalError) {
        screens->ShowInternalErrorNotification(nullptr);
        return;
    }
    // What is left here is an error reported by the server: the chosen topic is dropped and the
    // notification is built from the server's own response data.
    GameManager::set_Topic(nullptr);
    screens->ShowApiErrorNotification(response.ServerResponse.ResponseApiData, nullptr);
}

void UserStatsScreen::ShowChallengeAfterStart() {
    if (GlobalUIManager* screens = Screens())
        screens->TryShowObject<ChallengeScreen>(false);
}

void UserStatsScreen::SendDesignEvent(const std::string& parts) {
    // The parts may contain colons of their own: "leaderboard" adds one level below the screen's
    // analytics name, and "leaderboard:" plus a type adds two.
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(GetAnalyticsName() + ":" +
                                                                       parts);
}
