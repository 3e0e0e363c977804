#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "api/InternalResponse.h"
#include "data/BaseGameData.h"
#include "data/GameData.h"
#include "data/QuestionData.h"
#include "device/LocalNotifications.h"
#include "economy/AdsManager.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "toolkit/RepeatingTimer.h"
#include "ui/UIScreen.h"

namespace engine {
class GameObject;
}  // namespace engine
namespace toolkit {
class Text;
class Toggle;
class UIPopup;
class UIView;
}  // namespace toolkit

class AnswerButton;
class AnswersController;
class PowerUpButton;
class QuestionController;
class QuestionProgressController;
class TimerAnimator;
class TopicUIItem;
struct ServerResponse;

// The screen of one question turn. The server hands out the questions one at
// a time through the game manager; each shows with its answers and its own
// countdown, the player taps one answer or lets the time run out, and the
// next follows until the server moves the player out of guessing. The
// server decides scores, correctness and the end of the turn; the screen
// asks, shows and times. It also offers the two power-ups, a resign button,
// the personalized-ads prompt and a reminder for a player who leaves the app
// in the middle of a question.
class ChallengeScreen : public UIScreen {
public:
    // Save-game key: when the app went to the background during a question,
    // as local-clock ticks of 100 ns; only between that pause and the next
    // show or dispose.
    static constexpr const char* TIME_TICKS_KEY = "time_ticks";
    static constexpr const char* kReminderTitle = "It's still your turn!";
    static constexpr const char* kReminderBody =
        "You still need to answer a few questions to finish your turn. Hurry up!";
    // A reminder comes this many seconds before the countdown ends.
    static constexpr int kReminderLead = 10;

    // Scene values.
    engine::Ref<TopicUIItem> _topicUiItem;
    engine::Ref<QuestionController> _questionController;
    engine::Ref<TimerAnimator> _timerAnimator;
    engine::Ref<AnswersController> _answersControllers;
    engine::Ref<toolkit::UIView> _topicUiView;
    engine::Ref<toolkit::UIView> _powerUpsUiView;
    // Index 0 the fifty-fifty, index 1 the time extension.
    std::array<engine::Ref<PowerUpButton>, 2> _powerUpButtons;
    engine::Ref<toolkit::UIPopup> _powerUpPopup;
    engine::Ref<toolkit::UIPopup> _timeIsUpPopup;
    engine::Ref<toolkit::UIPopup> _personalizedAdsPopup;
    engine::Ref<engine::GameObject> _fiftyFiftiesPopupRow;
    engine::Ref<engine::GameObject> _timeExtensionsPopupRow;
    engine::Ref<toolkit::Text> _fiftyFiftiesPopupLabel;
    engine::Ref<toolkit::Text> _timeExtensionsPopupLabel;
    engine::Ref<toolkit::Toggle> _powerUpToggle;
    engine::Ref<QuestionProgressController> _progressController;
    // A sound of the "UI" sound database.
    std::string _powerUpUsedClip;
    bool _wasPowerUpDialogDisplayed = false;

    void LoadQuestion();
    void ContinueGame();
    void TryQuitGame();
    void UsePersonalizedAdsPopupHandler();
    void DontUsePersonalizedAdsPopupHandler();
    void OpenDataCollectionTermsUrl();
    void AddExtraTime(float extraTime);
    void ShowIncorrectAnswers(const QuestionData& data);
    void StopPowerUpsLoopAnimations();
    void Dispose();

    // The running-low dialog's buttons and toggle.
    void BuyPowerUpsDialogHandler();
    void PlayPowerUpsDialogHandler();
    void ToggleShowHidePowerUpsDialogHandler(bool isOn);
    void PowerUpButtonHandler(PowerUpButton* button);

    // For inspection.
    const std::shared_ptr<QuestionData>& currentQuestion() const { return _currentQuestion; }
    const toolkit::TimerPtr& countdownTimer() const { return _countdownTimer; }
    bool powerUpUseWasRequested() const { return _powerUpUseWasRequested; }
    const std::string& localNotificationId() const { return _localNotificationId; }

protected:
    void Start() override;
    void ShowStarted() override;
    void HideStarted() override;
    void HideCompleted() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnReadyToStartChallenge();
    void UpdatePersonalizedAdsSettings(bool isEnabled, std::function<void(bool)> onComplete);
    void HidePersonalizedAdsPopupAndContinue();
    void StartTurnWithoutAdsChoice();
    void DefineLogicByGameState(const std::shared_ptr<GameData>& gameData);
    void OnQuestionReady(InternalResponse response);
    void SetTimers(int loops);
    void SetLocalReminder(int secondsFromNow);
    void NotifyUser();
    engine::Routine NotifyLastTurnRoutine();
    engine::Routine NextQuestionRoutine();
    void OnAnswerButtonClick(AnswerButton* button);
    void TryAnswer();
    void OnAnswerReply(InternalResponse response);
    void PlayerStateChanged(BaseGameData::UserGameState state);
    void QuitGame();
    void OnForfeitReply(InternalResponse response);
    void OnReadyToClose(AdsManager::AdResult adResult);
    void StopTimers();
    void StopTimersAndHidePopups();
    void HideQuestion();
    void ApplyTimeAway();

    // Power-ups.
    void ShowPowerUpsDialog(int fiftyFifties, int timeExtensions);
    void ShopScreenClosed();
    void OnPowerUpReply(PowerUpButton* button, const std::string& questionId, const ServerResponse& answer);
    // A reply that comes after its question has gone (answered, timed out,
    // the next one shown): only the wallet follows the server.
    void OnLatePowerUpReply(PowerUpButton* button, const ServerResponse& answer);
    // "Can't use powerup"; resume runs when it goes.
    void ShowPowerUpFailedNotice(const std::function<void()>& resume);
    // The question's countdown was taken off before it ran out (an answer,
    // the screen leaving); a countdown that ran out is not stopped.
    bool CountdownWasStopped() const;
    void SetClocksPaused(bool paused);

    void SendDesignEvent(const std::string& suffix);
    void ShowInternalErrorAndLeave(bool clearGame);
    void ShowErrorPopupFor(const InternalResponse& response, std::function<void()> retry);
    static void ShowHomeWithHistoryCleared();
    int WalletFiftyFifties() const;
    int WalletTimeExtensions() const;

    std::shared_ptr<GameData> _currentGameData;
    engine::Ref<AnswerButton> _selectedButton;
    toolkit::TimerPtr _countdownTimer;
    bool _powerUpUseWasRequested = false;
    device::LocalNotifications::Content _localNotificationContent;
    std::string _localNotificationId;
    std::shared_ptr<QuestionData> _currentQuestion;
    bool _waitingForCurtain = false;
    bool _waitingForInterstitial = false;
    bool _waitingForShop = false;
};
