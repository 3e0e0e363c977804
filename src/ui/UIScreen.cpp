/*
 * A show attaches four hooks to the view before the view starts, and each hook removes itself when
 * it runs. HideCompleted closes the cycle: it tells the listeners, resets the registered
 * components and marks the screen inactive, which removes any hooks still attached. ShowSelf and
 * HideSelf raise requests and leave the view alone. Separately, the back key searches the object
 * tree for a control to press.
 */
#include "ui/UIScreen.h"

#include <stdexcept>
#include <typeinfo>

#include "core/StringExtension.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/EventSystem.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Selectable.h"
#include "toolkit/UIView.h"
#include "ui/IResetableUI.h"
#include "ui/UIParticleController.h"

namespace {

using Hook = engine::Event<>::Handler;

}  // namespace

void UIScreen::Awake() {
    // Stored as component Refs rather than raw interface pointers; ResetAll casts each one back to
    // IResetableUI, and an empty Ref casts to null and is skipped.
    for (IResetableUI* resetable : GetComponentsInChildren<IResetableUI>(false))
        if (auto* component = dynamic_cast<engine::Component*>(resetable))
            _resetables.emplace_back(component);
    _rectTransform = toolkit::RectTransform::Of(gameObject());
    for (UIParticleController* particles : GetComponentsInChildren<UIParticleController>(true))
        _uiParticles.emplace_back(particles);
#ifdef NDEBUG
    // Builds with NDEBUG ignore the scene's debug switch.
    _debug = false;
#endif
}

void UIScreen::Start() {
    PlayParticles(false);
}

toolkit::RectTransform* UIScreen::rectTransform() const {
    return _rectTransform.get();
}

// Null is a valid result here, so the listener code can simply do nothing on an object without a
// view, where UIElement could throw.
toolkit::UIView* UIScreen::FindView() {
    if (!_uiElement)
        _uiElement = GetComponent<toolkit::UIView>();
    return _uiElement.get();
}

toolkit::UIView* UIScreen::UIElement() {
    toolkit::UIView* view = FindView();
    if (view == nullptr && !IsCarouselSlide())
        throw std::runtime_error("UIView component not found on " + gameObject()->name());
    return view;
}

std::string UIScreen::Name() {
    toolkit::UIView* view = UIElement();
    return view != nullptr ? view->viewName() : std::string();
}

std::string UIScreen::ElementCategory() {
    toolkit::UIView* view = UIElement();
    return view != nullptr ? view->viewCategory() : std::string();
}

bool UIScreen::IsVisible() {
    toolkit::UIView* view = UIElement();
    return view != nullptr && view->IsVisible();
}

std::string UIScreen::ToString() const {
    return engine::DemangledName(typeid(*this));
}

std::string UIScreen::GetAnalyticsName() {
    // An empty string means not computed yet, so a screen whose name is empty works it out again
    // on each call.
    if (_analyticsScreenName.empty())
        _analyticsScreenName = StringExtension::ToSplitByUnderscore(Name());
    return _analyticsScreenName;
}

void UIScreen::DebugLog(const std::string& log) const {
    engine::Debug::Log(ToString() + " :: " + log, this);
}

void UIScreen::set_IsActive(bool active) {
    _isActive = active;
    if (active)
        AddListeners();
    else
        RemoveListeners();
}

void UIScreen::Show(bool instantAction) {
    // The hooks go on first; otherwise the view's start notification could come before anything
    // listens to it.
    set_IsActive(true);
    if (toolkit::UIView* view = UIElement())
        view->Show(instantAction);
}

// The screen stays active until HideCompleted, since the hooks are still needed to follow the
// hide.
void UIScreen::Hide(bool instantAction) {
    if (toolkit::UIView* view = UIElement())
        view->Hide(instantAction);
}

void UIScreen::ShowSelf(bool instantAction) {
    set_IsActive(true);
    OnSelfShow.Invoke(this, instantAction);
}

void UIScreen::HideSelf(bool instantAction) {
    OnSelfHide.Invoke(this, instantAction);
}

void UIScreen::ResetAll() {
    for (const engine::Ref<engine::Component>& component : _resetables)
        if (auto* resetable = dynamic_cast<IResetableUI*>(component.get()))
            resetable->Reset();
}

void UIScreen::PlayParticles(bool play) {
    for (const engine::Ref<UIParticleController>& particles : _uiParticles) {
        if (!particles)
            continue;
        if (play)
            particles->Play();
        else
            particles->Pause();
    }
}

// A show request may arrive twice for one show (ShowSelf, then the manager's
// Show), so the hooks are removed before they are added: each runs once per
// show or hide, and the manager hears of each finish once.
void UIScreen::AddListeners() {
    toolkit::UIView* view = FindView();
    if (view == nullptr)
        return;
    RemoveListeners();
    view->OnShowStart += Hook::Bind(this, &UIScreen::ShowStarted);
    view->OnShowFinished += Hook::Bind(this, &UIScreen::ShowCompleted);
    view->OnHideStart += Hook::Bind(this, &UIScreen::HideStarted);
    view->OnHideFinished += Hook::Bind(this, &UIScreen::HideCompleted);
}

void UIScreen::RemoveListeners() {
    toolkit::UIView* view = FindView();
    if (view == nullptr)
        return;
    view->OnShowStart -= Hook::Bind(this, &UIScreen::ShowStarted);
    view->OnShowFinished -= Hook::Bind(this, &UIScreen::ShowCompleted);
    view->OnHideStart -= Hook::Bind(this, &UIScreen::HideStarted);
    view->OnHideFinished -= Hook::Bind(this, &UIScreen::HideCompleted);
}

void UIScreen::ShowStarted() {
    if (_debug)
        DebugLog("ShowStarted");
    if (IsConcurrentWithNotificationsPopups)
        CanShowGamePopups = false;
    PlayParticles(true);
    // One run per show: the next set_IsActive(true) puts the hook back.
    if (toolkit::UIView* view = FindView())
        view->OnShowStart -= Hook::Bind(this, &UIScreen::ShowStarted);
}

void UIScreen::ShowCompleted() {
    if (_debug)
        DebugLog("ShowCompleted");
    // Removed before the listeners are told, so if one of them shows the screen again, the hook
    // added by that call is kept.
    if (toolkit::UIView* view = FindView())
        view->OnShowFinished -= Hook::Bind(this, &UIScreen::ShowCompleted);
    OnShowComplete.Invoke(this);
}

void UIScreen::HideStarted() {
    if (_debug)
        DebugLog("HideStarted");
    _wasConcurrentWithScreens = IsConcurrentWithScreens;
    if (toolkit::UIView* view = FindView())
        view->OnHideStart -= Hook::Bind(this, &UIScreen::HideStarted);
}

void UIScreen::HideCompleted() {
    if (_debug)
        DebugLog("HideCompleted");
    PlayParticles(false);
    if (toolkit::UIView* view = FindView())
        view->OnHideFinished -= Hook::Bind(this, &UIScreen::HideCompleted);
    // Listeners run while the registered components are not yet reset and the screen still counts
    // as active.
    OnHideComplete.Invoke(this);
    // The qualified call bypasses a derived ResetAll and resets just the registered components.
    UIScreen::ResetAll();
    set_IsActive(false);
}

namespace {

bool IsBackControl(engine::GameObject* object) {
    for (const char* name : UIScreen::kBackControlNames)
        if (object->name() == name)
            return true;
    return false;
}

// The first back control, nearest the screen's root first, that a finger
// could press now.
engine::GameObject* FindBackControl(engine::GameObject* root) {
    // Searched level by level: a "Back" directly under the root wins over a "Close" one level
    // deeper, even if the latter's branch comes first. An inactive object is skipped with its
    // children, while a back control that cannot be pressed still has its children searched.
    std::vector<engine::GameObject*> level{root};
    while (!level.empty()) {
        std::vector<engine::GameObject*> next;
        for (engine::GameObject* object : level) {
            if (!object->activeInHierarchy())
                continue;
            if (IsBackControl(object)) {
                // A matching name alone is not enough: the object may have no Selectable, or a
                // canvas group may block it.
                auto* control = object->GetComponent<toolkit::Selectable>();
                if (control != nullptr && control->isActiveAndEnabled() &&
                    control->IsInteractable() && toolkit::CanvasGroup::AllowsInteraction(object))
                    return object;
            }
            for (std::size_t i = 0; i < object->childCount(); ++i)
                next.push_back(object->GetChild(i));
        }
        level = std::move(next);
    }
    return nullptr;
}

}  // namespace

void UIScreen::OnBackKey() {
    if (engine::GameObject* back = FindBackControl(gameObject())) {
        DebugLog("Back key presses " + back->path());
        // The click goes to the control itself, so the key takes the same path as a press on it.
        // Without a match the key does nothing.
        toolkit::EventSystem::Click(back);
    }
}
