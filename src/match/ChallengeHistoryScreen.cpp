/*
 * Plays back a game's outcomes as a timed list and then leaves for the next screen. ShowStarted
 * copies the current game's state, turns each outcome into rows and gives the same row objects to
 * the list adapter and to the ShowItems routine, so starting a row's animation there reveals its
 * view. Skip cuts that routine short and finishes its work at once. Leaving goes through
 * HideRoutine, which fades the music, may show an ad and runs a completion callback; HideCompleted
 * then drops the state taken in ShowStarted.
 */
#include "match/ChallengeHistoryScreen.h"

#include <stdexcept>

#include "accounts/UserManager.h"
#include "core/AppManager.h"
#include "core/Constants.h"
#include "core/Helper.h"
#include "data/ChallengeHistoryAnswerData.h"
#include "data/ChallengeHistoryCorrectAnswerData.h"
#include "data/ChallengeHistoryQuestionData.h"
#include "data/UserFullData.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "device/UrlOpener.h"
#include "engine/Application.h"
#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "game/GameManager.h"
#include "match/ChallengeHistoryCustomScrollAdapter.h"
#include "match/ChallengeResultScreen.h"
#include "match/CharacterAssetManager.h"
#include "match/CharacterController.h"
#include "match/EffectsManager.h"
#include "match/ReplayFinishing.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/Tweens.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"
#include "ui/ProgressUIManager.h"
#include "ui/UIPopupExtensions.h"
#include "ui/UserUIItem.h"

namespace {

using AdDelegate = engine::Delegate<AdsManager::AdResult>;

constexpr const char* kReportTitle = "Report";
constexpr const char* kReportEventName = "question_report";
constexpr const char* kReportBodyHead =
    "----- What is wrong with this question? -----\nYour explanation goes here\xE2\x80\xA6\n\n"
    "----- Question details -----\nQuestion: ";
// Serves the fade-in, the fade-out and the wait for the fade-out, so the music is stopped when it
// has gone quiet.
constexpr float kMusicFadeSeconds = 1.0f;
// The wait between raising the transition screen and running the completion callback.
constexpr float kLeaveCurtainSeconds = 2.0f;

GlobalUIManager* Screens() {
    return GlobalUIManager::Instance();
}

std::shared_ptr<ChallengeHistoryAnswerData> AnswerRow(const QuestionOutcome::Answer& side,
                                                      bool isPlayer,
                                                      std::shared_ptr<BaseUserData> user,
                                                      int index) {
    auto row = std::make_shared<ChallengeHistoryAnswerData>();
    row->QuestionIndex = index;
    row->IsPlayer = isPlayer;
    row->UserData = std::move(user);
    row->Title = side.guess;
    row->Time = side.timeTaken;
    row->IsCorrect = side.correct;
    return row;
}

// A game made current from a partial record (a push message's, say) has no
// user records yet; the replay takes them from the user directory, as a
// whole initialisation would.
void FillMissingUsers(GameData& game) {
    if (!game.PlayerUserData) {
        // The player's own side of the game comes first, then the signed-in player; with neither,
        // the record stays null.
        if (const GameData::GameUser* side = game.PlayerGameUser())
            game.PlayerUserData = UserManager::GetUser(side->Id, false);
        else if (const std::shared_ptr<UserFullData>& player = UserManager::PlayerData())
            game.PlayerUserData = player->user;
    }
    if (!game.OpponentUserData) {
        const GameData::GameUser* side = game.OpponentGameUser();
        game.OpponentUserData = side != nullptr ? UserManager::GetUser(side->Id, false)
                                                : UserManager::RandomOpponentUserData();
    }
}

template <typename Row>
std::shared_ptr<Row> TitledRow(std::string title, int index) {
    auto row = std::make_shared<Row>();
    row->Title = std::move(title);
    row->QuestionIndex = index;
    return row;
}

// How long the reveal waits before a row; rows of no known kind start at once.
float DelayFor(const BaseChallengeHistoryData& row) {
    if (dynamic_cast<const ChallengeHistoryQuestionData*>(&row))
        return ChallengeHistoryScreen::kQuestionDelay;
    if (dynamic_cast<const ChallengeHistoryAnswerData*>(&row))
        return ChallengeHistoryScreen::kAnswerDelay;
    if (dynamic_cast<const ChallengeHistoryCorrectAnswerData*>(&row))
        return ChallengeHistoryScreen::kCorrectAnswerDelay;
    if (dynamic_cast<const ChallengeHistoryReportData*>(&row))
        return ChallengeHistoryScreen::kReportDelay;
    return 0;
}

// A plain function, so that it can serve both as the error notification's callback and as the
// completion of a leave.
void ShowHomeWithHistoryCleared() {
    Screens()->TryShowObject<HomeScreen>(true);
}

}  // namespace

void ChallengeHistoryScreen::Start() {
    UIScreen::Start();
    if (questionsCustomScrollAdapter) {
        // The adapter keeps this callback, so it tests the reference before calling into the
        // screen.
        engine::Ref<ChallengeHistoryScreen> self(this);
        questionsCustomScrollAdapter->ReportQuestionClick =
            [self](const std::shared_ptr<ChallengeHistoryReportData>& row) {
                if (self)
                    self->ReportQuestionClicked(row);
            };
    }
}

// ---- Showing -------------------------------------------------------------

void ChallengeHistoryScreen::ShowStarted() {
    UIScreen::ShowStarted();
    AppManager::DisableSleep();
    AppManager::EnableDisableBackgroundMusic(false);
    // Clears what an earlier showing left in the finishing helper before this game can be sent.
    finishing.Reset();
    currentGame = GameManager::Game();
    // Has to come before the users are read below and before ParseOutcomes, which copies the user
    // pointers into the answer rows.
    if (currentGame)
        FillMissingUsers(*currentGame);
    // A copy of the list, though the outcomes in it are shared with the game. Without a game it is
    // empty, and the showing goes on with no rows.
    outcomes =
        currentGame ? currentGame->Outcomes : std::vector<std::shared_ptr<QuestionOutcome>>{};
    playerData = currentGame ? currentGame->PlayerUserData : nullptr;
    opponentData = currentGame ? currentGame->OpponentUserData : nullptr;
    if (playerUiItem)
        playerUiItem->SetData(playerData);
    if (opponentUiItem)
        opponentUiItem->SetData(opponentData);
    // Loaded early because HideRoutine asks for an interstitial at the end of a replay.
    if (IsReplay())
        AdsManager::PreloadInterstitialAd();
    InitializeCharacters();
    ShowView(vsIconUiView);
    StartMusic();
    ParseOutcomes();
    // The views must subscribe to their rows before ShowItems starts them; a row started earlier
    // would have no listener for its animation event.
    if (questionsCustomScrollAdapter)
        questionsCustomScrollAdapter->SetData(outcomeConvertedDatas);
    StartRoutine(ShowItems(outcomeConvertedDatas));
}

void ChallengeHistoryScreen::InitializeCharacters() {
    if (!currentGame)
        return;
    // The game stores characters by role, not by side. If the user owns the game, the player is
    // the challenger and the opponent the challengee; otherwise the two are swapped.
    const bool owner = currentGame->UserIsGameOwner();
    const std::string& playerSlug =
        owner ? currentGame->challenger_character : currentGame->challengee_character;
    const std::string& opponentSlug =
        owner ? currentGame->challengee_character : currentGame->challenger_character;
    // Pointers to the slugs avoid copying the strings; they refer to fields of currentGame, which
    // outlives the loop.
    for (auto [view, slug] :
         {std::pair{playerCharacter, &playerSlug}, std::pair{opponentCharacter, &opponentSlug}}) {
        if (!view)
            continue;
        view->Init(CharacterAssetManager::GetCharacterAssetBySlug(*slug));
        view->PlayFightIdle();
    }
}

void ChallengeHistoryScreen::StartMusic() {
    if (!currentGame)
        return;
    const bool owner = currentGame->UserIsGameOwner();
    const bool playerSide = engine::Random::value() > 0.5f;
    // Comparing the two flags turns a side into a role. With playerSide true and owner false they
    // differ, so the challengee's music is chosen, which is the player's; with both false they
    // match and the challenger's, the opponent's, is chosen.
    const std::string& slug = (playerSide == owner) ? currentGame->challenger_character
                                                    : currentGame->challengee_character;
    bgAudioClip = CharacterAssetManager::GetBgAudioClipBySlug(slug);
    musicAudioSource = bgAudioClip.Play();
    if (!musicAudioSource)
        return;
    // Starts silent so that the tween below can raise the volume from 0 to 1 without a burst at
    // full volume.
    musicAudioSource->set_volume(0);
    // The tween's callback holds its own pointer, so it does not depend on the member, which
    // HideRoutine resets.
    toolkit::SoundControllerPtr music = musicAudioSource;
    musicFadeTween = toolkit::Tweens::Float(
        0, 1, kMusicFadeSeconds, [music](float volume) { music->set_volume(volume); }, this);
}

// Rebuilds the rows from the outcomes. An exception ends the loop but keeps the rows made so far:
// with a null third outcome, the rows of the first two questions remain, and the user gets an
// error notice that leads to the home screen.
void ChallengeHistoryScreen::ParseOutcomes() {
    outcomeConvertedDatas.clear();
    try {
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            if (!outcomes[i])
                throw std::runtime_error("question " + std::to_string(i) + " has no outcome");
            // Reached only when there is a game, since outcomes is empty without one.
            for (auto& row : ConvertOutcomeToChallengeHistoryDatas(
                     *outcomes[i], static_cast<int>(i), *currentGame))
                outcomeConvertedDatas.push_back(std::move(row));
        }
    } catch (const std::exception& error) {
        engine::Debug::LogWarning(engine::CompositeFormat(
            "Error on loading outcomes. Target: {0} Msg: {1}",
            {std::string("ConvertOutcomeToChallengeHistoryDatas"), std::string(error.what())}));
        Screens()->ShowInternalErrorNotification(&ShowHomeWithHistoryCleared);
    }
}

std::vector<std::shared_ptr<BaseChallengeHistoryData>>
ChallengeHistoryScreen::ConvertOutcomeToChallengeHistoryDatas(const QuestionOutcome& outcome,
                                                              int questionIndex,
                                                              const GameData& game) {
    // The outcome also stores its answers by role, so the owner flag selects which one belongs to
    // the player.
    const bool owner = game.UserIsGameOwner();
    const QuestionOutcome::Answer player = outcome.PlayerAnswer(owner);
    const QuestionOutcome::Answer opponent = outcome.OpponentAnswer(owner);
    std::vector<std::shared_ptr<BaseChallengeHistoryData>> rows;
    rows.push_back(TitledRow<ChallengeHistoryQuestionData>(outcome.question, questionIndex));
    rows.push_back(AnswerRow(player, true, game.PlayerUserData, questionIndex));
    rows.push_back(AnswerRow(opponent, false, game.OpponentUserData, questionIndex));
    // Makes five rows for a question both sides missed and four for the others.
    if (!player.correct && !opponent.correct)
        rows.push_back(
            TitledRow<ChallengeHistoryCorrectAnswerData>(outcome.correct_answer, questionIndex));
    rows.push_back(TitledRow<ChallengeHistoryReportData>(kReportTitle, questionIndex));
    return rows;
}

// Matches the pace of ShowItems: a question (1.0), two answers (0.6 each) and a report (0.3) make
// 2.5 seconds, and a correct answer adds 1.0. Five questions, two of them missed by both, give 4 *
// 2.5 + 2 = 12 seconds. For an empty list the result is negative, but ShowItems uses it only when
// it meets a second question.
float ChallengeHistoryScreen::ScrollDuration(
    const std::vector<std::shared_ptr<QuestionOutcome>>& outcomes) {
    int bothWrong = 0;
    for (const std::shared_ptr<QuestionOutcome>& outcome : outcomes)
        if (outcome && outcome->BothWrong())
            ++bothWrong;
    return (static_cast<float>(outcomes.size()) - 1) * kScrollPerQuestion +
           static_cast<float>(bothWrong);
}

// ---- Reveal --------------------------------------------------------------

engine::Routine ChallengeHistoryScreen::ShowItems(
    std::vector<std::shared_ptr<BaseChallengeHistoryData>> rows) {
    SetUserScrolling(false);
    ShowView(skipButtonUIView);
    const float scrollDuration = ScrollDuration(outcomes);
    int questionCounter = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::shared_ptr<BaseChallengeHistoryData>& row = rows[i];
        // The skip button goes before the last row's delay, as there is nothing left to skip after
        // that row.
        if (i + 1 == rows.size())
            HideView(skipButtonUIView);
        const bool isQuestion =
            dynamic_cast<const ChallengeHistoryQuestionData*>(row.get()) != nullptr;
        // The counter moves on question rows alone: the first compares 0 and the second 1, so the
        // scroll starts once, at the second question. Until then the list rests at the top.
        if (isQuestion && questionCounter++ == 1) {
            engine::Debug::Log("Smooth scroll start");
            KillScrollTween();
            engine::Ref<ChallengeHistoryScreen> self(this);
            smoothScrollTween = toolkit::Tweens::Float(
                1, 0, scrollDuration,
                [self](float position) {
                    if (self && self->questionsCustomScrollAdapter &&
                        self->questionsCustomScrollAdapter->scrollRect)
                        self->questionsCustomScrollAdapter->scrollRect
                            ->set_verticalNormalizedPosition(position);
                },
                this);
            // The duration is the reveal's own pace, so only an even scroll keeps
            // each row in view as it appears; an easing one runs ahead of it.
            smoothScrollTween->SetEase(toolkit::Ease::Linear);
        }
        // The wait comes before the row, so the scroll started above is already moving during the
        // second question's delay.
        const float delay = DelayFor(*row);
        if (delay > 0)
            co_await engine::WaitForSeconds{delay};
        row->StartAnimations(false);
    }
    ShowView(continueButtonUiView);
    SetUserScrolling(true);
}

// Ends the reveal early. Stopping the routines means ShowItems does not reach its last two steps,
// so the completion callback below shows the continue button and gives scrolling back to the user.
void ChallengeHistoryScreen::Skip() {
    HideView(skipButtonUIView);
    StopAllRoutines();
    for (const std::shared_ptr<BaseChallengeHistoryData>& row : outcomeConvertedDatas)
        if (!row->IsAnimated)
            row->StartAnimations(true);
    // The long scroll must end first, or two tweens would set the same position.
    KillScrollTween();
    toolkit::ScrollRect* scrollRect =
        questionsCustomScrollAdapter ? questionsCustomScrollAdapter->scrollRect.get() : nullptr;
    // Starts from where the list stands, which avoids a jump: skipped halfway, it runs from 0.5 to
    // 0 in half a second.
    const float from = scrollRect ? scrollRect->verticalNormalizedPosition() : 0;
    engine::Ref<ChallengeHistoryScreen> self(this);
    auto moveList = [self](float position) {
        if (self && self->questionsCustomScrollAdapter &&
            self->questionsCustomScrollAdapter->scrollRect)
            self->questionsCustomScrollAdapter->scrollRect->set_verticalNormalizedPosition(
                position);
    };
    smoothScrollTween = toolkit::Tweens::Float(from, 0, kSkipScrollDuration, moveList, this);
    smoothScrollTween->OnComplete([self] {
        if (!self)
            return;
        self->SetUserScrolling(true);
        ShowView(self->continueButtonUiView);
    });
}

// ---- Leaving -------------------------------------------------------------

void ChallengeHistoryScreen::Continue() {
    TryFinishGame();
}

// A replay leaves at once; a first viewing has to confirm, and declining leaves the reveal
// running.
void ChallengeHistoryScreen::Close() {
    if (IsReplay()) {
        TryFinishGame();
        return;
    }
    engine::Ref<ChallengeHistoryScreen> self(this);
    ReplayFinishing::AskToSkip("", [self] {
        if (self)
            self->TryFinishGame();
    });
}

// Leaves through the same routine as the buttons but without the finish request, and without
// stopping a reveal in progress; the caller decides what follows.
void ChallengeHistoryScreen::CompleteFight(std::function<void()> onComplete) {
    StartRoutine(HideRoutine(std::move(onComplete)));
}

// The common exit of Continue and Close, also run again as a retry. A replay has no request to
// send and goes back directly; a first viewing moves on through one of the finishing callbacks.
void ChallengeHistoryScreen::TryFinishGame() {
    HideView(skipButtonUIView);
    KillScrollTween();
    AppManager::Unpause();
    // Must come before LeaveTo, since HideRoutine runs as a routine of this screen and would be
    // stopped as well.
    StopAllRoutines();
    if (IsReplay()) {
        // The global game is cleared at the end of HideRoutine. IsReplay keeps working until then
        // because it reads currentGame, the screen's own pointer.
        LeaveTo([] {
            GameManager::set_Game(nullptr);
            Screens()->ShowPreviousScreen();
        });
        return;
    }
    engine::Ref<ChallengeHistoryScreen> self(this);
    // The first callback leads to the result screen, the second runs this method again from the
    // top, and the third gives up and goes home.
    finishing.TrySend({[self] {
                           if (self)
                               self->LeaveTo(
                                   [] { Screens()->TryShowObject<ChallengeResultScreen>(false); });
                       },
                       [self] {
                           if (self)
                               self->TryFinishGame();
                       },
                       [self] {
                           if (self)
                               self->LeaveTo(&ShowHomeWithHistoryCleared);
                       }});
}

void ChallengeHistoryScreen::LeaveTo(std::function<void()> onComplete) {
    StartRoutine(HideRoutine(std::move(onComplete)));
}

// Leaves in a fixed order: fade and stop the music, offer the ad, raise the transition screen,
// wait, then run the callback. Input is blocked for the fade, so a second press cannot start
// another leave during it.
engine::Routine ChallengeHistoryScreen::HideRoutine(std::function<void()> onComplete) {
    ProgressUIManager::BlockInput(true);
    // A fade-in may still be running when the user leaves early; left alive, it would push the
    // volume up against the fade-out.
    if (musicFadeTween)
        musicFadeTween->Kill();
    if (musicAudioSource) {
        toolkit::SoundControllerPtr music = musicAudioSource;
        musicFadeTween = toolkit::Tweens::Float(
            music->volume(), 0, kMusicFadeSeconds,
            [music](float volume) { music->set_volume(volume); }, this);
    }
    // The wait is the same with no music playing.
    co_await engine::WaitForSeconds{kMusicFadeSeconds};
    if (musicAudioSource)
        musicAudioSource->Stop();
    musicAudioSource.reset();
    bgAudioClip = {};
    ProgressUIManager::UnblockInput();
    // The ad is requested for replays only, because the first test cuts off the second.
    if (IsReplay() && AdsManager::ShowInterstitialAd(kEndOfReplayPlacement)) {
        if (_debug)
            DebugLog("Current game is replay - showing interstitial ad");
        AdsManager::OnInterstitialAdStateChange +=
            AdDelegate::Bind(this, &ChallengeHistoryScreen::OnAdShowComplete);
        // The progress notice stays up until OnAdShowComplete hides it.
        if (!AdsManager::IsInterstitialAdReady())
            ProgressUIManager::Instance()->ShowInfinite("Loading ad...");
    }
    Screens()->ShowTransitionScreen();
    if (EffectsManager::HasInstance())
        EffectsManager::Instance()->HideIntro();
    co_await engine::WaitForSeconds{kLeaveCurtainSeconds};
    if (onComplete)
        onComplete();
}

// Works once per ad: it removes its own subscription whatever the result, then hides the loading
// notice.
void ChallengeHistoryScreen::OnAdShowComplete(AdsManager::AdResult) {
    AdsManager::OnInterstitialAdStateChange -=
        AdDelegate::Bind(this, &ChallengeHistoryScreen::OnAdShowComplete);
    ProgressUIManager::Instance()->Hide();
}

// ---- Report --------------------------------------------------------------

void ChallengeHistoryScreen::ReportQuestionClicked(
    const std::shared_ptr<ChallengeHistoryReportData>& row) {
    // The negative test has to precede the cast, because -1 converted to size_t becomes a huge
    // number. An index past the end or an empty outcome also ends the call without a report.
    if (!row || !currentGame || row->QuestionIndex < 0 ||
        static_cast<std::size_t>(row->QuestionIndex) >= currentGame->Outcomes.size() ||
        !currentGame->Outcomes[row->QuestionIndex])
        return;
    const QuestionOutcome& outcome = *currentGame->Outcomes[row->QuestionIndex];
    const bool owner = currentGame->UserIsGameOwner();
    const std::shared_ptr<UserFullData>& signedIn = UserManager::PlayerData();
    // With nobody signed in the name is empty and the subject begins with a bare "@".
    const std::string username =
        signedIn && signedIn->user ? signedIn->user->username : std::string();
    // Subject and body are escaped apart from the link, so an "&" or "?" in a question does not
    // break the separators between the fields.
    const std::string subject = Helper::MyEscapeURL("@" + username + " reporting a question");
    const std::string body =
        Helper::MyEscapeURL(std::string(kReportBodyHead) + outcome.question +
                            "\nPlayer answer: " + outcome.PlayerAnswer(owner).guess +
                            "\nOpponent answer: " + outcome.OpponentAnswer(owner).guess);
    const std::string link =
        "mailto:" + Constants::SUPPORT_EMAIL() + "?subject=" + subject + "&body=" + body;
    device::Services::Get<device::UrlOpener>().OpenURL(link);
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(kReportEventName);
}

// ---- Hiding --------------------------------------------------------------

void ChallengeHistoryScreen::HideStarted() {
    UIScreen::HideStarted();
    // Drops the ad subscription if no ad event has arrived, so a later one does not reach a hidden
    // screen.
    AdsManager::OnInterstitialAdStateChange -=
        AdDelegate::Bind(this, &ChallengeHistoryScreen::OnAdShowComplete);
    HideView(continueButtonUiView);
    HideView(vsIconUiView);
}

// Undoes ShowStarted once the screen is out of sight: background music and sleep return, the
// pooled views go back, and the game, users and rows are released.
void ChallengeHistoryScreen::HideCompleted() {
    UIScreen::HideCompleted();
    AppManager::EnableDisableBackgroundMusic(true);
    StopAllRoutines();
    // A scroll still running would keep moving the emptied list, and the next
    // showing would start away from the top.
    KillScrollTween();
    if (playerUiItem)
        playerUiItem->Dispose();
    if (opponentUiItem)
        opponentUiItem->Dispose();
    // Detaches the views from their rows and returns the list to the top, which is why the scroll
    // has to be dead by now.
    if (questionsCustomScrollAdapter)
        questionsCustomScrollAdapter->Dispose();
    outcomes.clear();
    playerData.reset();
    opponentData.reset();
    currentGame.reset();
    outcomeConvertedDatas.clear();
    AppManager::EnableSleep();
}

// Quitting in the middle of a replay clears the current game, as the end of a replay would.
void ChallengeHistoryScreen::OnApplicationQuit() {
    if (IsActive() && IsReplay())
        GameManager::set_Game(nullptr);
}

// ---- Small steps ---------------------------------------------------------

// A game without the player's side cannot have been redeemed by the player.
bool ChallengeHistoryScreen::IsReplay() const {
    return currentGame && currentGame->PlayerGameUser() != nullptr && currentGame->IsReplay();
}

// Switches the scroll view itself on or off; the tweens still move the list, as they set its
// position directly.
void ChallengeHistoryScreen::SetUserScrolling(bool enabled) {
    if (questionsCustomScrollAdapter && questionsCustomScrollAdapter->scrollRect)
        questionsCustomScrollAdapter->scrollRect->set_enabled(enabled);
}

void ChallengeHistoryScreen::KillScrollTween() {
    if (smoothScrollTween)
        smoothScrollTween->Kill();
    // Dropping the pointer lets this be called again with no tween, as happens when TryFinishGame
    // is followed by HideCompleted.
    smoothScrollTween.reset();
}

void ChallengeHistoryScreen::ShowView(const engine::Ref<toolkit::UIView>& view,
                                      bool instantAction) {
    if (view)
        view->Show(instantAction);
}

void ChallengeHistoryScreen::HideView(const engine::Ref<toolkit::UIView>& view,
                                      bool instantAction) {
    if (view)
        view->Hide(instantAction);
}
