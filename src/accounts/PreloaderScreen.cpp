/*
 * Runs the startup sequence and picks the next screen. Each show waits for the Facebook client,
 * then tries a silent sign-in. If an attempt is under way, the bar follows the user manager's
 * loading progress and the attempt's result decides the route; if not, a short countdown fills the
 * bar and leads to the tutorial or the login screen. Hiding the screen detaches it from the user
 * manager and stops the countdown.
 */
#include "accounts/PreloaderScreen.h"

#include <algorithm>

#include "accounts/LoginScreen.h"
#include "accounts/TutorialScreen.h"
#include "core/AppManager.h"
#include "device/FacebookClient.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "engine/Application.h"
#include "engine/CompositeFormat.h"
#include "toolkit/Tweens.h"
#include "toolkit/UIProgressor.h"
#include "toolkit/UIView.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"

namespace {

using AttemptDelegate = engine::Delegate<UserManager::LoginType, InternalResponse>;

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

void ShowScreen(const std::type_info& type) {
    if (GlobalUIManager* screens = GlobalUIManager::Instance())
        screens->TryShowObject(type, true);
}

}  // namespace

float PreloaderScreen::progress() const {
    // Without a bar this is 0, so a completed sign-in then waits the full second before home
    // opens.
    return _progressor ? _progressor->progress() : 0.0f;
}

void PreloaderScreen::Start() {
    UIScreen::Start();
    // A preloader visible from the first frame has no show animation to
    // report its show, so it reports it itself.
    toolkit::UIView* view = UIElement();
    if (view != nullptr && view->startBehavior() == toolkit::UIView::StartBehavior::DoNothing) {
        // Stands in for the show animation: the screen is marked active, then started and
        // completed in the order a real show would report them.
        set_IsActive(true);
        ShowStarted();
        UIScreen::ShowCompleted();
    }
}

void PreloaderScreen::ShowStarted() {
    UIScreen::ShowStarted();
    if (_progressor)
        _progressor->SetProgressAt(0);
    if (_loader)
        _loader->Show(false);
    // A show that follows one still waiting replaces its wait, so one show
    // makes one sign-in attempt.
    StopRoutine(waitForFB_);
    waitForFB_ = StartRoutine(WaitForFB());
}

engine::Routine PreloaderScreen::WaitForFB() {
    auto initialized = [] {
        return device::Services::Get<device::FacebookClient>().IsInitialized();
    };
    // There is no time limit: the screen stays on its loader until the client reports that it is
    // initialized.
    co_await engine::WaitUntil(initialized);
    UserManager* users = UserManager::Instance();
    // A missing user manager is treated like having no stored login and leads to the countdown.
    // LoadProgress subscribes only after TrySilentAuthentication has returned, so the attempt must
    // report its result later than this call.
    LoadProgress(users != nullptr && users->TrySilentAuthentication());
}

void PreloaderScreen::LoadProgress(bool hasDefaultLogin) {
    DebugLog(engine::CompositeFormat("LoadProgress >> hasDefaultLogin: {0}",
                                     {std::string(TrueFalse(hasDefaultLogin))}));
    if (hasDefaultLogin) {
        Subscribe();
        return;
    }
    // The tween callbacks hold a checked reference, so a tick that arrives after the screen is
    // gone does nothing.
    const engine::Ref<PreloaderScreen> self(this);
    auto setProgress = [self](float value) {
        if (self && self->_progressor)
            self->_progressor->SetProgressAt(value);
    };
    auto completed = [self] {
        if (self)
            self->CountdownCompleted();
    };
    // Ends an earlier countdown before starting another; two running at once would both move the
    // bar and both open a screen.
    if (countdown_)
        countdown_->Kill();
    countdown_ = toolkit::Tweens::Float(0, 1, kCountdownSeconds, setProgress, this);
    countdown_->OnComplete(completed);
}

void PreloaderScreen::CountdownCompleted() {
    countdown_.reset();
    // The login screen needs both conditions: not the first start, and a tutorial that may be
    // skipped. On a first start SkipTutorial is not even asked, and the tutorial opens.
    const bool tutorialDone = !AppManager::FirstAppStart() && TutorialScreen::SkipTutorial();
    ShowScreen(tutorialDone ? typeid(LoginScreen) : typeid(TutorialScreen));
}

void PreloaderScreen::Subscribe() {
    // Removing before adding keeps a single subscription however often this runs, so one result is
    // not handled twice.
    UserManager::OnAuthenticationAttemptComplete -=
        AttemptDelegate::Bind(this, &PreloaderScreen::AuthenticationAttemptCompleted);
    UserManager::OnAuthenticationAttemptComplete +=
        AttemptDelegate::Bind(this, &PreloaderScreen::AuthenticationAttemptCompleted);
    if (UserManager* users = UserManager::Instance()) {
        const engine::Ref<PreloaderScreen> self(this);
        // The user manager holds this callback and may outlive the screen, hence the checked
        // reference inside it.
        users->UpdateProgressDelegate = [self](float value) {
            if (self)
                self->UpdateDependenciesLoadingProgress(value);
        };
    }
}

void PreloaderScreen::Unsubscribe() {
    // Drops the result event only. The progress callback stays, so the bar can keep moving until
    // HideStarted clears it.
    UserManager::OnAuthenticationAttemptComplete -=
        AttemptDelegate::Bind(this, &PreloaderScreen::AuthenticationAttemptCompleted);
}

void PreloaderScreen::UpdateDependenciesLoadingProgress(float value) {
    // Values outside 0..1 are clamped: 1.2 fills the bar and -0.1 empties it.
    if (_progressor)
        _progressor->SetProgressTo(std::clamp(value, 0.0f, 1.0f));
}

void PreloaderScreen::AuthenticationAttemptCompleted(UserManager::LoginType type,
                                                     InternalResponse internalResponse) {
    DebugLog(engine::CompositeFormat(
        "AuthenticationAttemptCompleted. type: {0}, response: {1}, has connection error: {2}",
        {std::string(::ToString(type)), internalResponse.ToString(),
         std::string(TrueFalse(internalResponse.HasConnectionError()))}));
    // Done first, so one attempt gives one answer. A retry subscribes again through LoadProgress.
    Unsubscribe();
    if (internalResponse.Result == InternalResponse::InternalResult::Completed) {
        // The unfilled part of the bar is used as a wait in seconds: at 0.75 home opens after 0.25
        // s, at 1 it opens at once.
        const double remaining = 1.0 - static_cast<double>(progress());
        if (remaining > 0)
            StartRoutine(OpenHomeAfter(remaining));
        else
            OpenHome();
        return;
    }
    // A connection failure says nothing about the stored login, so the preloader stays and offers
    // to quit or try again. Other failures fall through to the login screen.
    if (internalResponse.HasConnectionError()) {
        const engine::Ref<PreloaderScreen> self(this);
        auto retry = [self] {
            if (self)
                self->RetrySilentSignIn();
        };
        if (GlobalUIManager* screens = GlobalUIManager::Instance())
            screens->ShowConnectionErrorNotification(
                "Quit", "Try again", [] { engine::Application::Quit(); }, retry);
        return;
    }
    ShowScreen(typeid(LoginScreen));
}

engine::Routine PreloaderScreen::OpenHomeAfter(double seconds) {
    // Waits in real time, so a paused or slowed game clock does not hold up the home screen.
    co_await engine::WaitForSecondsRealtime(seconds);
    OpenHome();
}

void PreloaderScreen::OpenHome() {
    ShowScreen(typeid(HomeScreen));
    // Reached only after a completed silent sign-in, so the event counts logins made with stored
    // credentials.
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(CACHED_CREDENTIALS_EVENT);
}

void PreloaderScreen::RetrySilentSignIn() {
    // Skips the wait for the Facebook client, since an attempt can only have failed after that
    // wait ended.
    UserManager* users = UserManager::Instance();
    LoadProgress(users != nullptr && users->TrySilentAuthentication());
}

void PreloaderScreen::HideStarted() {
    UIScreen::HideStarted();
    Unsubscribe();
    // The callback is cleared so that late loading progress no longer moves the bar of a hidden
    // screen.
    if (UserManager* users = UserManager::Instance())
        users->UpdateProgressDelegate = nullptr;
    // A hidden preloader routes nowhere: its countdown ends with it.
    if (countdown_) {
        countdown_->Kill();
        countdown_.reset();
    }
    if (_loader)
        _loader->Hide(false);
}
