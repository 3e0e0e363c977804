/*
 * Builds the screen objects for the fixture's AddScreen in two halves, so the caller can add
 * children and the screen component while the object is inactive, and turns recorded analytics
 * calls into a list of event names.
 */
#include "ScreenFixture.h"

#include <nlohmann/json.hpp>

#include "device/CallRecorder.h"
#include "toolkit/Image.h"

toolkit::ViewAnimation ScreenTest::Fade(float seconds) {
    toolkit::ViewAnimation animation;
    animation.fade.enabled = true;
    animation.fade.duration = seconds;
    return animation;
}

engine::GameObject* ScreenTest::ScreenObject(const std::string& viewName,
                                             engine::GameObject* parent) {
    toolkit::RectTransform* rt = toolkit::RectTransform::Create(viewName, parent);
    // Anchors at opposite corners with no extra size make the object fill its parent.
    rt->set_anchors({0, 0}, {1, 1});
    rt->set_sizeDelta({0, 0});
    engine::GameObject* go = rt->gameObject();
    go->SetActive(false);
    go->AddComponent<toolkit::Image>();
    toolkit::UIView* view = go->AddComponent<toolkit::UIView>();
    view->set_viewCategory("Screens");
    view->set_viewName(viewName);
    view->set_showAnimation(Fade(kScreenFade));
    view->set_hideAnimation(Fade(kScreenFade));
    return go;
}

// Activation wakes the components first; the view is then put into its hidden state without
// telling listeners, so no hide is reported during setup.
void ScreenTest::FinishScreenObject(engine::GameObject* go, bool hidden) {
    go->SetActive(true);
    if (hidden)
        go->GetComponent<toolkit::UIView>()->SetHiddenWithoutNotify();
}

std::vector<std::string> ScreenTest::DesignEvents() const {
    std::vector<std::string> names;
    // A recorded call without an "event" entry makes at() throw, so it is not passed over
    // silently.
    for (const nlohmann::json& call : sent.gameplayAnalytics->Named("design"))
        names.push_back(call.at("event").get<std::string>());
    return names;
}
