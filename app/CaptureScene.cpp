/*
 * Sets up what surrounds the screens: a main camera clearing to black, a launch canvas behind and
 * a screenshot canvas in front. The canvases are layered by sorting order, not by creation order.
 * The launch title hides itself on the first screen change that brings a screen, while its
 * background stays.
 */
#include "CaptureScene.h"

#include "SceneLayout.h"
#include "core/ScreenshotManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "toolkit/Canvas.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "ui/GlobalUIManager.h"

namespace {

constexpr engine::Color kLaunchBackground{0.11f, 0.16f, 0.33f, 1};
constexpr engine::Color kTitleColour{1, 0.84f, 0.25f, 1};
// The wide distance between the two orders leaves room for other canvases in between, such as
// those at order 0.
constexpr int kLaunchSortingOrder = -100;
constexpr int kScreenshotSortingOrder = 1000;

void BuildLaunchBackground() {
    toolkit::RectTransform* canvas = toolkit::RectTransform::Create("LaunchCanvas");
    canvas->gameObject()->AddComponent<toolkit::Canvas>()->set_sortingOrder(kLaunchSortingOrder);
    Stretched("Background", canvas->gameObject())
        ->gameObject()
        ->AddComponent<toolkit::Image>()
        ->set_color(kLaunchBackground);
    toolkit::RectTransform* title = Stretched("Title", canvas->gameObject());
    auto* label = title->gameObject()->AddComponent<toolkit::Text>();
    // The second line is half the font size set below: 48 against 96.
    label->set_text("<b>Quiz</b>\n<size=50%>Loading...</size>");
    label->set_fontSize(96);
    label->set_alignment(toolkit::TextAnchor::MiddleCenter);
    label->set_color(kTitleColour);
    label->set_raycastTarget(false);
    // The title stands for the loading before the first screen: once a screen
    // shows, the canvas is only the backdrop behind see-through screens.
    GlobalUIManager::OnScreenChange += [title = engine::Ref<engine::GameObject>(title->gameObject())](
                                           UIScreen* screen) {
        // A change to no screen leaves the title up. The event is static and can outlive this
        // scene, so the title is held by a reference that is tested first. Nothing here turns the
        // title on again.
        if (screen != nullptr && title)
            title->SetActive(false);
    };
}

}  // namespace

void BuildCaptureScene(engine::World& world) {
    engine::GameObject* cameraObject = world.CreateObject("Main Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->set_isMain(true);
    camera->set_clearFlags(engine::Camera::ClearFlags::SolidColor);
    camera->set_backgroundColor(engine::Color::black());

    BuildLaunchBackground();

    toolkit::RectTransform* shots = toolkit::RectTransform::Create("ScreenshotCanvas");
    shots->gameObject()->AddComponent<toolkit::Canvas>()->set_sortingOrder(kScreenshotSortingOrder);
    shots->gameObject()->AddComponent<ScreenshotManager>();
}
