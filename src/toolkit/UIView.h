#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "toolkit/EventHandlers.h"
#include "toolkit/Sequence.h"
#include "toolkit/ViewAnimation.h"

namespace toolkit {

class CanvasGroup;
class Canvas;
class RectTransform;

enum class VisibilityState { Visible, NotVisible, Showing, Hiding };
const char* ToString(VisibilityState state);

// A named panel that shows and hides with animations. Every show and hide,
// animated or instant, reports its start and its finish, in that order, and
// the state reads Showing or Hiding in between. A hidden view's canvas is
// disabled, so it neither draws nor takes rays; a view that is hiding takes
// no rays either.
//
// Interruptions: a hide that starts while the view is showing stops the show
// where it stands and reports no show finish (the events go show-start,
// hide-start, hide-finish), and the same the other way round. A second show
// while showing changes nothing, unless it is instant: then the show ends at
// once and reports its finish. Showing a visible view or hiding a hidden one
// does nothing and reports nothing.
class UIView : public engine::Component, public IRaycastFilter {
public:
    enum class StartBehavior { DoNothing, Hide };

    engine::Event<> OnShowStart;
    engine::Event<> OnShowFinished;
    engine::Event<> OnHideStart;
    engine::Event<> OnHideFinished;
    // Every state change of any view, for logs and tests.
    static engine::Event<UIView*, VisibilityState> OnAnyVisibilityChanged;

    const std::string& viewCategory() const { return category_; }
    void set_viewCategory(std::string category) { category_ = std::move(category); }
    const std::string& viewName() const { return viewName_; }
    void set_viewName(std::string name) { viewName_ = std::move(name); }

    VisibilityState visibility() const { return state_; }
    // Visible or showing.
    bool IsVisible() const;
    bool IsShowing() const { return state_ == VisibilityState::Showing; }
    bool IsHiding() const { return state_ == VisibilityState::Hiding; }

    const ViewAnimation& showAnimation() const { return show_; }
    void set_showAnimation(const ViewAnimation& animation) { show_ = animation; }
    const ViewAnimation& hideAnimation() const { return hide_; }
    void set_hideAnimation(const ViewAnimation& animation) { hide_ = animation; }
    StartBehavior startBehavior() const { return startBehavior_; }
    void set_startBehavior(StartBehavior behavior) { startBehavior_ = behavior; }
    // Animations run on real time unless told otherwise, so that a paused
    // game (time scale 0) still shows its popups.
    bool ignoreTimeScale() const { return ignoreTimeScale_; }
    void set_ignoreTimeScale(bool value) { ignoreTimeScale_ = value; }
    // Also deactivate the object while hidden (its components then stop).
    bool disableGameObjectWhenHidden() const { return disableObject_; }
    void set_disableGameObjectWhenHidden(bool value) { disableObject_ = value; }

    void Show(bool instant = false);
    void Hide(bool instant = false);
    // Puts the view out of sight at once without reporting anything: for
    // views made hidden, before anyone listens.
    void SetHiddenWithoutNotify();

    // Where the view rests when shown; read when it is created.
    void SetRestValues(engine::Vector2 anchoredPosition, engine::Vector3 scale, float alpha);

    // Views registered by category and name (every view that exists).
    static std::vector<UIView*> FindViews(const std::string& category, const std::string& name);
    static void ShowView(const std::string& category, const std::string& name,
                         bool instant = false);
    static void HideView(const std::string& category, const std::string& name,
                         bool instant = false);

    bool IsRaycastLocationValid(engine::Vector2 screenPoint) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Canvas* canvas();
    CanvasGroup* group();
    void Begin(bool showing, bool instant);
    void Finish(bool showing);
    void StopAnimation();
    void ApplyRest();
    void CaptureRest();
    void ApplyHidden(const ViewAnimation& animation);
    void SetShownInScene(bool shown);
    void SetState(VisibilityState state);
    engine::Vector2 HiddenPosition(const ViewAnimation& animation);
    SequencePtr BuildAnimation(const ViewAnimation& animation, bool showing);

    std::string category_ = "General";
    std::string viewName_;
    VisibilityState state_ = VisibilityState::Visible;
    ViewAnimation show_;
    ViewAnimation hide_;
    StartBehavior startBehavior_ = StartBehavior::DoNothing;
    bool ignoreTimeScale_ = true;
    bool disableObject_ = false;

    engine::Vector2 restPosition_{};
    engine::Vector3 restScale_{1, 1, 1};
    float restAlpha_ = 1;
    bool restKnown_ = false;
    SequencePtr running_;
    // Counts begins, so that a finish of an animation that was replaced is ignored.
    int generation_ = 0;
};

}  // namespace toolkit
