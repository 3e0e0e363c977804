/*
 * Checks the pictures that ScreenshotManager and SmartScreenshotMaker take, and that the scene is
 * put back afterwards. The fixture builds a small screen for each test: a main camera, a red
 * canvas that the manager is told to hide, and a second canvas that carries the manager. A test
 * adds a blue card to the red canvas, asks for a capture, runs two frames and then looks at what
 * the callback stored. Panel positions count y from the bottom while picture rows count from the
 * top, so y flips between set-up and check.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/ScreenshotManager.h"
#include "core/SmartScreenshotMaker.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "support/RenderCheck.h"
#include "support/TestWorld.h"
#include "toolkit/Canvas.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"

namespace {

using engine::Color;
using engine::GameObject;
using testsupport::Near;
using testsupport::PixelAt;
using testsupport::RectAt;
using testsupport::Rgba;
using toolkit::RectTransform;

// The scaling cases depend on this size: 200 / 400 = 0.5 and 160 / 640 = 0.25.
constexpr int kWidth = 200;
constexpr int kHeight = 160;

class ScreenshotTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        engine::Screen::SetResolution(kWidth, kHeight);
        GameObject* cameraObject = GameObject::Create("Main Camera");
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->set_isMain(true);
        // The clear mode and the colour below are compared again after a capture in
        // AfterCaptureEverythingIsAsBefore, so change both places together.
        camera->set_clearFlags(engine::Camera::ClearFlags::Depth);
        camera->set_backgroundColor({0.1f, 0.2f, 0.3f, 1});

        ui = RectTransform::Create("UI")->gameObject()->AddComponent<toolkit::Canvas>();
        Panel("Background", ui->gameObject(), 0, 0, kWidth, kHeight, {1, 0, 0, 1});
        GameObject* shots = RectTransform::Create("Screenshots")->gameObject();
        shots->AddComponent<toolkit::Canvas>()->set_sortingOrder(100);
        manager = shots->AddComponent<ScreenshotManager>();
        manager->set_canvasesToHide({ui});
    }
    RectTransform* Panel(const char* name, GameObject* parent, float x, float y, float w, float h,
                         Color c) {
        RectTransform* rt = RectAt(name, parent, x, y, w, h);
        rt->gameObject()->AddComponent<toolkit::Image>()->set_color(c);
        return rt;
    }
    // A card at (40, 30), 100 x 80 unless asked: opaque blue except a
    // transparent 20 x 20 top-right corner.
    RectTransform* Card(float width = 100, float height = 80) {
        RectTransform* card = RectAt("Card", ui->gameObject(), 40, 30, width, height);
        Panel("Body", card->gameObject(), 0, 0, width, height - 20, {0, 0, 1, 1});
        // At the default size Body fills y 0..60 and Top fills y 60..80 for x 0..80, which leaves
        // x 80..100 of the top strip with nothing drawn.
        Panel("Top", card->gameObject(), 0, height - 20, width - 20, 20, {0, 0, 1, 1});
        return card;
    }

    engine::Camera* camera = nullptr;
    toolkit::Canvas* ui = nullptr;
    ScreenshotManager* manager = nullptr;
};

TEST_F(ScreenshotTest, CaptureKeepsTransparentCornerAndMatchesTheArea) {
    RectTransform* card = Card();
    // Half-transparent white inside the transparent corner, standing alone.
    Panel("Veil", card->gameObject(), 85, 65, 10, 10, {1, 1, 1, 0.5f});
    engine::TexturePtr picture;
    int calls = 0;
    manager->CreateScreenshot(card, card, {}, true, [&](engine::TexturePtr t) {
        picture = std::move(t);
        ++calls;
    });
    world.RunFrames(2);

    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 100);
    EXPECT_EQ(picture->height(), 80);
    // Rows from the top: the corner is the top-right 20 x 20, the veil sits
    // in it at columns 85..94, rows 5..14.
    EXPECT_EQ(PixelAt(*picture, 99, 0), (Rgba{0, 0, 0, 0}));
    // Column 82, row 17 lies in the corner but left of the veil and below it, so it must be empty
    // too.
    EXPECT_EQ(PixelAt(*picture, 82, 17), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(PixelAt(*picture, 50, 40), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(*picture, 0, 79), (Rgba{0, 0, 255, 255}));
    // Alpha 0.5 is about 128 of 255, while the colour must stay at 255: white blended onto black
    // would read near 128 there. In the loop that follows, r times a must stay under 51000. The
    // veil gives about 255 * 128 = 32640 and passes; opaque red gives 65025 and fails.
    EXPECT_TRUE(Near(PixelAt(*picture, 90, 10), {255, 255, 255, 128}, 2))
        << PixelAt(*picture, 90, 10);
    // The rest of the UI (red) never shows through.
    for (int y = 0; y < 80; y += 7)
        for (int x = 0; x < 100; x += 7)
            ASSERT_LT(PixelAt(*picture, x, y).r * PixelAt(*picture, x, y).a, 255 * 200);
}

TEST_F(ScreenshotTest, AfterCaptureEverythingIsAsBefore) {
    RectTransform* card = Card();
    GameObject* parent = card->gameObject()->parent();
    // Parent and position are noted before the capture. The scale needs no copy, as it is expected
    // to be one again.
    const engine::Vector3 local = card->transform().localPosition();
    bool uiHiddenDuringCapture = false;
    // Reading the canvas inside the callback also fixes the order: the callback runs before the
    // hidden canvas is enabled again.
    manager->CreateScreenshot(card, card, {}, true,
                              [&](engine::TexturePtr) { uiHiddenDuringCapture = !ui->enabled(); });
    world.RunFrames(2);

    EXPECT_TRUE(uiHiddenDuringCapture);
    EXPECT_TRUE(ui->enabled());
    EXPECT_EQ(camera->clearFlags(), engine::Camera::ClearFlags::Depth);
    EXPECT_EQ(camera->backgroundColor(), (Color{0.1f, 0.2f, 0.3f, 1}));
    // A render target left set on the camera, or left active, would send later drawing somewhere
    // other than the screen.
    EXPECT_FALSE(camera->targetTexture());
    EXPECT_EQ(engine::RenderTexture::active(), nullptr);
    EXPECT_EQ(card->gameObject()->parent(), parent);
    EXPECT_EQ(card->transform().localPosition(), local);
    EXPECT_EQ(card->localScale(), engine::Vector3::one());
    EXPECT_EQ(manager->GetComponent<toolkit::Canvas>()->renderMode(),
              toolkit::Canvas::RenderMode::ScreenSpaceOverlay);
}

TEST_F(ScreenshotTest, AreaLargerThanTheScreenIsScaledToFitAndOneThatFitsIsNot) {
    struct Case {
        float width, height;
        float scale;
        int pictureWidth, pictureHeight;
    };
    // The scale is the smaller of 200 / width and 160 / height, but at most 1. For 400 x 640 that
    // is min(0.5, 0.25) = 0.25, so the picture is 100 x 160.
    const Case cases[] = {
        {100, 80, 1.0f, 100, 80},
        {400, 80, 0.5f, 200, 40},    // wider: half the width fits
        {100, 640, 0.25f, 25, 160},  // taller: a quarter of the height fits
        {400, 640, 0.25f, 100, 160},
    };
    for (const Case& c : cases) {
        RectTransform* card = Card(c.width, c.height);
        card->set_anchoredPosition({0, 0});
        float scaleDuringCapture = 0;
        engine::TexturePtr picture;
        manager->CreateScreenshot(card, card, {}, true, [&](engine::TexturePtr t) {
            // Must be read here, while the card still has the scale used for the capture.
            scaleDuringCapture = card->localScale().x;
            picture = std::move(t);
        });
        world.RunFrames(2);
        ASSERT_TRUE(picture) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(scaleDuringCapture, c.scale) << c.width << "x" << c.height;
        EXPECT_EQ(picture->width(), c.pictureWidth) << c.width << "x" << c.height;
        EXPECT_EQ(picture->height(), c.pictureHeight) << c.width << "x" << c.height;
        // The extra frame lets the destroyed card leave the scene before the next case adds its
        // own.
        GameObject::Destroy(card->gameObject());
        world.RunFrames(1);
    }
}

TEST_F(ScreenshotTest, WithoutMainCameraNothingIsCalledAndTheSubtreeGoesBack) {
    camera->set_isMain(false);
    RectTransform* card = Card();
    bool called = false;
    manager->CreateScreenshot(card, card, {}, true, [&](engine::TexturePtr) { called = true; });
    world.RunFrames(2);
    // The request is dropped without a callback, so a caller can't take the callback as a sure
    // sign that the capture has ended.
    EXPECT_FALSE(called);
    EXPECT_EQ(card->gameObject()->parent(), ui->gameObject());
    EXPECT_TRUE(ui->enabled());
}

TEST_F(ScreenshotTest, SmartCaptureCopiesTheAreaOpaqueWithoutTheHiddenObjects) {
    RectTransform* card = Card();
    // The green badge covers the whole card, corner included, so both pixel checks below would see
    // green if it were still shown.
    RectTransform* badge = Panel("Badge", card->gameObject(), 0, 0, 100, 80, {0, 1, 0, 1});
    auto* maker = card->gameObject()->AddComponent<SmartScreenshotMaker>();
    maker->set_areaRectTransform(card);
    maker->set_objectsToHide({badge->gameObject()});
    engine::TexturePtr picture;
    bool badgeShownDuringCapture = true;
    maker->Capture([&](engine::TexturePtr t) {
        badgeShownDuringCapture = badge->gameObject()->activeSelf();
        picture = std::move(t);
    });
    world.RunFrames(2);

    // The red canvas is not hidden in this kind of capture, which is why the corner comes out red
    // here and empty in the manager's pictures.
    ASSERT_TRUE(picture);
    EXPECT_FALSE(badgeShownDuringCapture);
    EXPECT_TRUE(badge->gameObject()->activeSelf());
    EXPECT_EQ(picture->width(), 100);
    EXPECT_EQ(picture->height(), 80);
    EXPECT_EQ(PixelAt(*picture, 50, 40), (Rgba{0, 0, 255, 255}));
    // The transparent corner shows what lies under it on screen, opaque.
    EXPECT_EQ(PixelAt(*picture, 99, 0), (Rgba{255, 0, 0, 255}));

    // The completion stays set for a capture without one.
    picture.reset();
    // The stored lambda writes to the same locals again, so they must still be alive. The reset
    // above means only a new result can pass the check.
    maker->Capture();
    world.RunFrames(2);
    EXPECT_TRUE(picture);
}

}  // namespace
