#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "api/APIConstants.h"
#include "api/InternalResponse.h"
#include "core/Singleton.h"
#include "data/MessageData.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace toolkit {
class RawImage;
class UIPopup;
}  // namespace toolkit

class NavigationMenu;
class UIScreen;
class UserUIItem;

// The screen manager: the one place through which screens are shown and
// hidden. It registers every screen placed under it, shows a screen on request
// by its exact type, hides the screens the new one replaces and waits for
// their hides, keeps for each screen the screens it replaced (its history) for
// the way back, shows the navigation bar only with screens that carry it,
// reports each change of the current screen, plays the curtain before the
// question screen, gates message popups and owns the three error popups.
class GlobalUIManager : public Singleton<GlobalUIManager> {
public:
    enum class DebugLevel { None = 0, Info = 1, Verbose = 2 };
    using Action = std::function<void()>;

    // Raised with the current screen each time a registered screen finishes showing.
    static engine::Event<UIScreen*> OnScreenChange;
    static UIScreen* CurrentScreen();

    // Shows the registered screen of exactly this type, optionally discarding
    // all history. Every screen change goes through here.
    template <typename Screen>
    void TryShowObject(bool clearHistory) {
        TryShowObject(typeid(Screen), clearHistory);
    }
    void TryShowObject(const std::type_info& type, bool clearHistory);
    // From a screen open on top of the current set (the statistics opening a
    // board): the new screen opens over the set in its place, and going back
    // from it shows the one on top again. Otherwise as TryShowObject.
    template <typename Screen>
    void TryShowObjectInPlaceOf(UIScreen* onTop) {
        TryShowObjectInPlaceOf(typeid(Screen), onTop);
    }
    void TryShowObjectInPlaceOf(const std::type_info& type, UIScreen* onTop);
    // Back navigation from the current screen (there must be one).
    void ShowPreviousScreen();
    // The phone's back key, once no popup took it: the current screen's own
    // back (UIScreen::OnBackKey), unless a screen change or the busy overlay
    // is under way.
    void BackKeyPressed();

    // The gates of push-message popups.
    static bool CanShowNotificationPopup();
    static bool IsNotificationPopupSuitable(MessageData::MessageType messageType);

    void RestorePreviousNavBarSelection(UIScreen* senderScreen);
    void ShowTransitionScreen();
    void HideTransitionScreen();
    void HideAllScreens(UIScreen* exception = nullptr);
    void ToggleTestObjects();
    void ToggleTestObjects(bool show);

    // The error popups. A connection popup stays alone on screen until it has
    // hidden: further connection requests add their actions to it, and the
    // other two kinds are dropped meanwhile.
    void ShowConnectionErrorNotification(const std::string& option1text,
                                         const std::string& option2text, Action option1,
                                         Action option2);
    void ShowApiErrorNotification(APIConstants::ApiResponseData responseData, Action option);
    void ShowInternalErrorNotification(Action option);
    // The popup that an answer's failure calls for, in the callers' order: the
    // connection popup ("Quit" closes the app, "Try again" runs retry), the
    // internal-error popup, else the server-error popup of the answer's
    // status row; the last two run back (or only close without one).
    void ShowErrorNotification(const InternalResponse& response, Action retry, Action back);
    // Closes the stored connection or server-error popup at once, running no action.
    void ForceHideErrorNotification();

    // Scene values.
    DebugLevel _debugLevel = DebugLevel::None;
    engine::Ref<NavigationMenu> _navigationMenu;
    std::vector<engine::Ref<engine::GameObject>> _testObjects;
    engine::Ref<toolkit::RawImage> _overlayRawImage;

    // For inspection.
    const std::vector<engine::Ref<UIScreen>>& currentScreens() const { return _currentScreens; }
    const std::vector<engine::Ref<UIScreen>>& screens() const { return _screens; }
    static bool IsInScreenTransition();
    static bool IsShowingErrorNotification();
    static bool IsShowingTransitionScreen();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void TryShowObject(UIScreen* nextScreen, bool removePreviousCachedObjects);
    // The screen joins the current set, with its bar, and shows.
    void JoinCurrentSet(UIScreen* nextScreen);
    void TryShowScreen(UIScreen* nextScreen);
    void ScreenShowCompleted(UIScreen* sender);
    void ScreenHideCompleted(UIScreen* sender);
    void OnSelfShowCallback(UIScreen* baseObject, bool instantAction);
    void OnSelfHideCallback(UIScreen* screenToHide, bool instantAction);
    void ShowScreen(UIScreen* screen);
    void HideScreen(UIScreen* screen, bool instant);
    void SetNavigationVisibility(bool show);
    void UserUIItemSelected(UserUIItem* item);
    static void DebugLog(DebugLevel level, std::string_view text,
                         const engine::Object* context = nullptr);

private:
    static void set_CurrentScreen(UIScreen* screen);
    static bool& ErrorNotificationFlag();
    UIScreen* FindScreen(const std::type_info& type) const;
    bool InCurrentSet(const UIScreen* screen) const;
    void RemoveFromCurrentSet(const UIScreen* screen);
    void ShowQuestionScreenLater(UIScreen* screen);
    std::string TransitionFlags() const;

    void NetworkErrorOption1Clicked();
    void NetworkErrorOption2Clicked();
    void HideNotification();
    static void ShowErrorPopup(toolkit::UIPopup* popup, std::string_view analyticsName,
                               const std::vector<std::string>& buttonNames,
                               const std::vector<std::string>& texts,
                               const std::vector<std::string>& buttonLabels,
                               const std::vector<Action>& actions);

    std::vector<engine::Ref<UIScreen>> _currentScreens;
    std::vector<engine::Ref<UIScreen>> _screens;
    bool _screenChangeAwaiting = false;

    engine::Event<>* _selectedEvent = nullptr;
    engine::Event<> _networkErrorOption1Event;
    engine::Event<> _networkErrorOption2Event;
    engine::Ref<toolkit::UIPopup> _errorNotificationPopup;
};
