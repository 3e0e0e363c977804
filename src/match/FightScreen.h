#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "data/BaseUserData.h"
#include "data/GameData.h"
#include "data/QuestionOutcome.h"
#include "economy/AdsManager.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "match/EffectsManager.h"
#include "match/FightExchange.h"
#include "match/ReplayFinishing.h"
#include "toolkit/SoundController.h"
#include "toolkit/SoundCue.h"
#include "toolkit/Tween.h"
#include "ui/UIScreen.h"

namespace engine {
class GameObject;
}  // namespace engine
namespace toolkit {
class Canvas;
class RawImage;
class Text;
class UIProgressor;
class UIView;
}  // namespace toolkit
class CharacterController;
class FightAnswerUIItem;
class FightUserUIItem;
class PrefightUserUIItem;
class QuestionController;

// The animated fight replay of a decided game. After the VS opening with the
// pre-fight cards and the "Fight" announcement, each question is shown with
// both answers and turned into an exchange of blows between the two players'
// fighters; the last question ends in a final blow and an outro by result. A
// first viewing then sends the finish-fight request and opens the result
// screen; a replay goes back where it came from.
class FightScreen : public UIScreen {
public:
    static constexpr float LongTurnDuration = 3;
    static constexpr float ShortTurnDuration = 1;
    static constexpr const char* kEndOfReplayPlacement = "EndOfReplay";

    // Scene values.
    engine::Ref<toolkit::Canvas> _contentCanvas;
    toolkit::SoundCue _winAudio;
    toolkit::SoundCue _lossAudio;
    float _durationMultiplier = 0.3f;
    // Developer switches: a simulated game only runs in the editor, and the
    // manual switch holds the turns.
    bool _simulateGameAndOutcomes = false;
    bool _manualSwitch = false;
    engine::Ref<QuestionController> _questionController;
    engine::Ref<FightAnswerUIItem> _playerFightAnswer;
    engine::Ref<FightAnswerUIItem> _opponentFightAnswer;
    engine::Ref<toolkit::UIProgressor> _turnProgressor;
    engine::Ref<FightUserUIItem> _playerUiItem;
    engine::Ref<FightUserUIItem> _opponentUiItem;
    engine::Ref<PrefightUserUIItem> _playerPrefightUserUiItem;
    engine::Ref<PrefightUserUIItem> _opponentPrefightUserUiItem;
    engine::Ref<toolkit::RawImage> _characterRawImage;
    engine::Ref<engine::GameObject> _closeButton;
    engine::Ref<engine::GameObject> _snapshotButton;
    engine::Ref<toolkit::RawImage> _bgImage;
    engine::Ref<toolkit::UIView> _correctAnswerUiView;
    engine::Ref<toolkit::UIView> _playerItemUiView;
    engine::Ref<toolkit::UIView> _opponentItemUiView;
    engine::Ref<toolkit::UIView> _turnProgressorUiView;
    engine::Ref<toolkit::UIView> _resumeUiView;
    engine::Ref<toolkit::Text> _correctAnswerText;
    float _VSAnimationDuration = 4.6f;

    // The buttons.
    void Close();
    void Share();
    void ResumeAfterShare();

    // For inspection.
    int TurnCounter() const { return _turnCounter; }
    int TotalTurns() const { return _totalTurns; }
    bool IsReadyToShowFight() const { return _isReadyToShowFight; }
    CharacterController* PlayerFighter() const;
    CharacterController* OpponentFighter() const;
    const toolkit::SoundControllerPtr& Music() const { return _musicAudioSource; }

protected:
    void Start() override;
    void ShowStarted() override;
    void HideStarted() override;
    void HideCompleted() override;
    void OnApplicationQuit() override;

private:
    using Result = BaseGameData::UserGameResult;

    void PlaceCharacterImageOnTop();
    void PutCharacterImageBack();
    void ChooseBackgroundAndMusic();
    void FillPlayers();
    void StartMusic();
    void StartOpening();
    void EndOpening();
    void CreateFighters();
    void LoadOutcomes();
    void VsAnimationCompleted();
    void IntroAnimationCompleted(EffectsManager::IntroType type);
    engine::Routine TurnsRoutine();
    engine::Routine Turn();
    engine::Routine Exchange(engine::Ref<CharacterController> attacker,
                             engine::Ref<CharacterController> defender, bool isLastTurn,
                             bool force);
    engine::Routine DoubleExchange(bool isLastTurn);
    engine::Routine ShowResults();
    void UpdateHeaders(const QuestionOutcome& outcome);
    void HideTurnViews();
    void FinishLater(float seconds);
    void TryFinishGame();
    void LeaveAsReplay();
    void StartLeaving(std::function<void()> action);
    engine::Routine LeavingRoutine(std::function<void()> action);
    void ShowEndOfReplayAd();
    void OnAdShowComplete(AdsManager::AdResult result);
    void CleanUp();
    void SetButtonsActive(bool active);
    void FadeMusic(float to, std::function<void()> then);
    void StopMusic();
    engine::Routine CaptureAndShare();
    bool IsReplay() const;
    Result PlayerResult() const;
    Result OpponentResult() const;
    bool IsLastOutcome(std::size_t index) const;
    void Subscribe(bool subscribe);

    toolkit::SoundCue _bgAudioClip;
    toolkit::SoundControllerPtr _musicAudioSource;
    engine::Ref<CharacterController> _playerCharacterController;
    engine::Ref<CharacterController> _opponentCharacterController;
    std::vector<std::shared_ptr<QuestionOutcome>> _outcomes;
    std::shared_ptr<GameData> _currentGame;
    int _turnCounter = 0;
    // Right answers shown so far, per side.
    int _playerCorrectAnswers = 0;
    int _opponentCorrectAnswers = 0;
    bool _isReadyToShowFight = false;
    int _totalTurns = 7;
    std::shared_ptr<BaseUserData> _playerData;
    std::shared_ptr<BaseUserData> _opponentData;

    // Where the character image stands among its siblings in the content.
    engine::Ref<engine::GameObject> _characterImageParent;
    int _characterImageIndex = 0;
    // The outro has started: the next intro to end closes the fight.
    bool _outroStarted = false;
    // Leaving has begun; nothing may start it again.
    bool _leaving = false;
    // The pre-fight pair is on the stage until the opening ends.
    bool _prefightStanding = false;
    std::vector<toolkit::TweenPtr> _openingDelays;
    // The wait between the end of the outro and the finishing.
    toolkit::TweenPtr _finishDelay;
    toolkit::TweenPtr _musicFadeTween;
    ReplayFinishing _finishing;
};
