/*
 * Runs the home screen through its show and hide cycle. A show first fills the labels from the
 * player record already in memory, then requests the dashboard; a readable answer is stored on the
 * player, drives the tiles and badges, and only then lets the arrival popups be decided. Between
 * answers the badges follow the stored dashboard through its update event. Subscriptions are
 * tracked by flags or weak pointers, so each can be replaced or dropped without doubling. Several
 * entry buttons share one tap guard, which lets a single tap through until it is lifted.
 */
#include "ui/HomeScreen.h"

#include "accounts/SettingsScreen.h"
#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/AppManager.h"
#include "core/StringExtension.h"
#include "data/DashboardData.h"
#include "data/JsonRecord.h"
#include "json/JsonText.h"
#include "device/PreferenceStore.h"
#include "device/Services.h"
#include "economy/DailyChallengeScreen.h"
#include "economy/MissionsScreen.h"
#include "economy/ShopScreen.h"
#include "engine/Culture.h"
#include "engine/Debug.h"
#include "game/GameManager.h"
#include "game/PlayNowPopup.h"
#include "match/CharacterAssetManager.h"
#include "match/CharacterController.h"
#include "match/ChallengeScreen.h"
#include "match/CharacterScreen.h"
#include "social/ChatScreen.h"
#include "social/LeaderboardScreen.h"
#include "social/TournamentScreen.h"
#include "toolkit/ParticleSystem.h"
#include "toolkit/RawImage.h"
#include "toolkit/Text.h"
#include "toolkit/UIPopup.h"
#include "ui/Badge.h"
#include "ui/DetailedUserUIItem.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreenButtonsController.h"
#include "ui/NotificationUIItem.h"

namespace {

using AuthHandler = engine::Delegate<std::shared_ptr<UserFullData>, bool>;
using ScoreHandler = engine::Delegate<std::shared_ptr<ScoreData>>;
using WalletHandler = engine::Delegate<std::shared_ptr<CurrenciesData>>;
using CharacterHandler = engine::Delegate<CharacterAsset>;
using DashboardHandler = engine::Delegate<DashboardData*>;

constexpr float kSymClickDelay = 0.5f;
constexpr float kSymClickDelay2 = 0.2f;

device::PreferenceStore& Preferences() { return device::Services::Get<device::PreferenceStore>(); }

// Scene references may be left unset, so a missing label is skipped.
void SetLabel(const engine::Ref<toolkit::Text>& label, const std::string& text) {
    if (label)
        label->set_text(text);
}

}  // namespace

bool HomeScreen::MustShowConnectionsRewardPopup() {
    // A key that was never stored reads as 0, so the popup is off until something asks for it.
    return Preferences().GetInt(MustShowConnectionsRewardKey, 0) > 0;
}

void HomeScreen::set_MustShowConnectionsRewardPopup(bool value) {
    Preferences().SetInt(MustShowConnectionsRewardKey, value ? 1 : 0);
}

void HomeScreen::Start() {
    UIScreen::Start();
    UserManager::OnUserAuthChange += AuthHandler::Bind(this, &HomeScreen::UserAuthChanged);
    listening_ = true;
    CharacterAssetManager::OnCharacterChange +=
        CharacterHandler::Bind(this, &HomeScreen::OnCharacterChange);
    characterListening_ = true;
    // A player signed in before the screen started still gets the background.
    if (CharacterAssetManager::CurrentCharacterAsset)
        OnCharacterChange(CharacterAssetManager::CurrentCharacterAsset);
}

// The sign-in broadcast and the player record outlive the screen in tests and
// at quit; their handlers must not.
void HomeScreen::OnDestroy() {
    // The flags are set in Start, so a screen destroyed before it started does not try to remove
    // handlers it never added.
    if (listening_)
        UserManager::OnUserAuthChange -= AuthHandler::Bind(this, &HomeScreen::UserAuthChanged);
    listening_ = false;
    if (characterListening_)
        CharacterAssetManager::OnCharacterChange -=
            CharacterHandler::Bind(this, &HomeScreen::OnCharacterChange);
    characterListening_ = false;
    UnsubscribePlayer();
    FollowDashboard(nullptr);
    SubscribeCharacterScreen(false);
    UIScreen::OnDestroy();
}

void HomeScreen::OnApplicationFocus(bool focused) {
    // The session flag is first set in ShowCompleted, so gaining focus before that fetches
    // nothing. The null callback means that coming back to the app refreshes the data without
    // deciding the arrival popups again.
    if (focused && AppManager::UserSessionIsRunning && IsVisible())
        UpdateDashboard(nullptr);
}

// ---- Show and hide ----

void HomeScreen::ShowStarted() {
    UIScreen::ShowStarted();
    GameManager::set_Opponent(nullptr);
    AppManager::PauseUnpauseBackgroundMusic(false);
    // Cleared before the fill below, so a record without a score or wallet leaves blanks instead
    // of the numbers from an earlier show.
    ClearStatLabels();
    if (const std::shared_ptr<UserFullData>& player = UserManager::PlayerData()) {
        if (player->Score())
            ScoreUpdated(player->Score());
        if (player->Currencies())
            CurrenciesUpdated(player->Currencies());
        if (player->user)
            UpdateCharacter(player->user);
    }
    // The number ties the answer to this show. If the player leaves and returns before it arrives,
    // visit_ has gone from 1 to 2: the answer to visit 1 still updates the data, but its callback
    // sees 1 != 2 and leaves the popups to the answer for visit 2.
    const int visit = ++visit_;
    UpdateDashboard([this, visit] {
        if (IsVisitOn(visit))
            DefinePopupsBehaviour();
    });
}

bool HomeScreen::IsVisitOn(int visit) { return visit == visit_ && IsVisible(); }

void HomeScreen::ShowCompleted() {
    UIScreen::ShowCompleted();
    // Lifts a guard left from the tap that led away, so the buttons respond as soon as home is
    // fully shown. Its timer may still be running; TakeTapGuard deals with that.
    tapGuard_ = false;
    AppManager::UserSessionIsRunning = true;
    PlayParticleSystems(true);
    if (chatBadge)
        chatBadge->Show();
}

void HomeScreen::HideStarted() {
    UIScreen::HideStarted();
    SubscribeCharacterScreen(false);
    PlayParticleSystems(false);
    if (homeGamesBadge)
        homeGamesBadge->Hide(false);
    if (navigationGamesBadge)
        navigationGamesBadge->Show();
    if (tilesController)
        tilesController->Hide();
    if (chatBadge)
        chatBadge->Hide(false);
}

void HomeScreen::HideCompleted() {
    UIScreen::HideCompleted();
    for (const engine::Ref<toolkit::ParticleSystem>& particles : {statsParticles, whiteSparkles})
        if (particles)
            particles->Clear();
}

void HomeScreen::PlayParticleSystems(bool play) {
    for (const engine::Ref<toolkit::ParticleSystem>& particles : {statsParticles, whiteSparkles}) {
        if (!particles)
            continue;
        if (play) {
            particles->Play();
        } else {
            particles->Stop(true, toolkit::ParticleSystem::StopBehavior::StopEmittingAndClear);
            particles->Clear();
        }
    }
}

void HomeScreen::ClearStatLabels() {
    SetLabel(winsLabel, "");
    SetLabel(lossesLabel, "");
    SetLabel(leaguePointsLabel, "");
}

// ---- The player ----

void HomeScreen::UserAuthChanged(std::shared_ptr<UserFullData> data, bool logged) {
    // A sign-in without data is handled as a sign-out: the subscriptions go, the card is emptied
    // and the turn count drops to 0.
    if (logged && data) {
        SubscribePlayer(data);
        if (playerCard)
            playerCard->SetData(data);
        return;
    }
    UnsubscribePlayer();
    FollowDashboard(nullptr);
    if (playerCard)
        playerCard->Dispose();
    OnUserTurnsCountChange(0);
}

void HomeScreen::SubscribePlayer(const std::shared_ptr<UserFullData>& player) {
    // Dropping the old subscription first keeps it to one, even when the same record is announced
    // twice; otherwise each update would be handled twice.
    UnsubscribePlayer();
    player->OnScoreUpdate += ScoreHandler::Bind(this, &HomeScreen::ScoreUpdated);
    player->OnCurrenciesUpdate += WalletHandler::Bind(this, &HomeScreen::CurrenciesUpdated);
    subscribedPlayer_ = player;
}

void HomeScreen::UnsubscribePlayer() {
    // Held weakly, so this screen does not keep a signed-out player's record alive. A record that
    // is already gone took its handler lists with it, and only the pointer needs resetting.
    if (std::shared_ptr<UserFullData> player = subscribedPlayer_.lock()) {
        player->OnScoreUpdate -= ScoreHandler::Bind(this, &HomeScreen::ScoreUpdated);
        player->OnCurrenciesUpdate -= WalletHandler::Bind(this, &HomeScreen::CurrenciesUpdated);
    }
    subscribedPlayer_.reset();
}

void HomeScreen::ScoreUpdated(std::shared_ptr<ScoreData> data) {
    if (!data)
        return;
    SetLabel(winsLabel, std::to_string(data->wins));
    SetLabel(lossesLabel, std::to_string(data->losses));
}

void HomeScreen::CurrenciesUpdated(std::shared_ptr<CurrenciesData> data) {
    if (data)
        SetLabel(leaguePointsLabel, engine::Culture::FormatN0(data->league_points));
}

void HomeScreen::CharacterScreenClosed() {
    if (const std::shared_ptr<UserFullData>& player = UserManager::PlayerData(); player && player->user)
        UpdateCharacter(player->user);
    // The subscription serves one closing; OpenCharactersScreen makes it again on the next visit
    // there.
    SubscribeCharacterScreen(false);
}

void HomeScreen::OnCharacterChange(CharacterAsset asset) {
    if (!backgroundImage)
        return;
    // No asset clears the background, whereas UpdateCharacter keeps the current character when it
    // finds no asset for the slug.
    backgroundImage->set_texture(asset ? asset->BgTexture.get() : nullptr);
}

void HomeScreen::UpdateCharacter(const std::shared_ptr<BaseUserData>& userData) {
    if (!characterView || !userData)
        return;
    CharacterAsset asset = CharacterAssetManager::GetCharacterAssetBySlug(userData->character);
    if (!asset)
        return;
    characterView->Init(asset);
    characterView->PlayDefaultIdle();
}

void HomeScreen::SubscribeCharacterScreen(bool subscribe) {
    const auto handler = engine::Delegate<>::Bind(this, &HomeScreen::CharacterScreenClosed);
    // The old handler is removed before the flag changes, so asking twice for true leaves one
    // handler, and false without a subscription does nothing.
    if (characterScreenListening_)
        CharacterScreen::OnScreenHideStart -= handler;
    characterScreenListening_ = subscribe;
    if (subscribe)
        CharacterScreen::OnScreenHideStart += handler;
}

// ---- The dashboard ----

void HomeScreen::UpdateDashboard(Action onComplete) {
    DebugLog("UpdateDashboard start");
    // The answer can arrive after the screen is destroyed; the check on this reference inside the
    // callback then drops it.
    engine::Ref<HomeScreen> self(this);
    ApiManager::RequestDashboard([self, onComplete](ServerResponse response) {
        if (self)
            self->DashboardAnswered(response, onComplete);
    });
}

// An answer that does not read as a dashboard with a score counts as a
// failed one: the tiles go empty and nothing else changes.
void HomeScreen::DashboardAnswered(const ServerResponse& response, const Action& onComplete) {
    std::shared_ptr<DashboardData> dashboard;
    if (response.Result == ServerResponse::ServerResult::Completed) {
        std::string error;
        if (std::optional<JsonDocument> json = JsonText::TryParse(response.Data.value_or(""), &error);
            json && json->Root().is_object())
            dashboard = JsonRecord::Read<DashboardData>(json->Root());
        // Past this check a dashboard that is not null has a score, which set_Score below relies
        // on.
        if (dashboard && !dashboard->score) {
            dashboard.reset();
            error = "no score";
        }
        if (!dashboard)
            engine::Debug::LogError("Couldn't read the dashboard: " + error);
    }
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    // The player may have signed out while the request was under way. On this path onComplete is
    // not called, so a failed fetch brings up neither an arrival popup nor the game in progress,
    // and the badges and labels keep their last values.
    if (!dashboard || !player) {
        if (tilesController)
            tilesController->SetData(nullptr);
        return;
    }
    // Stored before onComplete runs, because the arrival code reads the finished games and waiting
    // turns from the player's dashboard, not from the answer.
    player->set_Dashboard(dashboard);
    FollowDashboard(dashboard);
    if (tilesController)
        tilesController->SetData(dashboard);
    player->set_Score(dashboard->score);
    OnUserTurnsCountChange(dashboard->games_overview.users_turn);
    if (onComplete)
        onComplete();
}

// The stored dashboard outlives the screen and is replaced on every answer:
// one subscription, to the record the player holds now.
void HomeScreen::FollowDashboard(const std::shared_ptr<DashboardData>& dashboard) {
    const auto handler = DashboardHandler::Bind(this, &HomeScreen::DashboardUpdated);
    std::shared_ptr<DashboardData> followed = followedDashboard_.lock();
    // Nothing changes when the same record comes again. Null also ends here when no record is
    // followed or the followed one has expired.
    if (followed == dashboard)
        return;
    if (followed)
        followed->OnDataUpdate -= handler;
    followedDashboard_ = dashboard;
    if (dashboard)
        dashboard->OnDataUpdate += handler;
}

void HomeScreen::DashboardUpdated(DashboardData* data) {
    std::shared_ptr<DashboardData> followed = followedDashboard_.lock();
    // An event from a record that has since been replaced must not overwrite the newer count. The
    // pointer is read only once it matches the followed record, which the local shared pointer
    // keeps alive meanwhile.
    if (followed && followed.get() == data)
        OnUserTurnsCountChange(data->games_overview.users_turn);
}

void HomeScreen::OnUserTurnsCountChange(int count) {
    if (count >= 1) {
        if (homeGamesBadge) {
            homeGamesBadge->SetValue(count);
            // The home badge takes the new value even while another screen is up, but stays hidden
            // there; the navigation badge is shown either way.
            if (!IsVisible())
                homeGamesBadge->Hide(false);
        }
        if (navigationGamesBadge) {
            navigationGamesBadge->SetValue(count);
            navigationGamesBadge->Show();
        }
        return;
    }
    // Reached by 0 and by any negative count: both badges are reset to 0 and hidden.
    if (homeGamesBadge)
        homeGamesBadge->SetValue(0);
    if (navigationGamesBadge) {
        navigationGamesBadge->SetValue(0);
        navigationGamesBadge->Hide(true);
    }
    if (homeGamesBadge)
        homeGamesBadge->Hide(false);
}

// ---- Entry buttons ----

template <typename Screen>
void HomeScreen::Open() {
    // The template is defined here and not in the header, so only this source file can instantiate
    // it. Without a manager the request is dropped.
    if (GlobalUIManager* manager = GlobalUIManager::Instance())
        manager->TryShowObject<Screen>(false);
}

bool HomeScreen::TakeTapGuard() {
    if (tapGuard_)
        return false;
    tapGuard_ = true;
    // ShowCompleted or ResetInteraction may have lifted the last guard while its timer was still
    // running. With taps at 0 s and 0.7 s, the first timer would end the second guard at 1.0 s
    // instead of 1.7 s.
    StopRoutine(guardRoutine_);
    guardRoutine_ = StartRoutine(ResetInteractionLater());
    return true;
}

engine::Routine HomeScreen::ResetInteractionLater() {
    // Counted in real time, so a paused or slowed game clock does not stretch the guard.
    co_await engine::WaitForSecondsRealtime(kTapGuardSeconds);
    ResetInteraction();
}

engine::Routine HomeScreen::OpenChatAfter(float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    OpenChat();
}

void HomeScreen::OpenPlayGameScreen() {
    if (!TakeTapGuard())
        return;
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kPlayNowPopupTemplate);
    PlayNowPopup* playNow =
        popup != nullptr ? popup->gameObject()->GetComponentInChildren<PlayNowPopup>(true) : nullptr;
    if (playNow == nullptr) {
        engine::Debug::LogError("HomeScreen :: The play-now popup has no script");
        // Without its script the popup cannot be shown from here, so the instance is destroyed
        // instead of being left behind. The guard stays on until its timer ends.
        if (popup != nullptr)
            engine::Object::Destroy(popup->gameObject());
        return;
    }
    playNow->Show(false);
}

void HomeScreen::OpenChat() {
    if (TakeTapGuard())
        Open<ChatScreen>();
}

void HomeScreen::OpenCharactersScreen() {
    if (!TakeTapGuard())
        return;
    // After the guard, so a refused tap subscribes to nothing, and before the screen opens, so its
    // closing cannot be missed.
    SubscribeCharacterScreen(true);
    Open<CharacterScreen>();
}

void HomeScreen::OpenMissions() {
    if (TakeTapGuard())
        Open<MissionsScreen>();
}

void HomeScreen::ShowSettings() {
    if (TakeTapGuard())
        Open<SettingsScreen>();
}

void HomeScreen::OpenShop(VirtualGoodsManager::IAPType tab) {
    if (!TakeTapGuard())
        return;
    // The tab is passed through a static, so it is set before the shop opens. Setting it only
    // after the guard keeps a quick second tap on another shop button from changing the tab of the
    // shop already opening.
    ShopScreen::PredefinedIAPType = tab;
    Open<ShopScreen>();
}

void HomeScreen::OpenCoinsShop() { OpenShop(VirtualGoodsManager::IAPType::coins); }
void HomeScreen::OpenFiftyFiftiesShop() { OpenShop(VirtualGoodsManager::IAPType::fifty_fifties); }
void HomeScreen::OpenTimeExtensionsShop() {
    OpenShop(VirtualGoodsManager::IAPType::time_extensions);
}

// Takes no tap guard, so it works within the second after a guarded tap and does not block the
// next one. The tournament and challenge entries do the same.
void HomeScreen::OpenDailyChallenge() { Open<DailyChallengeScreen>(); }

void HomeScreen::OpenTournament() {
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    // The tournament comes from the stored dashboard, so the tap does nothing until a dashboard
    // has been read.
    if (!player || !player->Dashboard())
        return;
    TournamentScreen::TournamentData = player->Dashboard()->tournament;
    Open<TournamentScreen>();
}

void HomeScreen::ShowChallengeScreen() { Open<ChallengeScreen>(); }
void HomeScreen::TestOpenLeaderboardScreen() { Open<LeaderboardScreen>(); }

void HomeScreen::TestSymButtonsClick() {
    OpenCharactersScreen();
    // Runs straight after the characters tap, while the guard is on, so this second tap is
    // refused.
    OpenChat();
}

void HomeScreen::TestSymButtonsClickDelay() {
    OpenCharactersScreen();
    // The guard taken at 0 s lasts until 1.0 s, so a chat tap at 0.5 s is still refused, unless
    // the guard was lifted early. The variant below tries at 0.2 s, with the same result.
    StartRoutine(OpenChatAfter(kSymClickDelay));
}

void HomeScreen::TestSymButtonsClickDelay2() {
    OpenCharactersScreen();
    StartRoutine(OpenChatAfter(kSymClickDelay2));
}
