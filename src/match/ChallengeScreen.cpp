#include "match/ChallengeScreen.h"

#include <chrono>
#include <cmath>

#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/AppManager.h"
#include "core/Constants.h"
#include "data/UserFullData.h"
#include "device/AdsConsent.h"
#include "device/FacebookClient.h"
#include "device/GameplayAnalytics.h"
#include "device/SaveGameStore.h"
#include "device/Services.h"
#include "device/UrlOpener.h"
#include "economy/ShopScreen.h"
#include "engine/Application.h"
#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "game/GameManager.h"
#include "game/GameModeScreen.h"
#include "game/TopicUIItem.h"
#include "game/TopicsManager.h"
#include "match/AnswerButton.h"
#include "match/AnswersController.h"
#include "match/ChallengeCompleteScreen.h"
#include "match/EffectsManager.h"
#include "match/PowerUpButton.h"
#include "match/QuestionController.h"
#include "match/QuestionProgressController.h"
#include "match/TimerAnimator.h"
#include "social/TournamentScreen.h"
#include "toolkit/TimerService.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIProgressor.h"
#include "toolkit/UIView.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"
#include "ui/ProgressUIManager.h"
#include "ui/UIPopupExtensions.h"

namespace {

using Result = InternalResponse::InternalResult;
using State = BaseGameData::UserGameState;
using Analytics = device::GameplayAnalytics;

constexpr const char* kTournamentType = "tournament";
constexpr const char* kPersonalizedAdsText =
    "To make sure the ads you see are <b><color=#51C861>relevant &\ninteresting</color></b>, we need "
    "you to agree to receiving\npersonalized ads instead of random ads that\nmay be of no interest to "
    "you. Do you accept\npersonalized ads instead of random ads?";

Analytics& GameplayAnalytics() { return device::Services::Get<Analytics>(); }

// The local clock in ticks of 100 ns, as the pause mark stores it.
std::int64_t LocalClockTicks() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

GlobalUIManager* Screens() { return GlobalUIManager::Instance(); }

void HideBusyOverlay() { ProgressUIManager::Instance()->Hide(); }

std::string Bool(bool value) { return value ? "True" : "False"; }

}  // namespace

// ---- Life cycle ----------------------------------------------------------

void ChallengeScreen::Start() {
    UIScreen::Start();
    if (_answersControllers)
        _answersControllers->AnswerButtonClicked = [self = engine::Ref<ChallengeScreen>(this)](
                                                       AnswerButton* button) {
            if (self)
                self->OnAnswerButtonClick(button);
        };
    for (const engine::Ref<PowerUpButton>& button : _powerUpButtons)
        if (button)
            button->OnButtonClick +=
                engine::Delegate<PowerUpButton*>::Bind(this, &ChallengeScreen::PowerUpButtonHandler);
    for (const engine::Ref<toolkit::UIPopup>& popup :
         {_powerUpPopup, _timeIsUpPopup, _personalizedAdsPopup})
        if (popup)
            popup->Hide(true);
}

void ChallengeScreen::ShowStarted() {
    UIScreen::ShowStarted();
    _currentGameData = GameManager::Game();
    if (_currentGameData)
        _currentGameData->OnPlayerStateChange +=
            engine::Delegate<State>::Bind(this, &ChallengeScreen::PlayerStateChanged);
    AdsManager::PreloadInterstitialAd();
    device::Services::Get<device::SaveGameStore>().Delete(TIME_TICKS_KEY);
    _powerUpUseWasRequested = false;
    if (_progressController && _progressController->Progressor())
        _progressController->Progressor()->SetValueAt(0);
    if (_answersControllers) {
        _answersControllers->Dispose();
        _answersControllers->Hide(true);
    }
    if (_questionController) {
        _questionController->Dispose();
        _questionController->Hide(true);
    }
    if (_topicUiItem) {
        const std::shared_ptr<TopicData>& topic = GameManager::Topic();
        _topicUiItem->SetData(topic ? TopicsManager::GetGeneralTopic(topic->id) : nullptr);
    }
    if (!EffectsManager::TransitionScreenInTransition) {
        OnReadyToStartChallenge();
        return;
    }
    _waitingForCurtain = true;
    EffectsManager::OnScreenTransitionAnimationComplete +=
        engine::Delegate<>::Bind(this, &ChallengeScreen::OnReadyToStartChallenge);
}

void ChallengeScreen::HideStarted() {
    UIScreen::HideStarted();
    if (_currentGameData)
        _currentGameData->OnPlayerStateChange -=
            engine::Delegate<State>::Bind(this, &ChallengeScreen::PlayerStateChanged);
    if (_progressController)
        _progressController->Hide();
    if (_timerAnimator)
        _timerAnimator->Hide();
    if (_answersControllers)
        _answersControllers->Hide(false);
    if (_topicUiView)
        _topicUiView->Hide(false);
    if (_powerUpsUiView)
        _powerUpsUiView->Hide(false);
    if (_waitingForShop) {
        _waitingForShop = false;
        ShopScreen::OnScreenClosed -= engine::Delegate<>::Bind(this, &ChallengeScreen::ShopScreenClosed);
    }
    AdsManager::OnInterstitialAdStateChange -=
        engine::Delegate<AdsManager::AdResult>::Bind(this, &ChallengeScreen::OnReadyToClose);
    EffectsManager::OnScreenTransitionAnimationComplete -=
        engine::Delegate<>::Bind(this, &ChallengeScreen::OnReadyToStartChallenge);
    _waitingForCurtain = false;
    StopTimersAndHidePopups();
}

void ChallengeScreen::HideCompleted() {
    UIScreen::HideCompleted();
    Dispose();
}

void ChallengeScreen::Dispose() {
    _currentQuestion.reset();
    _currentGameData.reset();
    _selectedButton.reset();
    if (_topicUiItem)
        _topicUiItem->Dispose();
    if (_questionController) {
        _questionController->Dispose();
        _questionController->Hide(false);
    }
    if (_answersControllers)
        _answersControllers->Dispose();
    device::Services::Get<device::SaveGameStore>().Delete(TIME_TICKS_KEY);
}

// ---- Start of the turn ---------------------------------------------------

void ChallengeScreen::OnReadyToStartChallenge() {
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    const bool adFree = player && player->Currencies() && player->Currencies()->ad_free;
    DebugLog(engine::CompositeFormat(
        "ScreenTransitionAnimationCompleted. Ads removed? {0}, Can show personalized ads popup? "
        "{1}, was show already <{2}> times",
        {Bool(adFree), Bool(AppManager::CanShowPersonalizedAdsPopup()),
         static_cast<long long>(AppManager::PersonalizedAdsPopupCounter())}));
    const bool alreadyPersonalized = player && player->user && player->user->personalized_ads;
    if (!AppManager::CanShowPersonalizedAdsPopup() || alreadyPersonalized) {
        DefineLogicByGameState(_currentGameData);
        return;
    }
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup("IDFAPopup");
    if (popup == nullptr) {
        DefineLogicByGameState(_currentGameData);
        return;
    }
    popup->set_hideOnClickOverlay(false);
    popup->set_hideOnClickAnywhere(false);
    popup->set_hideOnAnyButton(true);
    popup->SetLabelsTexts({kPersonalizedAdsText});
    popup->SetButtonsNames({"accept", "random_ads_only"});
    popup->SetButtonsLabels({"Accept", "Random ads only"});
    engine::Ref<ChallengeScreen> self(this);
    UIPopupExtensions::SetButtonsCallbacks(
        popup, {[self] {
                    if (self)
                        self->UsePersonalizedAdsPopupHandler();
                },
                [self] {
                    if (self)
                        self->DontUsePersonalizedAdsPopupHandler();
                }});
    popup->Show();
    SendDesignEvent(":personalized_ads_popup");
}

void ChallengeScreen::UsePersonalizedAdsPopupHandler() {
    engine::Ref<ChallengeScreen> self(this);
    UpdatePersonalizedAdsSettings(true, [self](bool updated) {
        if (self && updated)
            self->HidePersonalizedAdsPopupAndContinue();
    });
    SendDesignEvent(":ads_popup:personalized_ads:on");
}

void ChallengeScreen::DontUsePersonalizedAdsPopupHandler() {
    engine::Ref<ChallengeScreen> self(this);
    UpdatePersonalizedAdsSettings(false, [self](bool updated) {
        if (self && updated)
            self->HidePersonalizedAdsPopupAndContinue();
    });
    SendDesignEvent(":ads_popup:personalized_ads:off");
}

void ChallengeScreen::UpdatePersonalizedAdsSettings(bool isEnabled,
                                                    std::function<void(bool)> onComplete) {
    nlohmann::ordered_json body = {{"personalized_ads", isEnabled}};
    SendDesignEvent(std::string(":personalized_ads_") + (isEnabled ? "on" : "off"));
    engine::Ref<ChallengeScreen> self(this);
    auto onAnswer = [self, isEnabled, onComplete](ServerResponse answer) {
        HideBusyOverlay();
        if (!self)
            return;
        if (answer.Result == ServerResponse::ServerResult::Completed) {
            if (const std::shared_ptr<UserFullData>& player = UserManager::PlayerData(); player && player->user)
                player->user->personalized_ads = isEnabled;
            auto& consent = device::Services::Get<device::AdsConsent>();
            isEnabled ? consent.Grant() : consent.Revoke();
            onComplete(true);
            return;
        }
        engine::Debug::LogError(engine::CompositeFormat(
            "Couldn't change personalized ads settings. Result: {0}, API response data: {1}, data: {2}",
            {std::string(::ToString(answer.Result)), answer.ResponseApiData.ToString(),
             answer.Data.value_or(std::string())}));
        if (answer.Result == ServerResponse::ServerResult::TimedOut) {
            Screens()->ShowConnectionErrorNotification(
                "Skip", "Try again",
                [self] {
                    if (self)
                        self->StartTurnWithoutAdsChoice();
                },
                [self, isEnabled, onComplete] {
                    if (self)
                        self->UpdatePersonalizedAdsSettings(isEnabled, onComplete);
                });
        } else {
            self->StartTurnWithoutAdsChoice();
        }
        onComplete(false);
    };
    ApiManager::RequestAccountModification(body, onAnswer);
}

void ChallengeScreen::HidePersonalizedAdsPopupAndContinue() {
    AppManager::set_PersonalizedAdsPopupCounter(AppManager::PersonalizedAdsPopupCounter() + 1);
    if (_personalizedAdsPopup)
        _personalizedAdsPopup->Hide();
    DefineLogicByGameState(_currentGameData);
}

// A choice the server could not store does not hold the turn up: the turn
// starts with the player's setting as it was.
void ChallengeScreen::StartTurnWithoutAdsChoice() {
    if (_personalizedAdsPopup)
        _personalizedAdsPopup->Hide();
    DefineLogicByGameState(_currentGameData);
}

void ChallengeScreen::OpenDataCollectionTermsUrl() {
    device::Services::Get<device::UrlOpener>().OpenURL(Constants::TERMS_URL());
    SendDesignEvent(":ads_popup:terms:on");
}

void ChallengeScreen::DefineLogicByGameState(const std::shared_ptr<GameData>& gameData) {
    const int fiftyFifties = WalletFiftyFifties();
    const int timeExtensions = WalletTimeExtensions();
    DebugLog(engine::CompositeFormat(
        "DefineLogicByGameState for game status: {0}, game data: {1}, disable power up dialog? {2}, "
        "was power up dialog displayed? {3}, 50/50: {4}, TimeExt: {5}",
        {std::string(gameData ? EnumName(gameData->Status()) : "none"),
         gameData ? gameData->ToString() : std::string("null"), Bool(AppManager::DisablePowerUpDialog()),
         Bool(_wasPowerUpDialogDisplayed), static_cast<long long>(fiftyFifties),
         static_cast<long long>(timeExtensions)}));
    HideBusyOverlay();
    ProgressUIManager::UnblockInput();
    if (!gameData || gameData->Status() != GameData::GameStatus::UserTurn) {
        ShowInternalErrorAndLeave(true);
        return;
    }
    if (AppManager::DisablePowerUpDialog() || _wasPowerUpDialogDisplayed ||
        (fiftyFifties > 2 && timeExtensions > 2))
        LoadQuestion();
    else
        ShowPowerUpsDialog(fiftyFifties, timeExtensions);
    if (_topicUiView)
        _topicUiView->Show(false);
}

// ---- Questions -----------------------------------------------------------

void ChallengeScreen::LoadQuestion() {
    _selectedButton.reset();
    StopPowerUpsLoopAnimations();
    ProgressUIManager::BlockInput(true);
    engine::Ref<ChallengeScreen> self(this);
    GameManager::FetchQuestion([self](InternalResponse response) {
        if (self)
            self->OnQuestionReady(std::move(response));
    });
}

void ChallengeScreen::OnQuestionReady(InternalResponse response) {
    ProgressUIManager::UnblockInput();
    HideBusyOverlay();
    if (response.Result != Result::Completed) {
        HideQuestion();
        if (response.Result == Result::NotAvailable)
            return;
        engine::Ref<ChallengeScreen> self(this);
        ShowErrorPopupFor(response, [self] {
            if (self)
                GameManager::FetchQuestion([self](InternalResponse retried) {
                    if (self)
                        self->OnQuestionReady(std::move(retried));
                });
        });
        return;
    }
    auto question = std::any_cast<std::shared_ptr<QuestionData>>(response.Data);
    toolkit::UIProgressor* progress =
        _progressController ? _progressController->Progressor() : nullptr;
    if (!_currentQuestion && _progressController) {
        _progressController->SetMaxQuestions(question->number_of_questions);
        // The count comes in at the visit's first question: moved there, it
        // would count up from a question 0 while the bar fades in.
        if (progress)
            progress->SetValueAt(static_cast<float>(question->question_number));
        _progressController->Show();
    }
    if (progress)
        progress->SetValueTo(static_cast<float>(question->question_number));
    _currentQuestion = question;
    if (_questionController) {
        _questionController->SetData(question);
        _questionController->Show(false);
    }
    if (_answersControllers) {
        _answersControllers->SetData(question->options);
        _answersControllers->Show(false);
    }
    if (_powerUpButtons[0])
        _powerUpButtons[0]->Set(std::min(WalletFiftyFifties(), question->fifty_fifties_remaining));
    if (_powerUpButtons[1])
        _powerUpButtons[1]->Set(std::min(WalletTimeExtensions(), question->time_extensions_remaining));
    if (_powerUpsUiView)
        _powerUpsUiView->Show(false);
    SetTimers(question->time_to_guess_in_seconds);
    const std::string level = std::to_string(question->question_number);
    GameplayAnalytics().SendDesignEvent(
        engine::CompositeFormat("{0}:{1}_{2}", {GetAnalyticsName(), std::string("question"), level}));
    GameplayAnalytics().SendProgressionEvent(Analytics::ProgressionStatus::Start, level);
}

void ChallengeScreen::SetTimers(int loops) {
    if (_timerAnimator) {
        _timerAnimator->SetTime(loops);
        _timerAnimator->Show();
    }
    // Real time: the turn's clock does not stand still with the game clock.
    _countdownTimer = toolkit::TimerService::Instance().Register(
        this, 1.0, loops, engine::Delegate<>::Bind(this, &ChallengeScreen::NotifyUser),
        /*gameTime=*/false);
    SetLocalReminder(loops - kReminderLead);
}

void ChallengeScreen::SetLocalReminder(int secondsFromNow) {
    _localNotificationContent = {kReminderTitle, kReminderBody, 0};
    _localNotificationId = device::Services::Get<device::LocalNotifications>().Schedule(
        _localNotificationContent,
        device::LocalNotifications::Clock::now() + std::chrono::seconds(secondsFromNow));
}

void ChallengeScreen::NotifyUser() {
    const int secondsLeft = _countdownTimer ? _countdownTimer->remainingLoops() : 0;
    PowerUpButton* fiftyFifty = _powerUpButtons[0].get();
    PowerUpButton* timeExtension = _powerUpButtons[1].get();
    if (secondsLeft <= 0) {
        StopPowerUpsLoopAnimations();
        StartRoutine(NotifyLastTurnRoutine());
    } else if (secondsLeft <= 5) {
        if (fiftyFifty)
            fiftyFifty->StopLoopAnimation();
        if (timeExtension && !timeExtension->IsLoopAnimationActive() && timeExtension->IsInteractable())
            timeExtension->StartLoopAnimation();
        if (_timerAnimator)
            _timerAnimator->NotifyTimeLeft();
        if (engine::Application::isFocused())
            AppManager::Vibrate(VibrationType::None, 500);
    } else if (secondsLeft <= 10) {
        if (fiftyFifty && !fiftyFifty->IsLoopAnimationActive() && fiftyFifty->IsInteractable())
            fiftyFifty->StartLoopAnimation();
    }
}

engine::Routine ChallengeScreen::NotifyLastTurnRoutine() {
    while (_powerUpUseWasRequested)
        co_await engine::NextFrame{};
    if (_timerAnimator)
        _timerAnimator->NotifyEndTurn();
    if (_timeIsUpPopup)
        _timeIsUpPopup->Show();
    SendDesignEvent(":time_is_up_popup");
    GameplayAnalytics().SendProgressionEvent(
        Analytics::ProgressionStatus::Fail,
        std::to_string(_currentQuestion ? _currentQuestion->question_number : 0));
}

void ChallengeScreen::ContinueGame() {
    StartRoutine(NextQuestionRoutine());
    SendDesignEvent(":time_is_up_popup:continue");
}

engine::Routine ChallengeScreen::NextQuestionRoutine() {
    ProgressUIManager::BlockInput(true);
    HideQuestion();
    co_await engine::WaitForSeconds{0.5f};
    if (_questionController)
        _questionController->Dispose();
    ProgressUIManager::UnblockInput();
    LoadQuestion();
}

// ---- Answers -------------------------------------------------------------

void ChallengeScreen::OnAnswerButtonClick(AnswerButton* button) {
    _selectedButton = button;
    TryAnswer();
}

void ChallengeScreen::TryAnswer() {
    if (!_selectedButton)
        return;
    StopPowerUpsLoopAnimations();
    const double elapsed = _countdownTimer ? _countdownTimer->elapsed() : 0;
    const int timeTakenMs = static_cast<int>(std::floor(elapsed * 1000.0));
    StopTimers();
    ProgressUIManager::BlockInput(true);
    engine::Ref<ChallengeScreen> self(this);
    GameManager::GuessQuestion(_selectedButton->Index, timeTakenMs, [self](InternalResponse response) {
        if (self)
            self->OnAnswerReply(std::move(response));
    });
}

void ChallengeScreen::OnAnswerReply(InternalResponse response) {
    ProgressUIManager::UnblockInput();
    const std::string level = std::to_string(_currentQuestion ? _currentQuestion->question_number : 0);
    switch (response.Result) {
        case Result::NotAvailable:
            HideQuestion();
            return;
        case Result::Completed: {
            // A guess the server refused (too slow, already made) fails the question.
            if (response.ServerResponse.Result == ServerResponse::ServerResult::NetworkError) {
                GameplayAnalytics().SendProgressionEvent(Analytics::ProgressionStatus::Fail, level);
                StartRoutine(NextQuestionRoutine());
                return;
            }
            GameplayAnalytics().SendProgressionEvent(Analytics::ProgressionStatus::Complete, level);
            if (_currentQuestion &&
                _currentQuestion->question_number == _currentQuestion->number_of_questions)
                return;
            StartRoutine(NextQuestionRoutine());
            return;
        }
        default:
            break;
    }
    engine::Ref<ChallengeScreen> self(this);
    ShowErrorPopupFor(response, [self] {
        if (self)
            self->TryAnswer();
    });
}

void ChallengeScreen::PlayerStateChanged(State state) {
    if (state == State::waiting || state == State::fighting) {
        device::Services::Get<device::FacebookClient>().LogAppEvent(
            "challenge_completed", {{"id", _currentGameData ? _currentGameData->id : std::string()}});
        if (state == State::waiting)
            Screens()->TryShowObject<ChallengeCompleteScreen>(false);
        else
            Screens()->TryShowObject<GameModeScreen>(false);
        return;
    }
    engine::Debug::LogError(engine::CompositeFormat(
        "Invalid state change. Player state couldn't change to <{0}> during challenge process!",
        {EnumName(state)}));
    ShowInternalErrorAndLeave(true);
}

// ---- Resign --------------------------------------------------------------

void ChallengeScreen::TryQuitGame() {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup("TwoOptionsRedButtonPopup");
    if (popup == nullptr)
        return;
    const std::shared_ptr<BaseUserData>& opponent = GameManager::Opponent();
    const bool noPenalty = (opponent && opponent->IsBot) ||
                           (_currentGameData && _currentGameData->UserIsGameOwner());
    UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(), "ResignPopup");
    popup->set_hideOnClickOverlay(false);
    popup->SetLabelsTexts(
        {"Notice", noPenalty ? "Are you sure you want to resign?"
                             : "Are you sure you want to resign?\n<b>Resign will cost you 500 "
                               "league points</b>"});
    popup->SetButtonsNames({"resign", "continue"});
    popup->SetButtonsLabels({"Resign", "Continue"});
    engine::Ref<ChallengeScreen> self(this);
    UIPopupExtensions::SetButtonsCallbacks(popup, {[self] {
                                                       if (self)
                                                           self->QuitGame();
                                                   },
                                                   {}});
    popup->Show();
}

void ChallengeScreen::QuitGame() {
    DebugLog("QuitGame. Game data: " + (_currentGameData ? _currentGameData->ToString() : "null"));
    ProgressUIManager::Instance()->ShowInfinite("Processing...");
    engine::Ref<ChallengeScreen> self(this);
    GameManager::ForfeitGame([self](InternalResponse response) {
        if (self)
            self->OnForfeitReply(std::move(response));
    });
}

void ChallengeScreen::OnForfeitReply(InternalResponse response) {
    HideBusyOverlay();
    if (response.Result != Result::Completed) {
        engine::Ref<ChallengeScreen> self(this);
        ShowErrorPopupFor(response, [self] {
            if (self)
                self->QuitGame();
        });
        return;
    }
    SendDesignEvent(":forfet_challenge:" + (_currentGameData ? _currentGameData->id : std::string()));
    StopTimersAndHidePopups();
    if (!AdsManager::ShowInterstitialAd("EndOfTurn")) {
        OnReadyToClose(AdsManager::AdResult::Closed);
        return;
    }
    AdsManager::OnInterstitialAdStateChange +=
        engine::Delegate<AdsManager::AdResult>::Bind(this, &ChallengeScreen::OnReadyToClose);
    if (!AdsManager::IsInterstitialAdReady())
        ProgressUIManager::Instance()->ShowInfinite("Loading ad...");
}

void ChallengeScreen::OnReadyToClose(AdsManager::AdResult adResult) {
    HideBusyOverlay();
    // The ad-removal offer is on screen; its end follows.
    if (adResult == AdsManager::AdResult::OnAppHold)
        return;
    AdsManager::OnInterstitialAdStateChange -=
        engine::Delegate<AdsManager::AdResult>::Bind(this, &ChallengeScreen::OnReadyToClose);
    if (_currentGameData && _currentGameData->challenge_type == kTournamentType)
        Screens()->TryShowObject<TournamentScreen>(true);
    else
        Screens()->TryShowObject<HomeScreen>(true);
}

// ---- Clocks --------------------------------------------------------------

bool ChallengeScreen::CountdownWasStopped() const {
    return _countdownTimer && !toolkit::TimerService::Instance().IsRunning(_countdownTimer) &&
           _countdownTimer->remainingTime() > 0;
}

void ChallengeScreen::AddExtraTime(float extraTime) {
    const int seconds = static_cast<int>(extraTime);
    // The question is over: no countdown to lengthen and no reminder to move.
    if (CountdownWasStopped())
        return;
    if (!_countdownTimer || _countdownTimer->remainingTime() <= 0) {
        SetTimers(seconds);
        return;
    }
    auto& notifications = device::Services::Get<device::LocalNotifications>();
    if (!_localNotificationId.empty())
        notifications.Cancel(_localNotificationId);
    notifications.CancelAllPending();
    SetLocalReminder(seconds - kReminderLead);
    _countdownTimer->AddLoops(seconds);
    if (_timerAnimator)
        _timerAnimator->AddExtraTime(static_cast<float>(seconds));
}

void ChallengeScreen::StopTimers() {
    if (_timerAnimator)
        _timerAnimator->StopTimer();
    if (_countdownTimer)
        toolkit::TimerService::Instance().Remove(_countdownTimer);
}

void ChallengeScreen::StopTimersAndHidePopups() {
    StopTimers();
    for (const engine::Ref<toolkit::UIPopup>& popup :
         {_timeIsUpPopup, _powerUpPopup, _personalizedAdsPopup})
        if (popup)
            popup->Hide();
}

void ChallengeScreen::OnApplicationPause(bool paused) {
    auto& store = device::Services::Get<device::SaveGameStore>();
    if (paused && gameObject()->GetComponent<toolkit::UIView>() != nullptr && IsVisible()) {
        store.Save(TIME_TICKS_KEY, std::to_string(LocalClockTicks()));
        return;
    }
    ApplyTimeAway();
}

// The phone stops the frame loop while the app is away: the clocks catch up
// with the time spent there.
void ChallengeScreen::ApplyTimeAway() {
    std::optional<std::string> saved =
        device::Services::Get<device::SaveGameStore>().Load(TIME_TICKS_KEY);
    if (!saved)
        return;
    std::int64_t savedTicks = 0;
    try {
        savedTicks = std::stoll(*saved);
    } catch (const std::exception&) {
        engine::Debug::LogWarning("ChallengeScreen :: unreadable pause mark: " + *saved);
        return;
    }
    const double differenceInSeconds = static_cast<double>(LocalClockTicks() - savedTicks) / 10'000'000.0;
    if (_debug)
        DebugLog("differenceInSeconds: " + std::to_string(differenceInSeconds));
    if (differenceInSeconds > 0)
        toolkit::TimerService::Instance().RemoveSpan(differenceInSeconds);
}

// ---- Small steps ---------------------------------------------------------

void ChallengeScreen::HideQuestion() {
    if (_debug)
        DebugLog("Hide Question");
    if (_questionController)
        _questionController->Hide(false);
    if (_answersControllers)
        _answersControllers->Hide(false);
}

void ChallengeScreen::StopPowerUpsLoopAnimations() {
    for (const engine::Ref<PowerUpButton>& button : _powerUpButtons)
        if (button)
            button->StopLoopAnimation();
}

void ChallengeScreen::ShowIncorrectAnswers(const QuestionData& data) {
    if (!_answersControllers)
        return;
    for (std::size_t i = 0; i < data.options.size(); ++i)
        if (data.options[i] && data.options[i]->incorrect.value_or(false))
            _answersControllers->ShowWrong(static_cast<int>(i));
}

void ChallengeScreen::SendDesignEvent(const std::string& suffix) {
    GameplayAnalytics().SendDesignEvent(GetAnalyticsName() + suffix);
}

void ChallengeScreen::ShowHomeWithHistoryCleared() { Screens()->TryShowObject<HomeScreen>(true); }

void ChallengeScreen::ShowInternalErrorAndLeave(bool clearGame) {
    Screens()->ShowInternalErrorNotification([clearGame] {
        if (clearGame)
            GameManager::set_Game(nullptr);
        ShowHomeWithHistoryCleared();
    });
}

// The connection popup retries; the other two lead home.
void ChallengeScreen::ShowErrorPopupFor(const InternalResponse& response, std::function<void()> retry) {
    if (response.HasConnectionError()) {
        Screens()->ShowConnectionErrorNotification(
            "Quit", "Try again", [] { engine::Application::Quit(); }, std::move(retry));
    } else if (response.Result == Result::InternalError) {
        ShowInternalErrorAndLeave(false);
    } else {
        Screens()->ShowApiErrorNotification(response.ServerResponse.ResponseApiData,
                                            &ChallengeScreen::ShowHomeWithHistoryCleared);
    }
}

int ChallengeScreen::WalletFiftyFifties() const {
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    return player && player->Currencies() ? player->Currencies()->fifty_fifties : 0;
}

int ChallengeScreen::WalletTimeExtensions() const {
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    return player && player->Currencies() ? player->Currencies()->time_extensions : 0;
}
