/*
 * Keeps a set of replacing screens on display, plus screens opened on top of it, and turns show,
 * hide and back requests into steps on that set. A request records the present set in the new
 * screen's history and reaches TryShowScreen, which opens the screen on top or hides the set
 * first. The last hide ends in ScreenHideCompleted, which requests the queued screen again, now
 * with an empty set, so that JoinCurrentSet can show it. ScreenShowCompleted then makes it current
 * and raises OnScreenChange. The flags are static, while the set and the registered screens belong
 * to the instance.
 */
#include "ui/GlobalUIManager.h"

#include <algorithm>
#include <exception>

#include "accounts/UserManager.h"
#include "core/AnalyticsManager.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "engine/Debug.h"
#include "engine/StaticState.h"
#include "game/GameManager.h"
#include "match/ChallengeScreen.h"
#include "match/EffectsManager.h"
#include "social/LeaderboardScreen.h"
#include "social/TopicStatsScreen.h"
#include "social/UserStatsScreen.h"
#include "toolkit/EventSystem.h"
#include "toolkit/RawImage.h"
#include "toolkit/Tweens.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/HomeScreen.h"
#include "ui/NavigationMenu.h"
#include "ui/ProgressUIManager.h"
#include "ui/UIScreen.h"
#include "ui/UserUIItem.h"

engine::Event<UIScreen*> GlobalUIManager::OnScreenChange;

namespace {

// The manager's flags are static, as callers read them without an instance.
struct ManagerState {
    bool isShowingErrorNotification = false;
    // Raised when a replacing hide or a show from JoinCurrentSet starts. Lowered when a registered
    // screen finishes showing, when the last screen of the set has hidden, or by a request that
    // clears the history.
    bool isInScreenTransition = false;
    bool isShowingTransitionScreen = false;
    // The screen that last finished showing, or the one a self-hide went back to; null between the
    // last hide of a set and the next finished show. It is not the same as _currentScreens: a
    // screen opened on top becomes current without joining that set.
    engine::Ref<UIScreen> currentScreen;
    // The manager of the scene, whose trace level the static trace reads.
    engine::Ref<GlobalUIManager> live;
};
ManagerState state;
engine::StaticReset reset{[] {
    state = ManagerState{};
    GlobalUIManager::OnScreenChange.Clear();
}};

// Seconds of the curtain before the question screen shows.
constexpr double kQuestionScreenDelay = 2.0;

using ScreenHandler = engine::Event<UIScreen*>::Handler;
using SelfHandler = engine::Event<UIScreen*, bool>::Handler;
using Hook = engine::Event<>::Handler;

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

std::string ScreenText(const UIScreen* screen) {
    return screen != nullptr ? screen->ToString() : std::string("null");
}

}  // namespace

// ---- state ------------------------------------------------------------------

UIScreen* GlobalUIManager::CurrentScreen() {
    return state.currentScreen.get();
}

// Setting the same screen again does nothing, which keeps the analytics event to real changes.
// Null is stored but sends no event, as there is no screen to name.
void GlobalUIManager::set_CurrentScreen(UIScreen* screen) {
    if (state.currentScreen.get() == screen)
        return;
    state.currentScreen = screen;
    if (screen == nullptr)
        return;
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(
        std::string(AnalyticsManager::SCREEN_CHANGED) + ":" + screen->GetAnalyticsName());
    DebugLog(DebugLevel::Info, "Current screen set to: " + screen->ToString());
}

// Hands out a reference so that the error popup methods, which are defined outside this source,
// can write a flag that lives in the unnamed namespace here.
bool& GlobalUIManager::ErrorNotificationFlag() {
    return state.isShowingErrorNotification;
}

bool GlobalUIManager::IsInScreenTransition() {
    return state.isInScreenTransition;
}

bool GlobalUIManager::IsShowingErrorNotification() {
    return state.isShowingErrorNotification;
}

bool GlobalUIManager::IsShowingTransitionScreen() {
    return state.isShowingTransitionScreen;
}

// Drops the text when no manager has woken yet. A configured level of Info lets Info through and
// holds Verbose back; Verbose lets both through. Errors and warnings go to engine::Debug directly
// and do not depend on this level.
void GlobalUIManager::DebugLog(DebugLevel level, std::string_view text,
                               const engine::Object* context) {
    if (!state.live)
        return;
    const DebugLevel configured = state.live->_debugLevel;
    if (configured == DebugLevel::None)
        return;
    if (level == DebugLevel::Verbose && configured != DebugLevel::Verbose)
        return;
    engine::Debug::Log("UI Manager :: " + std::string(text), context);
}

// ---- life cycle ---------------------------------------------------------------

void GlobalUIManager::Awake() {
    state.live = this;
    for (const engine::Ref<engine::GameObject>& testObject : _testObjects)
        if (testObject)
            testObject->SetActive(false);
    // Having test objects in the scene sets the level to Info, whatever the scene value was.
    if (!_testObjects.empty())
        _debugLevel = DebugLevel::Info;

    for (UIScreen* screen : GetComponentsInChildren<UIScreen>(true)) {
        // A carousel slide is neither registered nor hooked, so a request by type cannot find it
        // and its own show or hide does not touch the current set.
        if (screen->IsCarouselSlide())
            continue;
        _screens.emplace_back(screen);
        screen->OnSelfShow += SelfHandler::Bind(this, &GlobalUIManager::OnSelfShowCallback);
        screen->OnSelfHide += SelfHandler::Bind(this, &GlobalUIManager::OnSelfHideCallback);
        screen->OnShowComplete += ScreenHandler::Bind(this, &GlobalUIManager::ScreenShowCompleted);
    }
}

void GlobalUIManager::Start() {
    // Begins from a known state, with the overlay disabled, its texture released and the curtain
    // flag down.
    HideTransitionScreen();
    toolkit::EventSystem::BackPressed += Hook::Bind(this, &GlobalUIManager::BackKeyPressed);
    UserUIItem::OnProfileSelect +=
        engine::Event<UserUIItem*>::Handler::Bind(this, &GlobalUIManager::UserUIItemSelected);
}

void GlobalUIManager::OnDestroy() {
    // These events are static and outlive the manager, so each handler it may have left there has
    // to go, or a later event would call into a destroyed object. The curtain handler is present
    // only if the manager goes away while a curtain is up.
    toolkit::EventSystem::BackPressed -= Hook::Bind(this, &GlobalUIManager::BackKeyPressed);
    UserUIItem::OnProfileSelect -=
        engine::Event<UserUIItem*>::Handler::Bind(this, &GlobalUIManager::UserUIItemSelected);
    EffectsManager::OnScreenTransitionAnimationComplete -=
        Hook::Bind(this, &GlobalUIManager::HideTransitionScreen);
    Singleton<GlobalUIManager>::OnDestroy();
}

// ---- the current set ------------------------------------------------------------

UIScreen* GlobalUIManager::FindScreen(const std::type_info& type) const {
    for (const engine::Ref<UIScreen>& screen : _screens) {
        UIScreen* live = screen.get();
        // Compares the dynamic type exactly: an instance of a class derived from the requested one
        // is not a match. With two screens of one type, the one registered first is returned.
        if (live && typeid(*live) == type)
            return live;
    }
    return nullptr;
}

bool GlobalUIManager::InCurrentSet(const UIScreen* screen) const {
    return std::any_of(_currentScreens.begin(), _currentScreens.end(),
                       [screen](const engine::Ref<UIScreen>& s) { return s.get() == screen; });
}

// Also drops references that have become empty. ScreenHideCompleted takes an empty set to mean
// that nothing is left to hide, and a dead entry would keep it waiting.
void GlobalUIManager::RemoveFromCurrentSet(const UIScreen* screen) {
    std::erase_if(_currentScreens,
                  [screen](const engine::Ref<UIScreen>& s) { return !s || s.get() == screen; });
}

std::string GlobalUIManager::TransitionFlags() const {
    return std::string("in screen transition: ") + TrueFalse(state.isInScreenTransition) +
           ", change awaiting: " + TrueFalse(_screenChangeAwaiting) +
           ", curtain: " + TrueFalse(state.isShowingTransitionScreen) +
           ", error notification: " + TrueFalse(state.isShowingErrorNotification);
}

// ---- show requests ----------------------------------------------------------------

void GlobalUIManager::TryShowObject(const std::type_info& type, bool clearHistory) {
    DebugLog(DebugLevel::Verbose, "TryShowObject. Type: " + engine::DemangledName(type) +
                                      ", clear history: " + TrueFalse(clearHistory));
    // While the delayed question screen is pending, requests by type are dropped, not queued.
    if (_screenChangeAwaiting)
        return;
    try {
        if (clearHistory) {
            for (const engine::Ref<UIScreen>& screen : _screens) {
                if (!screen)
                    continue;
                // Both lists are emptied before HideSelf, so if that call reports a self-hide,
                // OnSelfHideCallback finds no earlier screen of this one to bring back.
                screen->previousScreens.clear();
                screen->nextScreens.clear();
                screen->HideSelf(true);
            }
            _currentScreens.clear();
            // Every screen is hidden and the set is empty, so no change runs any
            // more, even when a show was cut short and never reported its finish.
            state.isInScreenTransition = false;
        }
        UIScreen* screen = FindScreen(type);
        if (screen == nullptr)
            throw std::runtime_error("No registered screen of type " + engine::DemangledName(type));
        TryShowObject(screen, clearHistory);
    } catch (const std::exception& error) {
        // A screen the app does not have is a fault of the app, never a quiet no.
        engine::Debug::LogError(std::string("UI Manager :: ") + error.what(), this);
    }
}

// Does nothing for a screen already in the set. During a transition a replacing screen is refused,
// while one that opens on top may still pass, since it waits for no hide.
void GlobalUIManager::TryShowObject(UIScreen* nextScreen, bool removePreviousCachedObjects) {
    DebugLog(DebugLevel::Verbose,
             "TryShowObject. Screen: " + nextScreen->ToString() +
                 ", concurrent with screens: " + TrueFalse(nextScreen->IsConcurrentWithScreens) +
                 ", current screen: " + ScreenText(CurrentScreen()) + ", " + TransitionFlags());
    if (InCurrentSet(nextScreen))
        return;
    if (!nextScreen->IsConcurrentWithScreens && state.isInScreenTransition)
        return;
    if (removePreviousCachedObjects)
        nextScreen->previousScreens.clear();
    // Appends the present set to the new screen's history without duplicates. With A in the set
    // and B requested, B's history becomes {A}; when it already holds A it stays {A}. The last
    // entry matters most: OnSelfHideCallback makes that one current.
    for (const engine::Ref<UIScreen>& current : _currentScreens) {
        auto& history = nextScreen->previousScreens;
        if (current && std::find(history.begin(), history.end(), current) == history.end())
            history.push_back(current);
    }
    TryShowScreen(nextScreen);
}

void GlobalUIManager::TryShowObjectInPlaceOf(const std::type_info& type, UIScreen* onTop) {
    UIScreen* nextScreen = FindScreen(type);
    if (nextScreen == nullptr) {
        TryShowObject(type, false);  // reported there
        return;
    }
    // The special path needs a visible onTop outside the set, a new screen that is not in the set
    // either, and no change running or pending. In other cases this is an ordinary request.
    if (onTop == nullptr || onTop == nextScreen || !onTop->IsVisible() || InCurrentSet(onTop) ||
        InCurrentSet(nextScreen) || state.isInScreenTransition || _screenChangeAwaiting) {
        TryShowObject(nextScreen, false);
        return;
    }
    DebugLog(DebugLevel::Info, "Show " + nextScreen->ToString() + " in place of " +
                                   onTop->ToString() + " on top");
    // The screens beneath stay as they are; the new one joins them, and the
    // one on top hides and waits last in its history, so that going back
    // (or a user picked on a board) brings it on top again.
    auto& history = nextScreen->previousScreens;
    auto remember = [&history](UIScreen* screen) {
        const engine::Ref<UIScreen> ref(screen);
        if (std::find(history.begin(), history.end(), ref) == history.end())
            history.push_back(ref);
    };
    for (const engine::Ref<UIScreen>& current : _currentScreens)
        if (current)
            remember(current.get());
    // With A in the set and T on top, the new screen's history becomes {A, T}. When the new screen
    // later hides itself, A is still in the set and is left alone, so only T is requested again.
    remember(onTop);
    // No completion handler is bound for this hide: onTop is not in the set, so the new screen
    // need not wait for it and joins straight away.
    HideScreen(onTop, false);
    JoinCurrentSet(nextScreen);
}

void GlobalUIManager::ShowQuestionScreenLater(UIScreen* screen) {
    ShowTransitionScreen();
    // Holds off requests by type, and the in-place path, until the delayed call has run.
    _screenChangeAwaiting = true;
    const engine::Ref<UIScreen> target(screen);
    auto showNow = [this, target] {
        // Lowered before the call, because TryShowScreen can lead back to ShowQuestionScreenLater,
        // which raises it again; lowering it afterwards would undo that. The target is tested too,
        // as it may have gone during the two seconds.
        _screenChangeAwaiting = false;
        if (target)
            TryShowScreen(target.get());
    };
    toolkit::Tweens::DelayedCall(kQuestionScreenDelay, showNow, true)->SetTarget(this);
}

void GlobalUIManager::TryShowScreen(UIScreen* nextScreen) {
    // A question screen goes behind the curtain first. The delayed call returns to this same test,
    // and passes it only if TransitionScreenInTransition is true by then; otherwise another
    // curtain and delay begin.
    if (dynamic_cast<ChallengeScreen*>(nextScreen) != nullptr &&
        !EffectsManager::TransitionScreenInTransition) {
        ShowQuestionScreenLater(nextScreen);
        return;
    }
    if (nextScreen->IsConcurrentWithScreens) {
        // The bar is drawn above every screen: one opened on top without it
        // would have its lower edge covered. Closing it shows the bar again
        // (OnSelfHideCallback) when the screen beneath carries it.
        if (!nextScreen->IsConcurrentWithNavigationMenu)
            SetNavigationVisibility(false);
        // On top means drawn and touched above the screens it opens over,
        // wherever the scene placed it among them.
        nextScreen->gameObject()->SetAsLastSibling();
        // Shown without joining _currentScreens and without raising the transition flag, so the
        // screens beneath stay and other requests are not blocked. It becomes current once
        // ScreenShowCompleted runs.
        ShowScreen(nextScreen);
        return;
    }

    // A hide may finish at once and change the set, so walk a copy.
    const std::vector<engine::Ref<UIScreen>> current = _currentScreens;
    bool hidSome = false;
    for (std::size_t i = 0; i < current.size(); ++i) {
        UIScreen* screen = current[i].get();
        if (screen == nullptr || !screen->IsVisible())
            continue;
        // Each screen being hidden carries the same single successor, as it is not known which
        // hide will end last. With {A, B} replaced by C, A's end leaves B in the set and opens
        // nothing; B's end empties the set and requests C.
        screen->nextScreens = {engine::Ref<UIScreen>(nextScreen)};
        if (i + 1 == current.size() && !nextScreen->IsConcurrentWithNavigationMenu)
            SetNavigationVisibility(false);
        const auto hidden = ScreenHandler::Bind(this, &GlobalUIManager::ScreenHideCompleted);
        // Removing before adding keeps a single handler, so one finished hide is not handled twice
        // when the screen was already waiting for one.
        screen->OnHideComplete -= hidden;
        screen->OnHideComplete += hidden;
        // Must come before HideScreen. A hide that finishes at once lowers the flag inside that
        // call, and raising it afterwards would leave it up with no hide left to lower it.
        state.isInScreenTransition = true;
        hidSome = true;
        HideScreen(screen, false);
    }
    // ScreenHideCompleted goes on from here once the set is empty.
    if (hidSome)
        return;
    // Reached when nothing visible had to hide, which includes the second pass that
    // ScreenHideCompleted makes with an empty set.
    JoinCurrentSet(nextScreen);
}

// Entry into the set comes before the show, so a repeated request for this screen is already
// turned away by InCurrentSet while it is still appearing. The navigation bar and its selection
// follow the new screen at the same moment.
void GlobalUIManager::JoinCurrentSet(UIScreen* nextScreen) {
    _currentScreens.emplace_back(nextScreen);
    SetNavigationVisibility(nextScreen->IsConcurrentWithNavigationMenu);
    if (_navigationMenu)
        _navigationMenu->SetActiveByAssociatedScreen(nextScreen);
    // A screen already visible is not shown again, so the transition flag stays as it is: no show
    // starts here that could lower it.
    if (nextScreen->IsVisible())
        return;
    state.isInScreenTransition = true;
    ShowScreen(nextScreen);
}

void GlobalUIManager::ScreenShowCompleted(UIScreen* sender) {
    // The current screen and the flag are settled before the event, so a listener sees the new
    // screen as current and may request another one at once.
    set_CurrentScreen(sender);
    state.isInScreenTransition = false;
    OnScreenChange.Invoke(CurrentScreen());
}

void GlobalUIManager::ScreenHideCompleted(UIScreen* sender) {
    // The handler serves one hide only; a later hide of this screen for another reason must not
    // run this step again.
    sender->OnHideComplete -= ScreenHandler::Bind(this, &GlobalUIManager::ScreenHideCompleted);
    RemoveFromCurrentSet(sender);
    // The queue is moved out and the member cleared before anything is shown, because a show
    // started below may write to the sender's nextScreens while the loop runs.
    const std::vector<engine::Ref<UIScreen>> queued = std::move(sender->nextScreens);
    sender->nextScreens.clear();
    // Other screens of the set are still there, so the sender's queue is dropped and the one whose
    // hide empties the set opens the successor.
    if (!_currentScreens.empty())
        return;
    set_CurrentScreen(nullptr);
    // Has to be lowered before the loop, or TryShowObject would refuse a queued screen that is not
    // concurrent.
    state.isInScreenTransition = false;
    for (const engine::Ref<UIScreen>& next : queued)
        if (next)
            TryShowObject(next.get(), false);
}

void GlobalUIManager::OnSelfShowCallback(UIScreen* baseObject, bool instantAction) {
    DebugLog(DebugLevel::Info, "OnSelfShowCallback. Screen: " + baseObject->ToString() +
                                   ", instant: " + TrueFalse(instantAction));
    TryShowObject(baseObject, false);
}

// Takes the screen out of the set at once instead of waiting for its hide to finish, so the
// screens of its history can start to show while it is still going.
void GlobalUIManager::OnSelfHideCallback(UIScreen* screenToHide, bool instantAction) {
    HideScreen(screenToHide, instantAction);
    RemoveFromCurrentSet(screenToHide);
    // Taken out of the screen before the requests below, which may write new entries into its
    // lists.
    const std::vector<engine::Ref<UIScreen>> history = std::move(screenToHide->previousScreens);
    screenToHide->previousScreens.clear();
    screenToHide->nextScreens.clear();

    if (!history.empty() && history.back()) {
        UIScreen* previous = history.back().get();
        // Set directly, because a previous screen that stayed beneath is still in the set, gets no
        // new show and so would not be made current by ScreenShowCompleted. OnScreenChange is not
        // raised by this line.
        set_CurrentScreen(previous);
        // The bar moves only when the two screens differ about it. Closing a screen without the
        // bar over one with it shows the bar; if both carry it, nothing is called.
        if (screenToHide->IsConcurrentWithNavigationMenu &&
            !previous->IsConcurrentWithNavigationMenu)
            SetNavigationVisibility(false);
        if (!screenToHide->IsConcurrentWithNavigationMenu &&
            previous->IsConcurrentWithNavigationMenu)
            SetNavigationVisibility(true);
    }
    for (const engine::Ref<UIScreen>& screen : history) {
        if (!screen)
            continue;
        // Put back before the request, since TryShowObject and TryShowScreen read this flag to
        // choose between opening on top and replacing the set.
        screen->IsConcurrentWithScreens = screen->WasConcurrentWithScreens();
        if (!InCurrentSet(screen.get()))
            TryShowObject(screen.get(), false);
    }
}

// Going back is a hide with a queue: the history becomes nextScreens, and ScreenHideCompleted
// requests those screens when the hide ends. With B alone in the set and a history of {A}, B
// hides, the set becomes empty and A is shown, without B being added to A's history.
void GlobalUIManager::ShowPreviousScreen() {
    UIScreen* current = CurrentScreen();
    if (current == nullptr) {
        DebugLog(DebugLevel::Info, "ShowPreviousScreen without a current screen");
        return;
    }
    DebugLog(DebugLevel::Info,
             "ShowPreviousScreen. Current: " + current->ToString() +
                 ", previous screens: " + std::to_string(current->previousScreens.size()) +
                 ", next screens: " + std::to_string(current->nextScreens.size()));
    const auto hidden = ScreenHandler::Bind(this, &GlobalUIManager::ScreenHideCompleted);
    current->OnHideComplete -= hidden;
    current->OnHideComplete += hidden;
    current->nextScreens.clear();
    if (!current->previousScreens.empty()) {
        current->nextScreens = current->previousScreens;
    } else {
        // With no history the way back leads to the first registered home screen. Unlike
        // FindScreen, dynamic_cast also accepts a derived class, and it gives null for an empty
        // reference.
        for (const engine::Ref<UIScreen>& screen : _screens)
            if (dynamic_cast<HomeScreen*>(screen.get()) != nullptr) {
                current->nextScreens.push_back(screen);
                break;
            }
    }
    // Cleared once copied, so the next time this screen opens its history is built afresh from the
    // set of that moment.
    current->previousScreens.clear();
    HideScreen(current, false);
}

void GlobalUIManager::BackKeyPressed() {
    UIScreen* current = CurrentScreen();
    const ProgressUIManager* progress = ProgressUIManager::Instance();
    // Without a progress manager nothing counts as busy. Its background alone is enough to block
    // the key, so the key stays blocked while that view is visible even if IsActive is already
    // false.
    const bool busy = progress != nullptr &&
                      (progress->IsActive() ||
                       (progress->_backgroundUiView && progress->_backgroundUiView->IsVisible()));
    if (current == nullptr || busy || IsInScreenTransition() || IsShowingTransitionScreen())
        return;
    DebugLog(DebugLevel::Info, "Back key. Current: " + current->ToString());
    current->OnBackKey();
}

void GlobalUIManager::ShowScreen(UIScreen* screen) {
    screen->Show(false);
}

void GlobalUIManager::HideScreen(UIScreen* screen, bool instant) {
    screen->Hide(instant);
}

void GlobalUIManager::HideAllScreens(UIScreen* exception) {
    DebugLog(DebugLevel::Verbose, "Hide all screens");
    // Walks the registered list, which changes only in Awake, so a hide that finishes at once and
    // alters the current set does not disturb the loop.
    for (const engine::Ref<UIScreen>& screen : _screens) {
        if (!screen || screen.get() == exception || !screen->IsVisible())
            continue;
        toolkit::UIView::HideView(screen->ElementCategory(), screen->ElementName());
        screen->HideSelf(false);
    }
}

// ---- navigation bar, curtain, test objects ------------------------------------------

void GlobalUIManager::SetNavigationVisibility(bool show) {
    DebugLog(DebugLevel::Verbose, std::string("SetNavigationVisibility: ") + TrueFalse(show));
    if (!_navigationMenu)
        return;
    // Acts only when the visibility really changes, as screen changes call this repeatedly and a
    // bar already in the right state should not be shown or hidden anew.
    if (show && !_navigationMenu->IsVisible())
        _navigationMenu->Show(false);
    else if (!show && _navigationMenu->IsVisible())
        _navigationMenu->Hide(false);
}

void GlobalUIManager::RestorePreviousNavBarSelection(UIScreen* senderScreen) {
    if (_navigationMenu)
        _navigationMenu->RestorePreviousSelection(senderScreen);
}

void GlobalUIManager::ShowTransitionScreen() {
    DebugLog(DebugLevel::Info, "ShowTransitionScreen");
    // While this is up, BackKeyPressed and CanShowNotificationPopup both refuse.
    state.isShowingTransitionScreen = true;
    if (_overlayRawImage) {
        _overlayRawImage->set_texture(EffectsManager::EffectsTexture);
        _overlayRawImage->set_enabled(true);
    }
    if (EffectsManager* effects = EffectsManager::Instance())
        effects->ShowTransitionScreen();
    const auto hide = Hook::Bind(this, &GlobalUIManager::HideTransitionScreen);
    // Removed first so that repeated curtains leave one handler; HideTransitionScreen takes it off
    // again when the animation ends.
    EffectsManager::OnScreenTransitionAnimationComplete -= hide;
    EffectsManager::OnScreenTransitionAnimationComplete += hide;
}

void GlobalUIManager::HideTransitionScreen() {
    DebugLog(DebugLevel::Info, "HideTransitionScreen");
    state.isShowingTransitionScreen = false;
    EffectsManager::OnScreenTransitionAnimationComplete -=
        Hook::Bind(this, &GlobalUIManager::HideTransitionScreen);
    if (_overlayRawImage) {
        _overlayRawImage->set_texture(nullptr);
        _overlayRawImage->set_enabled(false);
    }
}

void GlobalUIManager::ToggleTestObjects(bool show) {
    for (const engine::Ref<engine::GameObject>& testObject : _testObjects)
        if (testObject)
            testObject->SetActive(show);
}

void GlobalUIManager::ToggleTestObjects() {
    if (_testObjects.empty() || !_testObjects.front())
        return;
    // The first object decides for the whole list. With the first on and the second off, both go
    // off, so mixed states become equal after one call.
    ToggleTestObjects(!_testObjects.front()->activeSelf());
}

// ---- message popup gates and profile selection ---------------------------------------

bool GlobalUIManager::CanShowNotificationPopup() {
    UIScreen* current = CurrentScreen();
    if (current == nullptr)
        return false;
    const bool queuedPopupVisible = toolkit::UIPopup::IsAnyQueuedPopupVisible();
    DebugLog(DebugLevel::Verbose,
             "CanShowNotificationPopup. Concurrent with notification popups: " +
                 std::string(TrueFalse(current->IsConcurrentWithNotificationsPopups)) +
                 ", can show game popups: " + TrueFalse(current->CanShowGamePopups) +
                 ", error notification: " + TrueFalse(state.isShowingErrorNotification) +
                 ", curtain: " + TrueFalse(state.isShowingTransitionScreen) +
                 ", queued popup visible: " + TrueFalse(queuedPopupVisible) +
                 ", in screen transition: " + TrueFalse(state.isInScreenTransition));
    // The screen must permit both kinds of popup, and nothing else may be in the way: no queued
    // popup, curtain, error notification or running screen change.
    return current->IsConcurrentWithNotificationsPopups && current->CanShowGamePopups &&
           !queuedPopupVisible && !state.isShowingTransitionScreen &&
           !state.isShowingErrorNotification && !state.isInScreenTransition;
}

bool GlobalUIManager::IsNotificationPopupSuitable(MessageData::MessageType messageType) {
    UIScreen* current = CurrentScreen();
    if (current == nullptr || !current->IsConcurrentWithNotificationsPopups ||
        !current->CanShowGamePopups)
        return false;
    // Treats the type as a bit mask and requires each wanted bit. If 6 is wanted, a screen mask of
    // 7 gives 6 and passes, while a mask of 2 gives 2 and fails. A wanted value of 0 passes with
    // any mask.
    const auto wanted = static_cast<std::int32_t>(messageType);
    return (static_cast<std::int32_t>(current->SuitableMessagesPopup) & wanted) == wanted;
}

void GlobalUIManager::UserUIItemSelected(UserUIItem* item) {
    const std::shared_ptr<BaseUserData>& user = item->Data;
    // Compares the shared pointers, not the user ids, so equal data held in another object goes
    // on. Two null pointers also count as the same.
    if (user == GameManager::Opponent()) {
        DebugLog(DebugLevel::Info,
                 "Trying to open user profile screen while the same opponent data with "
                 "username: <" +
                     (user ? user->username : std::string()) +
                     "> is selected already! shouldn't be like that. Returning!");
        return;
    }
    // Without a statistics screen to open, the tap must not replace the
    // opponent of whatever the player is setting up.
    if (FindScreen(typeid(UserStatsScreen)) == nullptr) {
        engine::Debug::LogWarning("UI Manager :: No user statistics screen to open a profile in");
        return;
    }
    // Set before any screen opens or returns, so the opponent is already the selected user by
    // then. An item without data asks for an empty id.
    GameManager::set_Opponent(UserManager::GetUser(user ? user->id : std::string(), false));

    UIScreen* current = CurrentScreen();
    if (dynamic_cast<TopicStatsScreen*>(current) != nullptr ||
        dynamic_cast<LeaderboardScreen*>(current) != nullptr) {
        // Seen from a board, the statistics are opened by going back, not by a new request: if
        // they are in the board's history, the self-hide path brings them up again. If they are
        // not, only the opponent changes. The search is finished before OnSelfHideCallback empties
        // this list.
        const auto& history = current->previousScreens;
        const bool returnsToStats =
            std::any_of(history.begin(), history.end(), [](const engine::Ref<UIScreen>& s) {
                return dynamic_cast<UserStatsScreen*>(s.get()) != nullptr;
            });
        if (returnsToStats)
            OnSelfHideCallback(current, false);
        return;
    }
    if (dynamic_cast<UserStatsScreen*>(current) != nullptr)
        return;
    UserStatsScreen::set_ShowAsConcurrentToScreen(true);
    TryShowObject<UserStatsScreen>(false);
}
