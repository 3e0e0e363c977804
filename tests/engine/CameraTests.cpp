#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ScreenCapture.h"
#include "engine/Texture.h"
#include "support/TestWorld.h"

namespace {

TEST(Painters, ANewWorldStartsWithoutThePreviousWorldsPainters) {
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

}  // namespace
