#pragma once

#include <string>
#include <vector>

#include "data/MessageData.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace toolkit {
class RectTransform;
class UIView;
}  // namespace toolkit

class UIParticleController;

// Base of every screen. A screen sits on an object that also carries its
// framework view; it turns the view's four notifications into hooks that
// derived screens override (calling the base first), keeps the flags by which
// the screen manager stacks screens and gates message popups, and carries the
// history lists that the manager fills.
class UIScreen : public engine::Component {
public:
    UIScreen() = default;

    // Scene values.
    bool _debug = false;
    // The screen accepts popups opened by push messages over it.
    bool IsConcurrentWithNotificationsPopups = false;
    // The message kinds whose popups may open over this screen.
    MessageData::MessageType SuitableMessagesPopup{};
    // Gate for message popups: closed when a screen that accepts them starts
    // showing; each derived screen opens it when its content is ready.
    bool CanShowGamePopups = false;
    // Opens on top of the current screens instead of replacing them.
    bool IsConcurrentWithScreens = true;
    // The navigation bar stays visible while this screen is shown.
    bool IsConcurrentWithNavigationMenu = false;

    // The screen asks the manager to show or hide it.
    engine::Event<UIScreen*, bool> OnSelfShow;
    engine::Event<UIScreen*, bool> OnSelfHide;
    engine::Event<UIScreen*> OnShowComplete;
    engine::Event<UIScreen*> OnHideComplete;

    // Filled by the screen manager: the screens to return to when this one
    // closes, and the screens queued to show once this one has hidden.
    std::vector<engine::Ref<UIScreen>> previousScreens;
    std::vector<engine::Ref<UIScreen>> nextScreens;

    // The screen's view, looked up on its own object and cached. Throws
    // std::runtime_error when the object has none (carousel slides excepted,
    // which get null).
    toolkit::UIView* UIElement();
    std::string Name();
    std::string ElementName() { return Name(); }
    std::string ElementCategory();
    // The view is visible or showing.
    bool IsVisible();
    bool IsActive() const { return _isActive; }
    // IsConcurrentWithScreens as it was when the screen last started hiding.
    bool WasConcurrentWithScreens() const { return _wasConcurrentWithScreens; }

    virtual std::string ToString() const;
    // The view's name in snake case, computed once.
    virtual std::string GetAnalyticsName();

    void Show(bool instantAction);
    void Hide(bool instantAction);
    virtual void ShowSelf(bool instantAction);
    virtual void HideSelf(bool instantAction);
    virtual void ResetAll();
    // The phone's back key with this screen current and no popup over it:
    // presses the screen's back control, a shown and interactable button
    // named as kBackControlNames says; nothing when it shows none (home, a
    // question turn). Screens whose way back is no button override it.
    virtual void OnBackKey();
    static constexpr const char* kBackControlNames[] = {"Back", "BackButton", "Close",
                                                        "CloseButton"};
    // "<type name> :: <text>" to the debug log; tests no flag.
    void DebugLog(const std::string& log) const;

    // A carousel page is a screen without a view of its own, never registered
    // with the screen manager; the carousel's Slide answers true for itself.
    virtual bool IsCarouselSlide() const { return false; }

protected:
    void Awake() override;
    void Start() override;

    virtual void AddListeners();
    virtual void RemoveListeners();
    virtual void ShowStarted();
    virtual void ShowCompleted();
    virtual void HideStarted();
    virtual void HideCompleted();

    void set_IsActive(bool active);
    toolkit::RectTransform* rectTransform() const;

    std::vector<engine::Ref<UIParticleController>> _uiParticles;
    // Components that implement IResetableUI.
    std::vector<engine::Ref<engine::Component>> _resetables;
    engine::Ref<toolkit::RectTransform> _rectTransform;

private:
    toolkit::UIView* FindView();
    void PlayParticles(bool play);

    engine::Ref<toolkit::UIView> _uiElement;
    bool _isActive = false;
    bool _wasConcurrentWithScreens = false;
    std::string _analyticsScreenName;
};
