#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/AnalyticsServices.h"
#include "engine/GameObject.h"
#include "support/UiTest.h"
#include "toolkit/RectTransform.h"
#include "toolkit/UIView.h"
#include "ui/UIScreen.h"

// A screen that writes down its hooks, in order.
class RecordingScreen : public UIScreen {
public:
    std::vector<std::string> hooks;

protected:
    void ShowStarted() override {
        UIScreen::ShowStarted();
        hooks.push_back("ShowStarted");
    }
    void ShowCompleted() override {
        UIScreen::ShowCompleted();
        hooks.push_back("ShowCompleted");
    }
    void HideStarted() override {
        UIScreen::HideStarted();
        hooks.push_back("HideStarted");
    }
    void HideCompleted() override {
        UIScreen::HideCompleted();
        hooks.push_back("HideCompleted");
    }
};

// A world with a screen-covering canvas and the analytics services recording.
class ScreenTest : public testsupport::UiTest {
protected:
    static constexpr float kScreenFade = 0.25f;

    ScreenTest() : sent(device::AnalyticsServices::InstallRecorders()) {}

    static toolkit::ViewAnimation Fade(float seconds);
    // A full-screen object under parent with a view named viewName that fades
    // in and out; hidden unless told otherwise. `fill` adds children before the
    // components wake, as a scene's layout does.
    template <typename Screen>
    Screen* AddScreen(const std::string& viewName, engine::GameObject* parent, bool hidden = true,
                      const std::function<void(engine::GameObject*)>& fill = {}) {
        engine::GameObject* go = ScreenObject(viewName, parent);
        if (fill)
            fill(go);
        Screen* screen = go->AddComponent<Screen>();
        FinishScreenObject(go, hidden);
        return screen;
    }

    // Every design event sent so far, in order.
    std::vector<std::string> DesignEvents() const;

    device::AnalyticsServices::Recorders sent;

private:
    static engine::GameObject* ScreenObject(const std::string& viewName,
                                            engine::GameObject* parent);
    static void FinishScreenObject(engine::GameObject* go, bool hidden);
};
