/*
 * Replays a match's question outcomes as a fight, one turn for each outcome, and then leaves for
 * another screen. Showing the screen resets its state, starts the opening and launches the turns
 * routine, which sleeps until the VS animation and then the Fight intro have ended. After the last
 * turn an outro plays, and its end event decides how the fight is finished. The fight's own exits
 * meet in one leaving routine, guarded by a flag, which cleans up under the curtain before it runs
 * the exit's action. Fighters come from a shared pool, so the hide step repeats the clean-up when
 * that routine was bypassed.
 */
#include "match/FightScreen.h"

#include <algorithm>
#include <filesystem>

#include "core/AppManager.h"
#include "engine/Application.h"
#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/ScreenCapture.h"
#include "game/GameManager.h"
#include "match/ChallengeResultScreen.h"
#include "match/CharacterAssetManager.h"
#include "match/CharacterController.h"
#include "match/CharactersManager.h"
#include "match/FightAnswerUIItem.h"
#include "match/FightUserUIItem.h"
#include "match/HistoryScreen.h"
#include "match/PrefightUserUIItem.h"
#include "match/QuestionController.h"
#include "social/ShareCapture.h"
#include "toolkit/Canvas.h"
#include "toolkit/RawImage.h"
#include "toolkit/SoundManager.h"
#include "toolkit/Text.h"
#include "toolkit/Tweens.h"
#include "toolkit/UIProgressor.h"
#include "toolkit/UIView.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"
#include "ui/ProgressUIManager.h"

namespace {

using IntroType = EffectsManager::IntroType;
using AdDelegate = engine::Delegate<AdsManager::AdResult>;

// Also the length of the wait in LeavingRoutine before the music is stopped; if the two differed,
// the fade would be cut short or followed by silence.
constexpr float kMusicFadeSeconds = 1.0f;
// The opening: the cards and the content come in after this long, and the
// cards leave this long before the VS opening's designed end.
constexpr float kCardsInSeconds = 1.0f;
constexpr float kCardsOutBeforeEnd = 1.7f;
constexpr float kPrefightOutSeconds = 0.5f;
constexpr float kBeforeNextQuestion = 1.0f;
constexpr float kQuestionShown = 1.0f;
constexpr float kPlayerAnswerShown = 0.5f;
constexpr float kOpponentAnswerShown = 1.0f;
constexpr float kBeforeCorrectAnswer = 0.5f;
constexpr float kCorrectAnswerShown = 1.0f;
constexpr float kBeforeResults = 0.5f;
// How long the outro of a win, and of a loss or tie, is left on screen.
constexpr float kAfterWinOutro = 3.0f;
constexpr float kAfterOtherOutro = 1.0f;
constexpr float kLeavingStep = 1.0f;
constexpr const char* kShareName = "screenshot";

GlobalUIManager* Screens() {
    return GlobalUIManager::Instance();
}

EffectsManager* Effects() {
    return EffectsManager::Instance();
}

const char* TrueFalse(bool value) {
    return value ? "true" : "false";
}

// Values outside the enumerators leave the switch as well and read "undefined".
std::string ResultName(BaseGameData::UserGameResult result) {
    switch (result) {
        case BaseGameData::UserGameResult::win:
            return "win";
        case BaseGameData::UserGameResult::loss:
            return "loss";
        case BaseGameData::UserGameResult::tie:
            return "tie";
        case BaseGameData::UserGameResult::undefined:
            break;
    }
    return "undefined";
}

void ShowView(const engine::Ref<toolkit::UIView>& view) {
    if (view)
        view->Show();
}

void HideView(const engine::Ref<toolkit::UIView>& view) {
    if (view)
        view->Hide();
}

void ShowHomeWithHistoryCleared() {
    if (GlobalUIManager* screens = Screens())
        screens->TryShowObject<HomeScreen>(true);
}

void ShowResultScreen() {
    if (GlobalUIManager* screens = Screens())
        screens->TryShowObject<ChallengeResultScreen>(false);
}

}  // namespace

void FightScreen::Start() {
    UIScreen::Start();
    // The simulated game is a tool of the editor, which this build never runs in.
    _simulateGameAndOutcomes = false;
    if (_characterRawImage)
        _characterRawImage->set_enabled(false);
}

// ---- Opening -------------------------------------------------------------

void FightScreen::ShowStarted() {
    UIScreen::ShowStarted();
    // Kept off until the first delayed call in StartOpening switches it on.
    if (_contentCanvas)
        _contentCanvas->set_enabled(false);
    AppManager::DisableSleep();
    // The same screen object serves later viewings, so the flags of the last one are cleared here.
    // A leftover _leaving would make TryFinishGame and StartLeaving return at once, and a leftover
    // _outroStarted would make the opening's Fight intro count as an outro.
    _isReadyToShowFight = false;
    _outroStarted = false;
    _leaving = false;
    _turnCounter = 0;
    _playerCorrectAnswers = 0;
    _opponentCorrectAnswers = 0;
    _finishing.Reset();
    PlaceCharacterImageOnTop();
    AppManager::EnableDisableBackgroundMusic(false);
    // Done before StartOpening, so that the handlers are in place when the VS animation reports
    // its end.
    Subscribe(true);

    _currentGame = GameManager::Game();
    _playerData = _currentGame ? _currentGame->PlayerUserData : nullptr;
    _opponentData = _currentGame ? _currentGame->OpponentUserData : nullptr;
    _outcomes =
        _currentGame ? _currentGame->Outcomes : std::vector<std::shared_ptr<QuestionOutcome>>{};
    // Must run before StartMusic, which plays the clip chosen here.
    ChooseBackgroundAndMusic();
    FillPlayers();
    // Replays are the games for which LeavingRoutine asks for an interstitial, so loading starts
    // now to have it ready by the end.
    if (IsReplay())
        AdsManager::PreloadInterstitialAd();
    StartMusic();
    StartOpening();
    if (_currentGame)
        DebugLog("Loaded game for fight: " + _currentGame->ToString());
    // Comes before LoadOutcomes, which writes each side's result into the controllers made here.
    CreateFighters();
    if (_turnProgressor)
        _turnProgressor->SetValueAt(0);
    LoadOutcomes();
}

// The fighters' picture covers everything, touches included, until the
// content comes in.
void FightScreen::PlaceCharacterImageOnTop() {
    if (!_characterRawImage)
        return;
    engine::GameObject* image = _characterRawImage->gameObject();
    // The home position is recorded while the image is still at home. Recording it again once the
    // image hangs under this screen would store the temporary place, and PutCharacterImageBack
    // would have nowhere to return it to.
    if (image->parent() != gameObject()) {
        _characterImageParent = engine::Ref<engine::GameObject>(image->parent());
        _characterImageIndex = static_cast<int>(image->siblingIndex());
    }
    image->SetParent(gameObject(), false);
    image->SetAsLastSibling();
    _characterRawImage->set_texture(
        CharactersManager::Texture ? CharactersManager::Texture->colorTexture() : nullptr);
    _characterRawImage->set_enabled(_characterRawImage->texture() != nullptr);
    // Cleared in VsAnimationCompleted, not when the image is put back.
    _characterRawImage->set_raycastTarget(true);
}

void FightScreen::PutCharacterImageBack() {
    if (!_characterRawImage || !_characterImageParent)
        return;
    engine::GameObject* image = _characterRawImage->gameObject();
    // The parent is set first because the sibling index counts among that parent's children.
    image->SetParent(_characterImageParent.get(), false);
    image->SetSiblingIndex(static_cast<std::size_t>(_characterImageIndex));
}

// One side's character gives the background and the music.
void FightScreen::ChooseBackgroundAndMusic() {
    if (!_currentGame)
        return;
    const bool owner = _currentGame->UserIsGameOwner();
    const bool playerSide = engine::Random::value() > 0.5f;
    // The owner is the challenger, so equal flags pick the challenger's character. For an owner,
    // playerSide true gives the player's own character and false the opponent's; for a non-owner,
    // playerSide true compares unequal and gives the challengee, who is again the player.
    const std::string& slug = (playerSide == owner) ? _currentGame->challenger_character
                                                    : _currentGame->challengee_character;
    if (_bgImage) {
        _bgImage->set_texture(CharacterAssetManager::GetTextureBySlug(slug));
        _bgImage->set_enabled(_bgImage->texture() != nullptr);
    }
    _bgAudioClip = CharacterAssetManager::GetBgAudioClipBySlug(slug);
}

void FightScreen::FillPlayers() {
    // The pairs hold pointers to the user members, so the loop copies no user data. A missing item
    // or a missing user skips that side alone.
    for (auto [item, user] : {std::pair{_playerUiItem.get(), &_playerData},
                              std::pair{_opponentUiItem.get(), &_opponentData}})
        if (item != nullptr && *user)
            item->SetData(*user);
    for (auto [card, user] : {std::pair{_playerPrefightUserUiItem.get(), &_playerData},
                              std::pair{_opponentPrefightUserUiItem.get(), &_opponentData}})
        if (card != nullptr && *user)
            card->SetData(*user);
}

void FightScreen::StartMusic() {
    // The old sound is stopped before its handle is overwritten, since nothing here could stop it
    // afterwards.
    StopMusic();
    _musicAudioSource = _bgAudioClip.Play();
    // Starts silent, so that FadeMusic, which begins at the current volume, rises from 0 to 1.
    if (_musicAudioSource)
        _musicAudioSource->set_volume(0);
    FadeMusic(1, nullptr);
}

// Three clocks run the opening: the VS animation's own end, the cards
// coming in, and the cards going out as the fighters step up. The two
// delays ignore the time scale.
void FightScreen::StartOpening() {
    if (EffectsManager* effects = Effects())
        effects->ShowVS();
    if (_currentGame) {
        const bool owner = _currentGame->UserIsGameOwner();
        const std::string& playerSlug =
            owner ? _currentGame->challenger_character : _currentGame->challengee_character;
        const std::string& opponentSlug =
            owner ? _currentGame->challengee_character : _currentGame->challenger_character;
        CharactersManager::ShowPrefight(
            CharacterAssetManager::GetCharacterAssetBySlug(playerSlug),
            CharacterAssetManager::GetCharacterAssetBySlug(opponentSlug), _VSAnimationDuration);
        // Records that a pair has to be handed back. EndOpening does it in the normal course,
        // CleanUp when the screen is left earlier, and whichever comes first clears the flag.
        _prefightStanding = true;
    }
    // Delayed calls can outlive the screen, so they capture a Ref and test it instead of using a
    // bare this.
    engine::Ref<FightScreen> self(this);
    // The handle is kept so that CleanUp can cancel a call that has not fired yet.
    _openingDelays.push_back(toolkit::Tweens::DelayedCall(
        kCardsInSeconds,
        [self] {
            if (!self)
                return;
            if (self->_playerPrefightUserUiItem)
                self->_playerPrefightUserUiItem->Show();
            if (self->_opponentPrefightUserUiItem)
                self->_opponentPrefightUserUiItem->Show();
            if (self->_contentCanvas)
                self->_contentCanvas->set_enabled(true);
            // The content has just been switched on, so the fighters' picture returns to its own
            // layer in the same step.
            self->PutCharacterImageBack();
        },
        true));
    // A VS duration of 4 s sends the cards out at 4 - 1.7 = 2.3 s. A duration below 1.7 s would
    // give a negative delay and is raised to 0.
    _openingDelays.push_back(toolkit::Tweens::DelayedCall(
        std::max(0.0f, _VSAnimationDuration - kCardsOutBeforeEnd),
        [self] {
            if (self)
                self->EndOpening();
        },
        true));
}

// Swaps the pre-fight pair for the fighters proper. CreateFighters leaves those inactive, so the
// two pairs do not stand on the stage together before this point.
void FightScreen::EndOpening() {
    if (_playerPrefightUserUiItem)
        _playerPrefightUserUiItem->Hide();
    if (_opponentPrefightUserUiItem)
        _opponentPrefightUserUiItem->Hide();
    if (_prefightStanding)
        CharactersManager::HidePrefight(kPrefightOutSeconds);
    _prefightStanding = false;
    for (const auto& fighter : {_playerCharacterController, _opponentCharacterController})
        if (fighter)
            fighter->gameObject()->SetActive(true);
}

void FightScreen::CreateFighters() {
    if (!_currentGame)
        return;
    const bool owner = _currentGame->UserIsGameOwner();
    const std::string& playerSlug =
        owner ? _currentGame->challenger_character : _currentGame->challengee_character;
    const std::string& opponentSlug =
        owner ? _currentGame->challengee_character : _currentGame->challenger_character;
    // Describes one side, so that a single loop can build both; held points at the member that
    // receives the controller.
    struct Fighter {
        engine::Ref<CharacterController>* held;
        const std::string* slug;
        CharactersManager::PositionType anchor;
        const char* name;
    };
    for (const Fighter& fighter :
         {Fighter{&_playerCharacterController, &playerSlug,
                  CharactersManager::PositionType::FightPlayer, "Player"},
          Fighter{&_opponentCharacterController, &opponentSlug,
                  CharactersManager::PositionType::FightOpponent, "Opponent"}}) {
        CharacterAsset asset = CharacterAssetManager::GetCharacterAssetBySlug(*fighter.slug);
        CharacterController* view =
            CharactersManager::GetCharacterController(asset, fighter.anchor);
        // The side stays without a fighter and the turns still run, because
        // FightExchange::Exchange returns at once when either fighter is missing.
        if (view == nullptr)
            continue;
        // The name appears in the debug line that Exchange writes for each blow.
        view->gameObject()->set_name(fighter.name);
        view->Init(asset);
        view->PlayFightIdle();
        // Hidden until EndOpening activates it, when the pre-fight pair steps off.
        view->gameObject()->SetActive(false);
        *fighter.held = engine::Ref<CharacterController>(view);
    }
}

void FightScreen::LoadOutcomes() {
    // Turn dereferences each outcome without a test, so one null entry is enough to reject the
    // whole game.
    const bool complete =
        _currentGame && !_outcomes.empty() &&
        std::none_of(_outcomes.begin(), _outcomes.end(),
                     [](const std::shared_ptr<QuestionOutcome>& outcome) { return !outcome; });
    if (!complete) {
        const std::string reason = !_currentGame       ? "there is no current game"
                                   : _outcomes.empty() ? "the game carries no outcomes"
                                                       : "an outcome is missing";
        engine::Debug::LogWarning(
            engine::CompositeFormat("Error on loading outcomes. Target: {0} Msg: {1}",
                                    {std::string("LoadOutcomes"), reason}));
        if (GlobalUIManager* screens = Screens())
            screens->ShowInternalErrorNotification(&ShowHomeWithHistoryCleared);
        // Returning here means that no turns routine is started; the opening may still play behind
        // the error popup, whose callback leads home.
        return;
    }
    // Bounds the loop in TurnsRoutine. It equals the size of _outcomes, which keeps the at()
    // lookup in Turn within range.
    _totalTurns = static_cast<int>(_outcomes.size());
    for (const auto& header : {_playerUiItem, _opponentUiItem})
        if (header)
            header->SetParams(_totalTurns);
    // The indicator's range follows the game, so that the last turn fills it.
    if (_turnProgressor)
        _turnProgressor->SetMax(static_cast<float>(_totalTurns));
    // The results below are still set in time: the routine first waits for the Fight intro, and a
    // turn waits again before its first blow.
    StartRoutine(TurnsRoutine());
    if (_playerCharacterController)
        _playerCharacterController->_result = PlayerResult();
    if (_opponentCharacterController)
        _opponentCharacterController->_result = OpponentResult();
}

// Removing before adding keeps one registration for each handler, even when the screen is shown
// twice without a hide between. This relies on two delegates bound to the same object and method
// comparing equal.
void FightScreen::Subscribe(bool subscribe) {
    const auto vs = engine::Delegate<>::Bind(this, &FightScreen::VsAnimationCompleted);
    const auto intro =
        engine::Delegate<IntroType>::Bind(this, &FightScreen::IntroAnimationCompleted);
    EffectsManager::OnVSAnimationComplete -= vs;
    EffectsManager::OnIntroAnimationComplete -= intro;
    if (!subscribe)
        return;
    EffectsManager::OnVSAnimationComplete += vs;
    EffectsManager::OnIntroAnimationComplete += intro;
}

// Second link of the opening: the VS animation has ended, so the headers come in, touches pass
// through the fighters' picture again, and the Fight intro starts. The end of that intro releases
// TurnsRoutine.
void FightScreen::VsAnimationCompleted() {
    ShowView(_playerItemUiView);
    ShowView(_opponentItemUiView);
    ShowView(_turnProgressorUiView);
    if (_characterRawImage)
        _characterRawImage->set_raycastTarget(false);
    if (EffectsManager* effects = Effects())
        effects->PlayIntro(IntroType::Fight);
}

// One event reports both the opening's intro and the closing outro, and _outroStarted tells them
// apart. Before the outro, a Fight intro opens the fight and other types are ignored.
void FightScreen::IntroAnimationCompleted(IntroType type) {
    if (!_outroStarted) {
        if (type == IntroType::Fight)
            _isReadyToShowFight = true;
        return;
    }
    // A result that is none of the three played the Fight intro as its
    // outro: the fight has nothing to finish, so it is left as a replay is.
    if (type == IntroType::Fight) {
        LeaveAsReplay();
        return;
    }
    // With a recorded challenger result the outro stays for a moment, 3 s after a win and 1 s
    // after a loss or tie, and TryFinishGame takes over. Without one nothing is sent: the game is
    // dropped and the previous screen returns.
    if (_currentGame && _currentGame->challenger_result != Result::undefined) {
        FinishLater(type == IntroType::Win ? kAfterWinOutro : kAfterOtherOutro);
        return;
    }
    StartLeaving([] {
        GameManager::set_Game(nullptr);
        if (GlobalUIManager* screens = Screens())
            screens->ShowPreviousScreen();
    });
}

// ---- Turns ---------------------------------------------------------------

engine::Routine FightScreen::TurnsRoutine() {
    if (_simulateGameAndOutcomes)
        AppManager::PauseUnpauseBackgroundMusic(true);
    auto ready = [this] { return _isReadyToShowFight; };
    co_await engine::WaitUntil(ready);
    SetButtonsActive(true);
    // Turn advances _turnCounter itself, so the loop must not do so as well.
    while (_turnCounter < _totalTurns) {
        if (_manualSwitch) {
            // Manual switching holds the fight between turns. Giving up the frame is essential,
            // because a bare continue would spin without ever letting the flag change.
            co_await engine::NextFrame();
            continue;
        }
        co_await Turn();
    }
    SetButtonsActive(false);
    HideTurnViews();
    co_await engine::WaitForSeconds(kBeforeResults);
    // Awaited in the same routine, so the outro cannot start while a turn is still running.
    co_await ShowResults();
}

// Plays one outcome: the question, the player's answer, half a second later the opponent's, and
// then what follows from them. Two wrong answers reveal the correct one, one right answer earns a
// blow, and two right answers earn a blow each. Headers change after the blows, so the count does
// not give the turn away.
engine::Routine FightScreen::Turn() {
    // Counts from one: with five turns the first sets 1 and the last, index 4, sets 5, the maximum
    // given in LoadOutcomes.
    if (_turnProgressor)
        _turnProgressor->SetValueAt(static_cast<float>(_turnCounter + 1));
    // The first turn has no earlier views to clear, so it starts without this pause.
    if (_turnCounter > 0) {
        HideTurnViews();
        co_await engine::WaitForSeconds(kBeforeNextQuestion);
    }
    const std::size_t index = static_cast<std::size_t>(_turnCounter);
    // A shared copy keeps the outcome alive across the waits below, whatever happens to the list
    // meanwhile.
    const std::shared_ptr<QuestionOutcome> outcome = _outcomes.at(index);
    // From here on _turnCounter is one ahead of the turn being played, so anything about this turn
    // must use index.
    ++_turnCounter;
    const bool isLastTurn = IsLastOutcome(index);
    if (_questionController) {
        _questionController->SetQuestion(outcome->question);
        _questionController->Show(false);
    }
    co_await engine::WaitForSeconds(kQuestionShown);

    const bool owner = _currentGame->UserIsGameOwner();
    const QuestionOutcome::Answer player = outcome->PlayerAnswer(owner);
    const QuestionOutcome::Answer opponent = outcome->OpponentAnswer(owner);
    if (_playerFightAnswer)
        _playerFightAnswer->Show(player.guess, static_cast<float>(player.timeTaken),
                                 player.correct);
    co_await engine::WaitForSeconds(kPlayerAnswerShown);
    if (_opponentFightAnswer)
        _opponentFightAnswer->Show(opponent.guess, static_cast<float>(opponent.timeTaken),
                                   opponent.correct);
    co_await engine::WaitForSeconds(kOpponentAnswerShown);

    // No blow is struck here, even on the last turn. Returning before UpdateHeaders loses nothing,
    // since both counts would grow by 0.
    if (!player.correct && !opponent.correct) {
        if (_questionController)
            _questionController->Hide(false);
        co_await engine::WaitForSeconds(kBeforeCorrectAnswer);
        if (_correctAnswerText)
            _correctAnswerText->set_text(outcome->correct_answer);
        // Stays up after this turn returns; the next turn, or the end of TurnsRoutine, hides it
        // through HideTurnViews.
        ShowView(_correctAnswerUiView);
        co_await engine::WaitForSeconds(kCorrectAnswerShown);
        co_return;
    }
    if (player.correct && opponent.correct) {
        co_await DoubleExchange(isLastTurn);
        co_await engine::WaitForSeconds(LongTurnDuration);
    } else {
        // Exactly one side is right in this branch, so testing the player's answer is enough to
        // name both roles.
        engine::Ref<CharacterController> attacker =
            player.correct ? _playerCharacterController : _opponentCharacterController;
        engine::Ref<CharacterController> defender =
            player.correct ? _opponentCharacterController : _playerCharacterController;
        co_await Exchange(attacker, defender, isLastTurn, false);
        co_await engine::WaitForSeconds(ShortTurnDuration);
    }
    UpdateHeaders(*outcome);
}

engine::Routine FightScreen::Exchange(engine::Ref<CharacterController> attacker,
                                      engine::Ref<CharacterController> defender, bool isLastTurn,
                                      bool force) {
    DebugLog(engine::CompositeFormat(
        "Attack, attacker: {0}, defender: {1}, is last turn: {2}, forced? {3}",
        {attacker ? attacker->gameObject()->name() : std::string("none"),
         defender ? defender->gameObject()->name() : std::string("none"),
         std::string(TrueFalse(isLastTurn)), std::string(TrueFalse(force))}));
    FightExchange::Blow blow;
    // A tie leaves both fighters standing, so its last turn uses an ordinary blow. The
    // challenger's result is read whichever side the player is on, so a tie has to be recorded
    // there. An undefined result still gives a final blow.
    blow.finalBlow = isLastTurn && _currentGame && _currentGame->challenger_result != Result::tie;
    blow.isLastTurn = isLastTurn;
    blow.force = force;
    co_await FightExchange::Exchange(attacker, defender, blow, _durationMultiplier);
}

// Both players were right: each lands one blow, and on the last turn the
// winner lands the second, final one.
engine::Routine FightScreen::DoubleExchange(bool isLastTurn) {
    DebugLog("BothAttack");
    // If the player won and this is the last turn, the opponent opens with an ordinary blow and
    // the player answers with the final one.
    const bool opponentFirst =
        FightExchange::OpponentHitsFirst(isLastTurn, PlayerResult(), OpponentResult());
    engine::Ref<CharacterController> first =
        opponentFirst ? _opponentCharacterController : _playerCharacterController;
    engine::Ref<CharacterController> second =
        opponentFirst ? _playerCharacterController : _opponentCharacterController;
    // Passed as not the last turn even when it is, because a second blow follows: this one must
    // not be final, and the fighters still need their idle behind it.
    co_await Exchange(first, second, false, false);
    // Forced, so that it replaces what the fighters are playing from the first exchange instead of
    // queueing behind it.
    co_await Exchange(second, first, isLastTurn, true);
}

// The headers read "Correct : n of m": they count the questions each side got
// right so far. The outcome's score after the guess is the server's points,
// which only equal that count where a right answer scores one point.
void FightScreen::UpdateHeaders(const QuestionOutcome& outcome) {
    const bool owner = _currentGame->UserIsGameOwner();
    _playerCorrectAnswers += outcome.PlayerAnswer(owner).correct ? 1 : 0;
    _opponentCorrectAnswers += outcome.OpponentAnswer(owner).correct ? 1 : 0;
    if (_playerUiItem)
        _playerUiItem->SetProgress(_playerCorrectAnswers);
    if (_opponentUiItem)
        _opponentUiItem->SetProgress(_opponentCorrectAnswers);
}

void FightScreen::HideTurnViews() {
    if (_questionController)
        _questionController->Hide(false);
    if (_playerFightAnswer)
        _playerFightAnswer->Hide();
    if (_opponentFightAnswer)
        _opponentFightAnswer->Hide();
    HideView(_correctAnswerUiView);
}

bool FightScreen::IsLastOutcome(std::size_t index) const {
    // Adding to the index avoids subtracting from an unsigned size: with five outcomes index 4
    // matches, and with an empty list size() - 1 would wrap to a huge number.
    return index + 1 == _outcomes.size();
}

// ---- Results -------------------------------------------------------------

engine::Routine FightScreen::ShowResults() {
    const Result player = PlayerResult();
    DebugLog(engine::CompositeFormat("Play final. Player result: {0}, Opponent result: {1}",
                                     {ResultName(player), ResultName(OpponentResult())}));
    // Remains Fight for an undefined result, which IntroAnimationCompleted recognises after the
    // outro and answers by leaving as a replay does.
    IntroType outro = IntroType::Fight;
    switch (player) {
        case Result::win:
            StopMusic();
            // The cue takes the music's place in _musicAudioSource, so the fade and stop in
            // LeavingRoutine act on it too.
            _musicAudioSource = _winAudio.Play();
            outro = IntroType::Win;
            break;
        case Result::loss:
            StopMusic();
            _musicAudioSource = _lossAudio.Play();
            outro = IntroType::Loss;
            break;
        case Result::tie: {
            engine::Ref<FightScreen> self(this);
            // A tie has no cue of its own: the background music fades out and is stopped when the
            // fade completes.
            FadeMusic(0, [self] {
                if (self)
                    self->StopMusic();
            });
            outro = IntroType::Tie;
            break;
        }
        case Result::undefined:
            break;
    }
    // Must be set before PlayIntro, because the outro's end event would otherwise be taken for the
    // opening's.
    _outroStarted = true;
    if (EffectsManager* effects = Effects())
        effects->PlayIntro(outro);
    // The body awaits nothing, so this statement is what makes the function a coroutine.
    co_return;
}

// ---- Finishing -----------------------------------------------------------

void FightScreen::FinishLater(float seconds) {
    // Replaces a pending finish, so that a single delayed call is outstanding at a time.
    if (_finishDelay)
        _finishDelay->Kill();
    engine::Ref<FightScreen> self(this);
    _finishDelay = toolkit::Tweens::DelayedCall(
        seconds,
        [self] {
            if (self)
                self->TryFinishGame();
        },
        true);
}

// Common end of the fight, reached from the delay after the outro, from Close and from one of the
// callbacks below. It stops the turns first and then either leaves directly or hands the game to
// _finishing, whose callbacks do the leaving.
void FightScreen::TryFinishGame() {
    // Must precede StopAllRoutines: once leaving has begun, that call would kill LeavingRoutine
    // halfway and the exit action would not run.
    if (_leaving)
        return;
    if (_finishDelay)
        _finishDelay->Kill();
    _finishDelay.reset();
    // Share may have left the app paused.
    AppManager::Unpause();
    // Ends a fight that is still in its turns. LeavingRoutine is started after this point and is
    // therefore not affected.
    StopAllRoutines();
    // Whatever ends the fight ends it for the close and share buttons too.
    SetButtonsActive(false);
    if (_simulateGameAndOutcomes) {
        StartLeaving([] {
            GameManager::set_Game(nullptr);
            ShowResultScreen();
        });
        return;
    }
    // A replay has nothing to send, so it skips _finishing altogether.
    if (IsReplay()) {
        LeaveAsReplay();
        return;
    }
    engine::Ref<FightScreen> self(this);
    // The callbacks lead, in order, to the result screen, back into this method, and home. Going
    // round again works because _leaving stays false until one of the exits is taken.
    const bool sent = _finishing.TrySend({[self] {
                                              if (self)
                                                  self->StartLeaving(&ShowResultScreen);
                                          },
                                          [self] {
                                              if (self)
                                                  self->TryFinishGame();
                                          },
                                          [self] {
                                              if (self)
                                                  self->StartLeaving(&ShowHomeWithHistoryCleared);
                                          }});
    if (!sent)
        DebugLog("The fight is already being finished");
}

// Back where the replay came from; a history with the opponent behind this
// screen gets its opponent back once the game is cleared.
void FightScreen::LeaveAsReplay() {
    toolkit::SoundManager::StopAll();
    engine::Ref<FightScreen> self(this);
    StartLeaving([self] {
        // Read before the game is cleared, because clearing it is what loses the opponent.
        std::shared_ptr<BaseUserData> opponent = GameManager::Opponent();
        GameManager::set_Game(nullptr);
        // If the screen is already gone, its list of previous screens cannot be searched and the
        // opponent is not restored.
        const bool fromHistory =
            self && std::any_of(self->previousScreens.begin(), self->previousScreens.end(),
                                [](const engine::Ref<UIScreen>& screen) {
                                    return screen && dynamic_cast<HistoryScreen*>(screen.get());
                                });
        if (fromHistory)
            GameManager::set_Opponent(opponent);
        if (GlobalUIManager* screens = Screens())
            screens->ShowPreviousScreen();
    });
}

// A replay closes at once. For other games the player is asked first, and agreeing goes through
// TryFinishGame, so a skipped fight is finished in the same way as a watched one.
void FightScreen::Close() {
    if (IsReplay()) {
        TryFinishGame();
        return;
    }
    engine::Ref<FightScreen> self(this);
    ReplayFinishing::AskToSkip(GetAnalyticsName(), [self] {
        if (self)
            self->TryFinishGame();
    });
}

// ---- Leaving -------------------------------------------------------------

void FightScreen::StartLeaving(std::function<void()> action) {
    // The first exit wins and the action of a later one is dropped. The flag stays set until the
    // next ShowStarted.
    if (_leaving)
        return;
    _leaving = true;
    StartRoutine(LeavingRoutine(std::move(action)));
}

// Takes about three seconds in waits: one for the music to fade with input blocked, one for the
// curtain to cover the screen, and one more after the clean-up before the action changes screens.
// Cleaning up earlier would let the stage empty in plain view.
engine::Routine FightScreen::LeavingRoutine(std::function<void()> action) {
    ProgressUIManager::BlockInput(true);
    FadeMusic(0, nullptr);
    co_await engine::WaitForSeconds(kMusicFadeSeconds);
    StopMusic();
    ProgressUIManager::UnblockInput();
    // Relies on _currentGame still being held; HideCompleted releases it later, whatever the
    // exit's action does to GameManager.
    if (IsReplay())
        ShowEndOfReplayAd();
    // The fighters remain on the stage until CleanUp, a second after the curtain starts, so they
    // are muted first.
    for (const auto& fighter : {_playerCharacterController, _opponentCharacterController})
        if (fighter)
            fighter->_muted = true;
    if (GlobalUIManager* screens = Screens())
        screens->ShowTransitionScreen();
    // Ends the outro without its completion event, so IntroAnimationCompleted is not called for
    // it.
    if (EffectsManager* effects = Effects())
        effects->HideIntro();
    co_await engine::WaitForSeconds(kLeavingStep);
    CleanUp();
    co_await engine::WaitForSeconds(kLeavingStep);
    if (action)
        action();
}

void FightScreen::ShowEndOfReplayAd() {
    // Nothing was started, so there is no listener to add and no progress display to take down.
    if (!AdsManager::ShowInterstitialAd(kEndOfReplayPlacement))
        return;
    DebugLog("Current game is replay - showing interstitial ad");
    const auto listener = AdDelegate::Bind(this, &FightScreen::OnAdShowComplete);
    // Removed first so that repeated calls leave one registration.
    AdsManager::OnInterstitialAdStateChange -= listener;
    AdsManager::OnInterstitialAdStateChange += listener;
    if (!AdsManager::IsInterstitialAdReady())
        ProgressUIManager::Instance()->ShowInfinite("Loading ad...");
}

// Serves one report: it unregisters itself, then takes the progress display down whatever the
// result was, even if the ad was ready and none had been put up.
void FightScreen::OnAdShowComplete(AdsManager::AdResult) {
    AdsManager::OnInterstitialAdStateChange -=
        AdDelegate::Bind(this, &FightScreen::OnAdShowComplete);
    ProgressUIManager::Instance()->Hide();
}

// Returns the stage and the widgets to their state before a viewing. It also empties the fighters,
// the opening delays and the pre-fight flag, the very things HideCompleted tests, so the normal
// exit is not cleaned up twice.
void FightScreen::CleanUp() {
    // Cancelled first: a late call could bring the cards back or switch the content on after
    // everything below has been cleared.
    for (const toolkit::TweenPtr& delay : _openingDelays)
        if (delay)
            delay->Kill();
    _openingDelays.clear();
    // Left before the pre-fight pair stepped off: it goes back to the pool now.
    if (_prefightStanding)
        CharactersManager::HidePrefight(0);
    _prefightStanding = false;
    _turnCounter = 0;
    _playerCorrectAnswers = 0;
    _opponentCorrectAnswers = 0;
    for (const auto& header : {_playerUiItem, _opponentUiItem})
        if (header)
            header->SetProgress(0);
    StopMusic();
    if (_bgImage) {
        _bgImage->set_texture(nullptr);
        _bgImage->set_enabled(false);
    }
    if (_questionController)
        _questionController->Dispose();
    // Loops over pointers to the members, because the Refs themselves have to be emptied. A
    // returned controller belongs to the pool and must not be reached through this screen again.
    for (engine::Ref<CharacterController>* fighter :
         {&_playerCharacterController, &_opponentCharacterController}) {
        if (*fighter)
            CharactersManager::ReturnController(fighter->get());
        *fighter = engine::Ref<CharacterController>();
    }
    if (_characterRawImage) {
        _characterRawImage->set_texture(nullptr);
        _characterRawImage->set_enabled(false);
        _characterRawImage->set_raycastTarget(false);
    }
    for (const auto& header : {_playerUiItem, _opponentUiItem})
        if (header)
            header->Dispose();
    for (const auto& card : {_playerPrefightUserUiItem, _opponentPrefightUserUiItem})
        if (card)
            card->Dispose();
    HideTurnViews();
    // The next viewing brings the headers and the turn indicator in when its
    // VS opening ends, as the first did; the curtain covers this.
    for (const auto& view : {_playerItemUiView, _opponentItemUiView, _turnProgressorUiView})
        if (view)
            view->Hide(true);
}

// ---- Sharing -------------------------------------------------------------

void FightScreen::Share() {
    AppManager::Pause();
    AppManager::PauseUnpauseBackgroundMusic(true);
    ShowView(_resumeUiView);
    StartRoutine(CaptureAndShare());
}

// The picture is handed over as a file, which is not kept afterwards.
engine::Routine FightScreen::CaptureAndShare() {
    // The screen can be read once the frame has been fully drawn.
    co_await engine::WaitForEndOfFrame();
    engine::TexturePtr picture = engine::ScreenCapture::CaptureScreenshotAsTexture();
    if (!picture)
        co_return;
    ShareCapture::ShareTexture(*picture, kShareName);
    std::error_code ignored;
    // The error_code overload does not throw, so a file that is missing or cannot be deleted does
    // not disturb the fight. The name has to match the one given to ShareTexture.
    std::filesystem::remove(std::filesystem::path(engine::Application::persistentDataPath()) /
                                (std::string(kShareName) + ".png"),
                            ignored);
}

void FightScreen::ResumeAfterShare() {
    AppManager::Unpause();
    AppManager::PauseUnpauseBackgroundMusic(false);
    HideView(_resumeUiView);
}

// ---- Hiding --------------------------------------------------------------

void FightScreen::HideStarted() {
    UIScreen::HideStarted();
    // The events are static and outlive the screen, so they must not keep calling into it.
    Subscribe(false);
    // Covers an ad that has not reported back, in which case OnAdShowComplete has not removed
    // itself.
    AdsManager::OnInterstitialAdStateChange -=
        AdDelegate::Bind(this, &FightScreen::OnAdShowComplete);
}

void FightScreen::HideCompleted() {
    UIScreen::HideCompleted();
    AppManager::EnableDisableBackgroundMusic(true);
    // Has to come before the game and outcomes are released below, because Turn and UpdateHeaders
    // use _currentGame without testing it.
    StopAllRoutines();
    if (_finishDelay)
        _finishDelay->Kill();
    _finishDelay.reset();
    // Left by another way than the fight's own (an error popup leading home,
    // a sign-out): the fighters must not stay on the shared stage.
    if (_playerCharacterController || _opponentCharacterController || _prefightStanding ||
        !_openingDelays.empty())
        CleanUp();
    _currentGame.reset();
    _playerData.reset();
    _opponentData.reset();
    _outcomes.clear();
    // Balances the DisableSleep call in ShowStarted.
    AppManager::EnableSleep();
}

void FightScreen::OnApplicationQuit() {
    // Drops the game only when a replay is on screen; a fight that is not a replay keeps its game
    // set.
    if (IsActive() && IsReplay())
        GameManager::set_Game(nullptr);
}

// ---- Small steps ---------------------------------------------------------

void FightScreen::SetButtonsActive(bool active) {
    for (const auto& button : {_closeButton, _snapshotButton})
        if (button)
            button->SetActive(active);
}

void FightScreen::FadeMusic(float to, std::function<void()> then) {
    // Two fades at once would both write the volume, so the older one gives way.
    if (_musicFadeTween)
        _musicFadeTween->Kill();
    _musicFadeTween.reset();
    if (!_musicAudioSource) {
        // With no music there is nothing to wait for, so the follow-up runs at once and the
        // caller's sequence still goes on.
        if (then)
            then();
        return;
    }
    // The tween holds the sound it began with, so replacing _musicAudioSource does not redirect a
    // running fade to the new sound.
    toolkit::SoundControllerPtr music = _musicAudioSource;
    // Starts from the present volume: a fade-in interrupted at 0.4 falls from 0.4 to 0, still over
    // the full second.
    _musicFadeTween = toolkit::Tweens::Float(
        music->volume(), to, kMusicFadeSeconds,
        [music](float volume) { music->set_volume(volume); }, this);
    if (then)
        _musicFadeTween->OnComplete(std::move(then));
}

void FightScreen::StopMusic() {
    // The fade goes first, since it holds the sound and would go on setting its volume after the
    // stop.
    if (_musicFadeTween)
        _musicFadeTween->Kill();
    _musicFadeTween.reset();
    if (_musicAudioSource)
        _musicAudioSource->Stop();
    _musicAudioSource.reset();
}

// A game without the player's side cannot have been redeemed by the player.
bool FightScreen::IsReplay() const {
    return _currentGame && _currentGame->PlayerGameUser() != nullptr && _currentGame->IsReplay();
}

// The owner is the challenger. With a challenger win and a challengee loss, an owner reads win
// here and loss from OpponentResult, and a non-owner reads the reverse.
FightScreen::Result FightScreen::PlayerResult() const {
    if (!_currentGame)
        return Result::undefined;
    return _currentGame->UserIsGameOwner() ? _currentGame->challenger_result
                                           : _currentGame->challengee_result;
}

FightScreen::Result FightScreen::OpponentResult() const {
    if (!_currentGame)
        return Result::undefined;
    return _currentGame->UserIsGameOwner() ? _currentGame->challengee_result
                                           : _currentGame->challenger_result;
}

// Null until CreateFighters has filled this side, and again after CleanUp, so callers have to test
// it.
CharacterController* FightScreen::PlayerFighter() const {
    return _playerCharacterController.get();
}

CharacterController* FightScreen::OpponentFighter() const {
    return _opponentCharacterController.get();
}
