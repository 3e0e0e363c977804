#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "data/BaseChallengeHistoryData.h"
#include "data/BaseUserData.h"
#include "data/ChallengeHistoryReportData.h"
#include "data/GameData.h"
#include "data/QuestionOutcome.h"
#include "economy/AdsManager.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "match/ReplayFinishing.h"
#include "toolkit/SoundController.h"
#include "toolkit/SoundCue.h"
#include "toolkit/Tween.h"
#include "ui/UIScreen.h"

namespace toolkit {
class UIView;
}  // namespace toolkit
class ChallengeHistoryCustomScrollAdapter;
class CharacterController;
class UserUIItem;

// The classic replay of a decided game: the two fighters stand above a list
// that reveals each question with both answers row by row and scrolls along.
// A first viewing ends with the finish-fight request and the result screen;
// a replay just goes back.
class ChallengeHistoryScreen : public UIScreen {
public:
    static constexpr const char* kEndOfReplayPlacement = "EndOfReplay";
    static constexpr float kQuestionDelay = 1.0f;
    static constexpr float kAnswerDelay = 0.6f;
    static constexpr float kCorrectAnswerDelay = 1.0f;
    static constexpr float kReportDelay = 0.3f;
    // Scroll seconds per question after the first, and extra per question
    // that shows its correct answer.
    static constexpr float kScrollPerQuestion = 2.5f;
    static constexpr float kSkipScrollDuration = 0.5f;

    // Scene values.
    // The music that plays; its cue is bgAudioClip.
    toolkit::SoundControllerPtr musicAudioSource;
    // A recycling list kept by the scene; the screen does not use it.
    engine::Ref<engine::Component> questionsScrollAdapter;
    engine::Ref<ChallengeHistoryCustomScrollAdapter> questionsCustomScrollAdapter;
    engine::Ref<UserUIItem> playerUiItem;
    engine::Ref<UserUIItem> opponentUiItem;
    engine::Ref<toolkit::UIView> skipButtonUIView;
    engine::Ref<toolkit::UIView> continueButtonUiView;
    engine::Ref<toolkit::UIView> vsIconUiView;
    engine::Ref<CharacterController> playerCharacter;
    engine::Ref<CharacterController> opponentCharacter;

    toolkit::SoundCue bgAudioClip;

    // The buttons.
    void Skip();
    void Continue();
    void Close();
    void ReportQuestionClicked(const std::shared_ptr<ChallengeHistoryReportData>& row);
    void CompleteFight(std::function<void()> onComplete);

    // The rows of the outcomes, the player's side first in each question.
    static std::vector<std::shared_ptr<BaseChallengeHistoryData>>
    ConvertOutcomeToChallengeHistoryDatas(const QuestionOutcome& outcome, int questionIndex,
                                          const GameData& game);
    // Seconds the list takes to scroll from top to bottom.
    static float ScrollDuration(const std::vector<std::shared_ptr<QuestionOutcome>>& outcomes);

    // For inspection.
    const std::vector<std::shared_ptr<BaseChallengeHistoryData>>& rows() const {
        return outcomeConvertedDatas;
    }
    const toolkit::TweenPtr& scrollTween() const { return smoothScrollTween; }

protected:
    void Start() override;
    void ShowStarted() override;
    void HideStarted() override;
    void HideCompleted() override;
    void OnApplicationQuit() override;

private:
    void InitializeCharacters();
    void StartMusic();
    void ParseOutcomes();
    engine::Routine ShowItems(std::vector<std::shared_ptr<BaseChallengeHistoryData>> rows);
    void TryFinishGame();
    void LeaveTo(std::function<void()> onComplete);
    engine::Routine HideRoutine(std::function<void()> onComplete);
    void OnAdShowComplete(AdsManager::AdResult result);
    bool IsReplay() const;
    void SetUserScrolling(bool enabled);
    void KillScrollTween();
    static void ShowView(const engine::Ref<toolkit::UIView>& view, bool instantAction = false);
    static void HideView(const engine::Ref<toolkit::UIView>& view, bool instantAction = false);

    std::shared_ptr<GameData> currentGame;
    std::shared_ptr<BaseUserData> playerData;
    std::shared_ptr<BaseUserData> opponentData;
    std::vector<std::shared_ptr<QuestionOutcome>> outcomes;
    std::vector<std::shared_ptr<BaseChallengeHistoryData>> outcomeConvertedDatas;
    toolkit::TweenPtr smoothScrollTween;
    toolkit::TweenPtr musicFadeTween;
    ReplayFinishing finishing;
};
