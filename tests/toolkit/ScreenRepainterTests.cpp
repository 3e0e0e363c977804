#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/RenderTexture.h"
#include "engine/ScenePicture.h"
#include "support/RenderCheck.h"
#include "support/TestWorld.h"
#include "toolkit/Canvas.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/CanvasRenderer.h"
#include "toolkit/Image.h"
#include "toolkit/Mask.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectMask2D.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScreenRepainter.h"
#include "toolkit/SkeletonData.h"
#include "toolkit/SkeletonGraphic.h"
#include "toolkit/Text.h"

namespace {

using testsupport::DifferingPixels;

using engine::Color;
using engine::GameObject;
using testsupport::RectAt;
using toolkit::PixelBox;
using toolkit::RectTransform;

constexpr int kWidth = 200;
constexpr int kHeight = 160;

// The screen drawn from nothing, as a window drew every frame before. The
// renderer keeps its drawing order while the scene's structure stays; here it
// is made to find it anew, so that an order kept past a change shows.
engine::Texture WholeDrawing() {
    engine::ScenePicture::MarkStructureChanged();
    engine::Texture whole(engine::Screen::width(), engine::Screen::height(), Color::black());
    toolkit::CanvasRenderer::PaintScreen(whole);
    return whole;
}

class ScreenRepainterTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        engine::Screen::SetResolution(kWidth, kHeight);
        RectTransform* back = RectTransform::Create("Back");
        back->gameObject()->AddComponent<toolkit::Canvas>();
        RectTransform* front = RectTransform::Create("Front");
        front->gameObject()->AddComponent<toolkit::Canvas>()->set_sortingOrder(1);
        Panel("Ground", back->gameObject(), 0, 0, kWidth, kHeight, {0.2f, 0.3f, 0.4f, 1});
        Panel("Red", back->gameObject(), 10, 10, 40, 30, {1, 0, 0, 1});
        Panel("Green", back->gameObject(), 30, 20, 40, 30, {0, 1, 0, 0.5f});
        RectTransform* viewport = RectAt("Viewport", back->gameObject(), 100, 20, 60, 60);
        viewport->gameObject()->AddComponent<toolkit::RectMask2D>();
        Panel("Inside", viewport->gameObject(), -20, 10, 100, 20, {1, 1, 0, 1});
        auto* group = RectAt("Group", back->gameObject(), 10, 90, 80, 50)
                          ->gameObject()
                          ->AddComponent<toolkit::CanvasGroup>();
        Panel("Grouped", group->gameObject(), 0, 0, 60, 40, {0, 0, 1, 1});
        auto* label = RectAt("Label", back->gameObject(), 100, 100, 90, 40)
                          ->gameObject()
                          ->AddComponent<toolkit::Text>();
        label->set_text("Score");
        label->set_fontSize(20);
        label->set_color(Color::white());
        picture = std::make_shared<engine::Texture>(8, 8, Color(1, 0, 1, 1));
        auto* raw = RectAt("Picture", back->gameObject(), 170, 10, 24, 24)
                        ->gameObject()
                        ->AddComponent<toolkit::RawImage>();
        raw->set_texture(picture);
        Panel("Badge", front->gameObject(), 40, 30, 20, 20, {1, 1, 1, 0.75f});
    }

    toolkit::Image* Panel(const char* name, GameObject* parent, float x, float y, float w, float h,
                          Color color) {
        auto* image =
            RectAt(name, parent, x, y, w, h)->gameObject()->AddComponent<toolkit::Image>();
        image->set_color(color);
        return image;
    }
    GameObject* Find(const std::string& path) { return world.world().Find(path); }
    toolkit::Image* ImageAt(const std::string& path) {
        return Find(path)->GetComponent<toolkit::Image>();
    }

    engine::TexturePtr picture;
    toolkit::ScreenRepainter repainter;
    engine::Texture frame;
};

// Each change draws again only part of the frame, and the frame is then the
// one a whole drawing gives, pixel for pixel.
TEST_F(ScreenRepainterTest, EachChangeRedrawsPartOfTheFrameAsAWholeDrawingWould) {
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"a move", [&] { Find("Back/Red")->GetComponent<RectTransform>()->set_anchoredPosition({60, 40}); }},
        {"a colour", [&] { ImageAt("Back/Green")->set_color({0, 1, 1, 0.25f}); }},
        {"a longer text", [&] { Find("Back/Label")->GetComponent<toolkit::Text>()->set_text("Score 1234567890"); }},
        {"a deactivation", [&] { Find("Back/Green")->SetActive(false); }},
        {"an activation", [&] { Find("Back/Green")->SetActive(true); }},
        {"a new order of siblings", [&] { Find("Back/Red")->SetSiblingIndex(5); }},
        {"a move under a mask", [&] { Find("Back/Red")->SetParent(Find("Back/Viewport"), false); }},
        {"a group's fade", [&] { Find("Back/Group")->GetComponent<toolkit::CanvasGroup>()->set_alpha(0.3f); }},
        {"a texture's pixels", [&] { picture->SetPixel(3, 3, Color::white()); }},
        {"a canvas sorted under another", [&] { Find("Front")->GetComponent<toolkit::Canvas>()->set_sortingOrder(-1); }},
        {"a mask switched off", [&] { Find("Back/Viewport")->GetComponent<toolkit::RectMask2D>()->set_enabled(false); }},
        {"a turn", [&] { Find("Back/Group")->GetComponent<RectTransform>()->set_localRotation(30); }},
        {"a fill", [&] {
             auto* image = ImageAt("Back/Group/Grouped");
             image->set_type(toolkit::Image::Type::Filled);
             image->set_fillMethod(toolkit::Image::FillMethod::Radial360);
             image->set_fillAmount(0.4f);
         }},
        {"a new panel", [&] { Panel("New", Find("Back"), 120, 5, 30, 10, {1, 0.5f, 0, 1}); }},
        {"a graphic switched off", [&] { ImageAt("Back/Green")->set_enabled(false); }},
        {"a graphic switched on", [&] { ImageAt("Back/Green")->set_enabled(true); }},
        {"a canvas sorted under the ground", [&] {
             auto* canvas = Find("Back/Group")->AddComponent<toolkit::Canvas>();
             canvas->set_sortingOrder(-1);
             canvas->set_overrideSorting(true);
         }},
        {"a canvas's own order given up", [&] {
             Find("Back/Group")->GetComponent<toolkit::Canvas>()->set_overrideSorting(false);
         }},
        {"a mask added", [&] { Find("Back/Group/Grouped")->AddComponent<toolkit::Mask>(); }},
        {"a mask's graphic hidden", [&] {
             Find("Back/Group/Grouped")->GetComponent<toolkit::Mask>()->set_showMaskGraphic(false);
         }},
        {"a graphic destroyed", [&] { engine::Object::Destroy(ImageAt("Back/Green")); }},
        {"a destruction", [&] { engine::Object::Destroy(Find("Back/Viewport")); }},
    };
    world.RunFrames(1);
    repainter.Repaint(frame);
    ASSERT_TRUE(repainter.lastWasWhole()) << "the first drawing is whole";
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        world.RunFrames(1);
        const std::vector<PixelBox> boxes = repainter.Repaint(frame);
        EXPECT_FALSE(repainter.lastWasWhole());
        EXPECT_FALSE(boxes.empty());
        const engine::Texture whole = WholeDrawing();
        EXPECT_EQ(DifferingPixels(frame, whole), 0);
    }
}

// A graphic that changes frame after frame (an animation) redraws its box
// from the backgrounds kept under it, until something under it changes or
// goes; the frame after that keeps them anew for the one after it. Each
// frame is still the whole drawing, pixel for pixel.
TEST_F(ScreenRepainterTest, AnAnimationStartsFromTheBackgroundsKeptUnderIt) {
    struct Frame {
        const char* what;
        std::function<void()> apply;
        bool fromKept;
    };
    toolkit::Image* badge = ImageAt("Front/Badge");
    auto pulse = [badge, bright = false]() mutable {
        bright = !bright;
        badge->set_color(bright ? Color(1, 1, 1, 0.9f) : Color(1, 1, 0.5f, 0.6f));
    };
    const std::vector<Frame> frames = {
        {"the first pulse", pulse, false},
        {"the next pulse", pulse, true},
        {"a pulse over a changed colour", [&] { pulse(); ImageAt("Back/Red")->set_color({0, 0, 1, 1}); }, false},
        {"a pulse after it", pulse, false},
        {"another pulse", pulse, true},
        {"a pulse over a move", [&] { pulse(); Find("Back/Green")->GetComponent<RectTransform>()->set_anchoredPosition({45, 35}); }, false},
        {"a pulse after it", pulse, false},
        {"another pulse", pulse, true},
        {"a pulse over a destruction", [&] { pulse(); engine::Object::Destroy(ImageAt("Back/Green")); }, false},
        {"a pulse after it", pulse, false},
        {"another pulse", pulse, true},
        {"a pulse over a new panel", [&] { pulse(); Panel("Under", Find("Back"), 35, 25, 10, 10, {1, 1, 1, 1}); }, false},
        {"a pulse after it", pulse, false},
        {"another pulse", pulse, true},
        {"a pulse over a deactivation", [&] { pulse(); Find("Back/Under")->SetActive(false); }, false},
        {"a pulse after it", pulse, false},
        {"another pulse", pulse, true},
    };
    world.RunFrames(1);
    repainter.Repaint(frame);
    for (const Frame& step : frames) {
        SCOPED_TRACE(step.what);
        step.apply();
        world.RunFrames(1);
        repainter.Repaint(frame);
        EXPECT_FALSE(repainter.lastWasWhole());
        EXPECT_EQ(repainter.lastBackdropsUsed() > 0, step.fromKept);
        EXPECT_EQ(DifferingPixels(frame, WholeDrawing()), 0);
    }
}

// A graphic that moves by a few pixels frame after frame (a figure breathing)
// leaves the box kept under it once; the backgrounds kept next have room
// around the box, and the frames after it start from them wherever the box
// goes inside that room. Each frame is the whole drawing, pixel for pixel.
TEST_F(ScreenRepainterTest, AWanderingAnimationStartsFromBackgroundsKeptWithRoomAroundIt) {
    struct Frame {
        engine::Vector2 at;
        bool fromKept;
    };
    RectTransform* badge = Find("Front/Badge")->GetComponent<RectTransform>();
    const engine::Vector2 start = badge->anchoredPosition();
    const std::vector<Frame> frames = {
        {{1, 0}, false},   // the first move: the box's backgrounds are kept
        {{3, 1}, false},   // out of that box: kept again, with room around
        {{0, -2}, true},   // anywhere inside the room
        {{-4, 2}, true},
        {{2, 3}, true},
        {{-5, -5}, true},
        {{60, 0}, true},   // far away: the place left starts from what was kept
        {{61, 1}, false},  // the new place's box left: kept again, with room
        {{59, 2}, true},
    };
    world.RunFrames(1);
    repainter.Repaint(frame);
    for (const Frame& step : frames) {
        SCOPED_TRACE(testing::Message() << "at " << step.at.x << ", " << step.at.y);
        badge->set_anchoredPosition({start.x + step.at.x, start.y + step.at.y});
        world.RunFrames(1);
        repainter.Repaint(frame);
        EXPECT_FALSE(repainter.lastWasWhole());
        EXPECT_EQ(repainter.lastBackdropsUsed() > 0, step.fromKept);
        EXPECT_EQ(DifferingPixels(frame, WholeDrawing()), 0);
    }
}

// A figure whose arm waves while its foot stays draws again only around the
// arm; a change of the whole figure (its colour, its place) draws it all.
// Each frame is the whole drawing, pixel for pixel, under the badge on top.
TEST_F(ScreenRepainterTest, AFigureDrawsAgainOnlyThePartsThatMoved) {
    std::string error;
    auto rig = toolkit::SkeletonData::Parse(R"({
      "bones": [{"name": "root"}, {"name": "foot", "parent": "root", "x": 10, "y": 10},
                {"name": "arm", "parent": "root", "x": 30, "y": 20}],
      "slots": [{"name": "foot", "bone": "foot", "width": 10, "height": 10, "shape": "ellipse"},
                {"name": "arm", "bone": "arm", "width": 9, "height": 23, "shape": "rounded"}],
      "skins": [{"name": "default", "attachments": {"foot": "#FFCC00", "arm": "#3366FFCC"}}],
      "animations": [{"name": "Wave", "duration": 1.0,
        "bones": {"arm": [{"time": 0, "x": 0}, {"time": 0.5, "x": 17.3}, {"time": 1, "x": 0}]}}]
    })", &error);
    ASSERT_TRUE(rig) << error;
    // Skeleton (0, 0) at screen (20, 15) from the bottom: the foot covers
    // screen x 25..35, y 20..30, the badge (40, 30) lies over the arm's way.
    RectTransform* place = RectAt("Figure", Find("Back"), 20, 15, 100, 60);
    auto* figure = place->gameObject()->AddComponent<toolkit::SkeletonGraphic>();
    figure->SetSkeletonData(rig);
    figure->animationState()->SetAnimation(0, "Wave", true);
    const int footX = 30, footRow = kHeight - 25;
    auto meetsFoot = [&](const std::vector<PixelBox>& boxes) {
        for (const PixelBox& box : boxes)
            if (box.Contains(PixelBox{footX, footRow, footX + 1, footRow + 1}))
                return true;
        return false;
    };
    world.RunFrames(1);
    repainter.Repaint(frame);
    for (int step = 0; step < 12; ++step) {
        SCOPED_TRACE(testing::Message() << "frame " << step);
        world.RunFrames(1);
        const std::vector<PixelBox> boxes = repainter.Repaint(frame);
        EXPECT_FALSE(boxes.empty()) << "the arm moves every frame";
        EXPECT_FALSE(meetsFoot(boxes));
        EXPECT_EQ(DifferingPixels(frame, WholeDrawing()), 0);
    }
    const std::vector<std::pair<const char*, std::function<void()>>> wholeChanges = {
        {"a colour", [&] { figure->set_color({1, 0.5f, 0.5f, 0.8f}); }},
        {"a move", [&] { place->set_anchoredPosition({place->anchoredPosition().x + 3, 17}); }},
    };
    for (const auto& [what, apply] : wholeChanges) {
        SCOPED_TRACE(what);
        apply();
        world.RunFrames(1);
        EXPECT_TRUE(meetsFoot(repainter.Repaint(frame)));
        EXPECT_EQ(DifferingPixels(frame, WholeDrawing()), 0);
    }
}

TEST_F(ScreenRepainterTest, AColourChangeRedrawsOnlyThatGraphicsBox) {
    world.RunFrames(1);
    repainter.Repaint(frame);
    world.RunFrames(1);
    EXPECT_TRUE(repainter.Repaint(frame).empty()) << "nothing changed, nothing is drawn";

    ImageAt("Back/Red")->set_color({0.5f, 0, 0, 1});
    world.RunFrames(1);
    const std::vector<PixelBox> boxes = repainter.Repaint(frame);
    ASSERT_EQ(boxes.size(), 1u);
    // The 40 x 30 panel at (10, 10) from the bottom, with a pixel's margin.
    const PixelBox panel{10, kHeight - 40, 50, kHeight - 10};
    EXPECT_EQ(boxes[0].Intersect(panel), panel);
    EXPECT_LE(boxes[0].Area(), (40 + 2) * (30 + 2));
    EXPECT_EQ(DifferingPixels(frame, WholeDrawing()), 0);
}

TEST_F(ScreenRepainterTest, ANewScreenSizeDrawsTheWholeFrame) {
    world.RunFrames(1);
    repainter.Repaint(frame);
    engine::Screen::SetResolution(kWidth / 2, kHeight);
    world.RunFrames(1);
    repainter.Repaint(frame);
    EXPECT_TRUE(repainter.lastWasWhole());
    EXPECT_EQ(frame.width(), kWidth / 2);
    EXPECT_EQ(DifferingPixels(frame, WholeDrawing()), 0);
}

// A camera that draws into a texture shown on the screen draws it again
// only when something it shows changed: its texture then holds what a
// drawing from nothing gives, and the screen shows it.
TEST_F(ScreenRepainterTest, ACameraTextureIsDrawnAgainOnlyWhenWhatItShowsChanged) {
    auto* camera = GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->set_clearFlags(engine::Camera::ClearFlags::SolidColor);
    camera->set_backgroundColor(Color::clear());
    auto target = std::make_shared<engine::RenderTexture>(kWidth, kHeight, 0);
    camera->set_targetTexture(target);
    RectTransform* stage = RectTransform::Create("Stage");
    auto* stageCanvas = stage->gameObject()->AddComponent<toolkit::Canvas>();
    stageCanvas->set_renderMode(toolkit::Canvas::RenderMode::ScreenSpaceCamera);
    stageCanvas->set_worldCamera(camera);
    Panel("Actor", stage->gameObject(), 20, 20, 30, 30, {1, 0.5f, 0, 1});
    auto* shown = RectAt("Shown", Find("Front"), 0, 0, kWidth, kHeight)
                      ->gameObject()
                      ->AddComponent<toolkit::RawImage>();
    shown->set_texture(target->colorTexture());
    shown->set_raycastTarget(false);

    // The camera's texture against one drawn from nothing, and the screen
    // against a whole drawing.
    auto expectDrawnAsFromNothing = [&] {
        engine::Texture fresh(kWidth, kHeight);
        camera->RenderInto(fresh);
        EXPECT_EQ(DifferingPixels(target->colorBuffer(), fresh), 0);
        EXPECT_EQ(DifferingPixels(frame, WholeDrawing()), 0);
    };
    world.RunFrames(1);
    repainter.Repaint(frame);
    expectDrawnAsFromNothing();
    const std::uint64_t drawnStamp = target->colorBuffer().pictureStamp();
    world.RunFrames(1);
    EXPECT_TRUE(repainter.Repaint(frame).empty());
    EXPECT_EQ(target->colorBuffer().pictureStamp(), drawnStamp) << "nothing changed, not drawn";

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"a colour", [&] { Find("Stage/Actor")->GetComponent<toolkit::Image>()->set_color({0, 1, 0, 1}); }},
        {"a move of the canvas", [&] { stage->set_localScale({0.5f, 0.5f, 1}); }},
        {"a new panel", [&] { Panel("Extra", stage->gameObject(), 100, 60, 20, 20, {1, 1, 1, 1}); }},
        {"a deactivation", [&] { Find("Stage/Actor")->SetActive(false); }},
        {"another writer", [&] { target->colorBuffer().Fill(Color(0, 0, 1, 1)); }},
        {"a background", [&] { camera->set_backgroundColor({0.5f, 0, 0, 1}); }},
        {"a destruction", [&] { engine::Object::Destroy(Find("Stage/Extra")); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        world.RunFrames(1);
        EXPECT_FALSE(repainter.Repaint(frame).empty());
        expectDrawnAsFromNothing();
    }
}

}  // namespace

namespace {

// Copies the boxes of one picture into another of the same size.
void CopyBoxes(const engine::Texture& from, const std::vector<PixelBox>& boxes,
               engine::Texture& to) {
    for (const PixelBox& box : boxes)
        for (int y = box.y0; y < box.y1; ++y)
            std::memcpy(to.data() + static_cast<std::size_t>(y) * to.pitch() +
                            static_cast<std::size_t>(box.x0) * 4,
                        from.data() + static_cast<std::size_t>(y) * from.pitch() +
                            static_cast<std::size_t>(box.x0) * 4,
                        static_cast<std::size_t>(box.x1 - box.x0) * 4);
}

}  // namespace

// A copy of the frame (a window's pixels) brought up to date with only the
// pixels that came out changed is the whole drawing after every change, and
// a change that draws a box again to the same pixels changes none.
TEST_F(ScreenRepainterTest, ACopyTakingOnlyTheChangedPixelsStaysTheWholeDrawing) {
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool pixelsChange;
    };
    const std::vector<Change> changes = {
        {"a move", [&] { Find("Back/Red")->GetComponent<RectTransform>()->set_anchoredPosition({60, 40}); }, true},
        {"a colour the pixels cannot tell apart",
         [&] { ImageAt("Back/Group/Grouped")->set_color({0, 0, 0.9999f, 1}); }, false},
        {"a see-through colour", [&] { ImageAt("Back/Green")->set_color({0, 1, 1, 0.25f}); }, true},
        {"a longer text", [&] { Find("Back/Label")->GetComponent<toolkit::Text>()->set_text("Score 1234567890"); }, true},
        {"another move",
         [&] { Find("Back/Red")->GetComponent<RectTransform>()->set_anchoredPosition({20, 60}); }, true},
        {"one-pixel lines on every row of a cell", [&] {
             for (int row = 0; row < toolkit::ScreenRepainter::kCell; ++row)
                 ImageAt("Back/Line" + std::to_string(row))->set_color({1, 1, 1, 1});
         }, true},
    };
    // Lines one pixel high, a column apart, on each row a cell may have.
    for (int row = 0; row < toolkit::ScreenRepainter::kCell; ++row)
        Panel(("Line" + std::to_string(row)).c_str(), Find("Back"), 60 + 2 * row,
              static_cast<float>(row), 1, 1, {0, 0, 0, 1});
    world.RunFrames(1);
    repainter.Repaint(frame);
    engine::Texture shown = frame;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        world.RunFrames(1);
        const std::vector<PixelBox> drawn = repainter.Repaint(frame);
        ASSERT_FALSE(drawn.empty()) << "the change drew nothing again";
        const std::vector<PixelBox>& changed = repainter.changedPixels();
        EXPECT_EQ(changed.empty(), !change.pixelsChange);
        for (const PixelBox& box : changed) {
            bool inside = false;
            for (const PixelBox& drawnBox : drawn)
                inside = inside || drawnBox.Contains(box);
            EXPECT_TRUE(inside) << "a changed cell outside the boxes drawn";
        }
        CopyBoxes(frame, changed, shown);
        EXPECT_EQ(DifferingPixels(shown, WholeDrawing()), 0);
    }
}
