/*
 * Checks which painters and cameras a world holds. One test sets painters in a world that then
 * ends and expects none of them to run in the next; the other builds a small scene, then changes
 * enabled state, activity, sibling order and lifetime in turn, comparing the whole camera list
 * after each stage.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ScreenCapture.h"
#include "engine/Texture.h"
#include "support/TestWorld.h"

namespace {

TEST(Painters, ANewWorldStartsWithoutThePreviousWorldsPainters) {
    // The painters capture these counters by reference, so they are declared outside both worlds.
    int paintedByCamera = 0;
    int paintedScreens = 0;
    {
        testsupport::TestWorld first;
        engine::Camera::SetPainter([&](engine::Camera&, engine::Texture&) { ++paintedByCamera; });
        engine::ScreenCapture::SetPainter([&](engine::Texture&) { ++paintedScreens; });
    }
    testsupport::TestWorld next;
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    engine::Texture target(4, 4);
    camera->RenderInto(target);
    engine::ScreenCapture::CaptureScreenshotAsTexture();
    EXPECT_EQ(paintedByCamera, 0);
    EXPECT_EQ(paintedScreens, 0);
}

// The cameras that draw, by depth, and in the order a walk through the
// scene meets them where depths are equal, whatever order they came in.
TEST(Cameras, TheEnabledOnesOfActiveObjectsByDepthThenSceneOrder) {
    testsupport::TestWorld world;
    engine::GameObject* later = engine::GameObject::Create("Later");
    engine::GameObject* first = engine::GameObject::Create("First");
    first->SetSiblingIndex(0);
    engine::GameObject* child = engine::GameObject::Create("Child", first);
    auto* onLater = later->AddComponent<engine::Camera>();
    auto* onChild = child->AddComponent<engine::Camera>();
    // Added after the child's camera yet listed before it: a parent's cameras precede its
    // children's, and cameras on one object keep the order they were added.
    auto* onFirst = first->AddComponent<engine::Camera>();
    auto* secondOnFirst = first->AddComponent<engine::Camera>();
    auto* deep = engine::GameObject::Create("Deep")->AddComponent<engine::Camera>();
    // The lowest depth goes first, though its object is the last root.
    deep->set_depth(-1);
    using List = std::vector<engine::Camera*>;
    EXPECT_EQ(engine::Camera::allCameras(), (List{deep, onFirst, secondOnFirst, onChild, onLater}));

    onFirst->set_enabled(false);
    child->SetActive(false);
    EXPECT_EQ(engine::Camera::allCameras(), (List{deep, secondOnFirst, onLater}));
    onFirst->set_enabled(true);
    child->SetActive(true);
    later->SetSiblingIndex(0);
    EXPECT_EQ(engine::Camera::allCameras(), (List{deep, onLater, onFirst, secondOnFirst, onChild}));
    engine::Object::Destroy(later);
    // Destroy is deferred, so a frame must pass before the list is compared.
    world.RunFrames(1);
    EXPECT_EQ(engine::Camera::allCameras(), (List{deep, onFirst, secondOnFirst, onChild}));
}

}  // namespace
