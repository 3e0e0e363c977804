/*
 * Shows how a game ended, redeems its prize and leads the player on to the next screen.
 * ShowStarted fills in the result and sends the redeem request; UpdatePrizeData handles the answer
 * and reveals the buttons on every path. Continue and PlayAgain set _nextScreenType and start the
 * way out: share card if wanted, then interstitial, then OnReadyToClose, which clears the game and
 * switches screens. The current game lives in GameManager and must stay set until that last step,
 * because the earlier ones read it.
 */
#include "match/ChallengeResultScreen.h"

#include <optional>

#include "accounts/UserManager.h"
#include "core/AnalyticsManager.h"
#include "core/AppManager.h"
#include "data/ScoreData.h"
#include "data/UserFullData.h"
#include "device/AttributionService.h"
#include "device/GameplayAnalytics.h"
#include "device/PreferenceStore.h"
#include "device/Services.h"
#include "engine/Application.h"
#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "game/FriendGamesScreen.h"
#include "game/GameManager.h"
#include "match/CharacterAssetManager.h"
#include "match/CharacterController.h"
#include "social/ChallengeSharePopup.h"
#include "social/TournamentScreen.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"
#include "ui/ProgressUIManager.h"
#include "ui/UIPopupExtensions.h"

namespace {

using Result = InternalResponse::InternalResult;
using GameResult = BaseGameData::UserGameResult;
using Analytics = device::GameplayAnalytics;

constexpr const char* kTournamentType = "tournament";
constexpr const char* kLoadingAd = "Loading ad...";
constexpr std::int64_t kConflict = 409;

Analytics& GameplayAnalytics() { return device::Services::Get<Analytics>(); }

// A whole number written by the server as text.
std::optional<int> ReadWholeNumber(const std::string& text) {
    // stoi throws both for text without a number and for a value outside int, and either ends as
    // an empty result.
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        // Requires the whole text to be used up: "12" gives 12, while "12.5" stops after two
        // characters and is refused.
        if (used == text.size())
            return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

void SetText(const engine::Ref<toolkit::Text>& label, const std::string& text) {
    if (label)
        label->set_text(text);
}

}  // namespace

// The labels' scene texts serve as format patterns for the prize. They are saved here because
// ShowStarted blanks the labels on each show with a game. _nextScreenType is set as well, since it
// is later dereferenced without a null check.
void ChallengeResultScreen::Awake() {
    UIScreen::Awake();
    _nextScreenType = &typeid(HomeScreen);
    if (_coinsLabel)
        _initialCoinsText = _coinsLabel->text();
    if (_pointsLabel)
        _initialPointsText = _pointsLabel->text();
}

// False when no game is set, so a caller that runs after the game was cleared gets the ordinary,
// non-tournament path.
bool ChallengeResultScreen::IsTournamentGame() const {
    const std::shared_ptr<GameData>& game = GameManager::Game();
    return game && game->challenge_type == kTournamentType;
}

void ChallengeResultScreen::SendDesignEvent(const std::string& suffix) {
    GameplayAnalytics().SendDesignEvent(GetAnalyticsName() + suffix);
}

void ChallengeResultScreen::ShowStarted() {
    UIScreen::ShowStarted();
    // The screen can be shown again after it was left, and with the flag still set both exit
    // buttons would stay dead.
    _leaving = false;
    const std::shared_ptr<GameData>& game = GameManager::Game();
    // Without a game there is no result to show and no prize to request; ShowCompleted then brings
    // up the buttons itself.
    if (!game)
        return;
    const bool tournament = IsTournamentGame();
    // Sets the state both ways, so the buttons a tournament game hid come back with the next
    // ordinary game.
    for (const engine::Ref<toolkit::UIButton>& button : {_watchAdUIButton, _rematchUIButton})
        if (button)
            button->gameObject()->SetActive(!tournament);
    AdsManager::PreloadInterstitialAd();
    // Clears the amounts of the previous prize, which would otherwise stay readable until the new
    // answer arrives.
    SetText(_coinsLabel, "");
    SetText(_pointsLabel, "");
    _nextScreenType = &typeid(HomeScreen);

    // Either side may be null. The code then falls back to an empty character slug, an undefined
    // result and a score of 0.
    const GameData::GameUser* playerSide = game->PlayerGameUser();
    const GameData::GameUser* opponentSide = game->OpponentGameUser();
    if (_character)
        _character->Init(CharacterAssetManager::GetCharacterAssetBySlug(playerSide ? playerSide->Character
                                                                                   : std::string()));
    const GameResult result = playerSide ? playerSide->Result : GameResult::undefined;
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    // AddScore takes wins, losses and ties in that order. The result is counted here, before the
    // server has answered about the prize, so a failed redeem doesn't undo it. An undefined result
    // counts nothing and leaves the result labels as they were.
    switch (result) {
        case GameResult::tie:
            if (player)
                player->AddScore(0, 0, 1);
            SetText(_resultLabel, "It's a tie!");
            SetText(_subTitleLabel, "But you got away with");
            if (_character)
                _character->PlayTieResult();
            break;
        case GameResult::loss:
            if (player)
                player->AddScore(0, 1, 0);
            SetText(_resultLabel, "You lost!");
            SetText(_subTitleLabel, "But you got away with");
            if (_character)
                _character->PlayLoseResult();
            break;
        case GameResult::win:
            if (player)
                player->AddScore(1, 0, 0);
            SetText(_resultLabel, "You won!");
            SetText(_subTitleLabel, "In this fight you earned");
            if (_character)
                _character->PlayWinResult();
            break;
        case GameResult::undefined:
            break;
    }
    device::Services::Get<device::AttributionService>().TrackEvent(
        std::string(AnalyticsManager::AttributionTokens::FIGHT_COMPLETE));
    SendDesignEvent(":" + EnumName(result));
    // The player's score comes first: 3 against 2 reads "3-2".
    SetText(_scoreLabel, engine::CompositeFormat(
                             "{0}-{1}", {static_cast<long long>(playerSide ? playerSide->Score : 0),
                                         static_cast<long long>(opponentSide ? opponentSide->Score : 0)}));
    TryRedeemThePrize();
}

void ChallengeResultScreen::ShowCompleted() {
    const bool hasGame = GameManager::Game() != nullptr;
    // On before the screen manager hears of the show: its screen change is
    // when the pooled messages are checked, and a reward that came during
    // the show must not wait for the next push.
    if (hasGame)
        CanShowGamePopups = true;
    UIScreen::ShowCompleted();
    // No redeem request was started in this case, so no answer will come to reveal the buttons.
    if (!hasGame) {
        ShowButtons();
        return;
    }
    AppManager::PauseUnpauseBackgroundMusic(false);
}

// Also the retry after a connection error. The progress display stays up until UpdatePrizeData
// hides it, and the captured reference is checked first because the screen may be gone when the
// answer comes.
void ChallengeResultScreen::TryRedeemThePrize() {
    ProgressUIManager::Instance()->ShowInfinite("Redeeming the prize...");
    engine::Ref<ChallengeResultScreen> self(this);
    GameManager::RedeemGamePrize([self](InternalResponse response) {
        if (self)
            self->UpdatePrizeData(std::move(response));
    });
}

void ChallengeResultScreen::UpdatePrizeData(InternalResponse response) {
    ProgressUIManager::Instance()->Hide();
    engine::Ref<ChallengeResultScreen> self(this);
    // Dismissing an error leaves by the same route as a finished ad, skipping the share card and
    // the interstitial.
    auto close = [self] {
        if (self)
            self->OnReadyToClose(AdsManager::AdResult::Closed);
    };
    if (response.Result == Result::Completed) {
        // Counts the game as soon as the redeem succeeds, before looking at whether the answer
        // holds a prize.
        AppManager::set_CompletedGamesCounter(AppManager::CompletedGamesCounter() + 1);
        if (IsTournamentGame()) {
            GameplayAnalytics().SendDesignEvent("tournament_game_completed");
            const std::shared_ptr<BaseUserData>& opponent = GameManager::Opponent();
            if (opponent && opponent->IsBot)
                GameplayAnalytics().SendDesignEvent("tournament_game_completed_" + opponent->username);
        }
        // The pointer form of any_cast gives null when Data holds another type, instead of
        // throwing. The shared pointer inside may itself be empty, hence the second check.
        const auto* prize = std::any_cast<std::shared_ptr<GameManager::GamePrize>>(&response.Data);
        if (prize == nullptr || !*prize) {
            // Nothing to show: the player goes on from the buttons.
            ShowButtons();
            return;
        }
        // Coins and points are read separately, so one unreadable value is logged and the other is
        // still shown and reported.
        const std::optional<int> coins = ReadWholeNumber((*prize)->coins_reward);
        if (coins) {
            // The server's text goes into the saved pattern, and the parsed number only picks the
            // word: 1 gives "coin", 2 gives "coins".
            SetText(_coinsLabel, engine::CompositeFormat(_initialCoinsText, {(*prize)->coins_reward}) + " " +
                                     (*coins > 1 ? "coins" : "coin"));
            GameplayAnalytics().SendResourceEvent(Analytics::ResourceFlowType::Source, "Coins",
                                              static_cast<float>(*coins), "ChallengeComplete", "coins");
        } else {
            engine::Debug::LogWarning("Can't parse coins reward value: <" + (*prize)->coins_reward + ">");
        }
        const std::optional<int> points = ReadWholeNumber((*prize)->league_points_reward);
        if (points) {
            SetText(_pointsLabel,
                    engine::CompositeFormat(_initialPointsText, {static_cast<long long>(*points)}));
            GameplayAnalytics().SendResourceEvent(Analytics::ResourceFlowType::Source, "LeaguePoints",
                                              static_cast<float>(*points), "ChallengeComplete",
                                              "league_points");
        } else {
            engine::Debug::LogWarning("Can't parse league points reward value: <" +
                                      (*prize)->league_points_reward + ">");
        }
        // An unreadable amount counts as 0. Unreadable coins with 5 points still add 0 and 5; only
        // when neither is above zero are the wallet and the prize view skipped.
        const int c = coins.value_or(0);
        const int p = points.value_or(0);
        if (c <= 0 && p <= 0) {
            ShowButtons();
            return;
        }
        if (const std::shared_ptr<UserFullData>& player = UserManager::PlayerData())
            player->AddCurrencies(0, 0, c, p);
        if (_prizeUiView)
            _prizeUiView->Show(false);
        // The player goes on from the buttons once the prize is on screen.
        ShowButtons();
        return;
    }
    GlobalUIManager* screens = GlobalUIManager::Instance();
    // Connection trouble is the one failure that offers a retry. The other two only report the
    // problem and then close the screen.
    if (response.HasConnectionError()) {
        screens->ShowConnectionErrorNotification(
            "Quit", "Try again", [] { engine::Application::Quit(); },
            [self] {
                if (self)
                    self->TryRedeemThePrize();
            });
    } else if (response.Result == Result::InternalError) {
        screens->ShowInternalErrorNotification(close);
    } else {
        // A copy, so the title and message can be replaced for this notification without touching
        // the response.
        APIConstants::ApiResponseData row = response.ServerResponse.ResponseApiData;
        if (row.Code == kConflict) {
            row.Title = "Can't redeem the prize!";
            row.Message =
                "Something bad happened!\nPlease report this bug and Team Zembrio will have a look at "
                "this ASAP";
        }
        screens->ShowApiErrorNotification(row, close);
    }
    // Reached after every failure, so the player still has the buttons besides the notification.
    ShowButtons();
}

void ChallengeResultScreen::ShowButtons() {
    if (_buttonsUiView)
        _buttonsUiView->Show(false);
}

// Sets the destination before the share card or the ad starts, because OnReadyToClose reads it at
// the very end.
void ChallengeResultScreen::Continue() {
    // A second tap while the card or ad is up would start the whole exit chain again.
    if (_leaving)
        return;
    _leaving = true;
    if (IsTournamentGame()) {
        _nextScreenType = &typeid(TournamentScreen);
    } else {
        _nextScreenType = &typeid(HomeScreen);
        const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
        // True only when the dashboard counts exactly one finished game. A missing player,
        // dashboard or score skips the flag.
        if (player && player->Dashboard() && player->Dashboard()->score &&
            player->Dashboard()->score->games_finished == 1)
            AppManager::set_NeedToProcessFirstGameCompletion(true);
    }
    // When the card is shown, hiding it leads to the ad. Calling TryShowAd here as well would run
    // that step twice.
    if (!TryShowSharePopup())
        TryShowAd();
}

void ChallengeResultScreen::PlayAgain() {
    if (_leaving)
        return;
    _leaving = true;
    // This destination is also what tells OnReadyToClose to keep the opponent for the rematch.
    _nextScreenType = &typeid(FriendGamesScreen);
    if (!TryShowSharePopup())
        TryShowAd();
}

void ChallengeResultScreen::ShowRewardedVideo() {
    // Once, however often the button is tapped before the ad answers.
    const auto completed =
        engine::Delegate<AdsManager::AdResult>::Bind(this, &ChallengeResultScreen::RewardedAdCompleted);
    AdsManager::OnRewardedAdStateChange -= completed;
    AdsManager::OnRewardedAdStateChange += completed;
    ProgressUIManager::Instance()->ShowInfinite(kLoadingAd);
    AdsManager::TryShowRewardAd(VirtualGoodsManager::IAPType::coins);
    CanShowGamePopups = true;
}

// Unsubscribes first, so each request gets one answer. Closed ends quietly, and any other result
// brings up the message that no ad is available.
void ChallengeResultScreen::RewardedAdCompleted(AdsManager::AdResult result) {
    AdsManager::OnRewardedAdStateChange -=
        engine::Delegate<AdsManager::AdResult>::Bind(this, &ChallengeResultScreen::RewardedAdCompleted);
    ProgressUIManager::Instance()->Hide();
    if (result == AdsManager::AdResult::Closed)
        return;
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup("OneOptionNoSubtitleShortPopup");
    if (popup == nullptr)
        return;
    popup->set_hideOnClickAnywhere(true);
    popup->SetLabelsTexts({"No ad available",
                           "Sadly, there doesn't seem to be any ads available for you, right now.\nTry "
                           "again later..."});
    popup->SetButtonsLabels({"Continue"});
    popup->Show();
}

// Returns true only if the card is on screen and will carry on to the ad when it hides. On false
// the caller must go on to the ad itself.
bool ChallengeResultScreen::TryShowSharePopup() {
    const std::shared_ptr<GameData>& game = GameManager::Game();
    DebugLog("Current game: " + (game ? game->ToString() : std::string("null")));
    const GameData::GameUser* playerSide = game ? game->PlayerGameUser() : nullptr;
    const bool won = playerSide && playerSide->Result == GameResult::win;
    // The default of 1 means a player with no stored preference sees the card after a win. A
    // stored 0 turns it off, unless _alwaysShowSharePopup is set, which overrides both the result
    // and the preference.
    const int wanted = device::Services::Get<device::PreferenceStore>().GetInt(SHOW_SHARE_POPUP_KEY, 1);
    if (!((won && wanted > 0) || _alwaysShowSharePopup))
        return false;
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(ChallengeSharePopup::TEMPLATE_NAME);
    // A missing popup counts as not shown, so the exit goes on without the card.
    if (popup == nullptr)
        return false;
    UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(), "ChallengeSharePopup");
    engine::Ref<ChallengeResultScreen> self(this);
    // Attached before Show, so the step to the ad is in place however soon the popup is hidden.
    popup->OnHideFinished += [self] {
        if (self)
            self->TryShowAd();
    };
    if (auto* card = popup->gameObject()->GetComponent<ChallengeSharePopup>())
        card->SetData(game);
    popup->Show();
    return true;
}

void ChallengeResultScreen::TryShowAd() {
    // With no ad to show, no state change would arrive to close the screen, so it closes right
    // away.
    if (!AdsManager::ShowInterstitialAd("ClaimMissionPrize")) {
        OnReadyToClose(AdsManager::AdResult::Closed);
        return;
    }
    const auto ready = engine::Delegate<AdsManager::AdResult>::Bind(this, &ChallengeResultScreen::OnReadyToClose);
    // Removing before adding keeps a single subscription; two would run OnReadyToClose twice for
    // one ad.
    AdsManager::OnInterstitialAdStateChange -= ready;
    AdsManager::OnInterstitialAdStateChange += ready;
    // The loading display covers the wait for an ad that isn't ready yet, and OnReadyToClose hides
    // it.
    if (!AdsManager::IsInterstitialAdReady())
        ProgressUIManager::Instance()->ShowInfinite(kLoadingAd);
}

void ChallengeResultScreen::OnReadyToClose(AdsManager::AdResult adResult) {
    ProgressUIManager::Instance()->Hide();
    // The ad-removal offer is on screen; its end follows.
    if (adResult == AdsManager::AdResult::OnAppHold)
        return;
    AdsManager::OnInterstitialAdStateChange -=
        engine::Delegate<AdsManager::AdResult>::Bind(this, &ChallengeResultScreen::OnReadyToClose);
    // Held by value before the game is cleared, so the rematch still has its opponent even if
    // clearing the game drops it.
    std::shared_ptr<BaseUserData> opponent = GameManager::Opponent();
    GameManager::set_Game(nullptr);
    // Compares the type_info objects and not their addresses, as the language doesn't promise a
    // single object per type.
    const bool rematch = *_nextScreenType == typeid(FriendGamesScreen);
    if (rematch)
        GameManager::set_Opponent(opponent);
    GlobalUIManager::Instance()->TryShowObject(*_nextScreenType, true);
}

// Covers a hide that didn't come through OnReadyToClose: a late ad result must not clear the game
// and switch screens from a screen already left.
void ChallengeResultScreen::HideStarted() {
    UIScreen::HideStarted();
    AdsManager::OnInterstitialAdStateChange -=
        engine::Delegate<AdsManager::AdResult>::Bind(this, &ChallengeResultScreen::OnReadyToClose);
}

void ChallengeResultScreen::HideCompleted() {
    UIScreen::HideCompleted();
    AppManager::TryShowRateDialog();
}
