/*
 * Builds small scenes under a canvas, draws them and checks chosen pixels, counts of differing
 * pixels or text measurements against values worked out by hand. The fixture sets the screen size
 * and the root canvas, and its helpers place images and labels under a given parent. Pictures come
 * by separate routes: the whole screen, one object rendered alone to a texture, or a camera
 * drawing into a target. A scene stays alive between renders in a test, so objects from an earlier
 * step are hidden, destroyed or changed before the next picture is taken.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/RenderTexture.h"
#include "engine/ScreenCapture.h"
#include "support/RenderCheck.h"
#include "support/TestWorld.h"
#include "toolkit/Canvas.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/Button.h"
#include "toolkit/CanvasRenderer.h"
#include "toolkit/PointerEventData.h"
#include "toolkit/Image.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectMask2D.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/Sprite.h"
#include "toolkit/Text.h"

namespace {

using engine::Color;
using engine::GameObject;
using testsupport::CountDiffering;
using testsupport::Near;
using testsupport::PixelAt;
using testsupport::RectAt;
using testsupport::Rgba;
using toolkit::RectTransform;

// A small screen keeps the pictures cheap; rows count from the top, the
// scene's y from the bottom, so a box at scene y lies at row H - y - height.
constexpr int kWidth = 200;
constexpr int kHeight = 160;

// Expected pixel positions in the tests are computed from kWidth and kHeight, so changing either
// constant, or the resolution set in SetUp, moves the places the tests probe.
class CanvasRendererTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        engine::Screen::SetResolution(kWidth, kHeight);
        canvas = RectTransform::Create("Canvas");
        canvas->gameObject()->AddComponent<toolkit::Canvas>();
    }
    // Position is relative to the parent's lower left corner: a child at (10, 70) in a panel at
    // (20, 20) starts at (30, 90) in the scene. The image is returned so that a test can add a
    // sprite, a type or further components to it.
    toolkit::Image* Panel(const char* name, GameObject* parent, float x, float y, float w, float h,
                          Color color) {
        auto* image =
            RectAt(name, parent, x, y, w, h)->gameObject()->AddComponent<toolkit::Image>();
        image->set_color(color);
        return image;
    }
    // The text is black, so on the black screen it leaves nothing to see. Tests that look for
    // letters either draw them over something else, compare alpha, or set another colour
    // afterwards.
    toolkit::Text* Label(const char* name, GameObject* parent, float x, float y, float w, float h,
                         std::string text) {
        auto* label = RectAt(name, parent, x, y, w, h)->gameObject()->AddComponent<toolkit::Text>();
        label->set_text(std::move(text));
        label->set_fontSize(24);
        label->set_color(Color::black());
        return label;
    }
    static toolkit::SpritePtr SolidSprite(int w, int h, Color color) {
        return toolkit::Sprite::Create(std::make_shared<engine::Texture>(w, h, color));
    }
    std::string TempPng(const std::string& name) const {
        return world.dataPath() + "/" + name + ".png";
    }

    RectTransform* canvas = nullptr;
};

// The picture the issue asks for: a panel with a label and an image under a
// half-transparent canvas group, rendered on its own to a PNG.
TEST_F(CanvasRendererTest, PanelUnderHalfTransparentGroupKeepsColourLabelAndTransparency) {
    // The root is as large as the picture rendered from it, so scene units and picture pixels
    // match one to one.
    GameObject* root = RectAt("Card", canvas->gameObject(), 0, 0, 200, 160)->gameObject();
    toolkit::Image* panel = Panel("Panel", root, 20, 20, 160, 120, {0.2f, 0.4f, 0.8f, 1});
    // The group sits on the panel itself, so its alpha applies to the panel's own fill as well as
    // to the label and the icon below it.
    panel->gameObject()->AddComponent<toolkit::CanvasGroup>()->set_alpha(0.5f);
    Label("Label", panel->gameObject(), 10, 70, 140, 40, "Hello");
    auto* icon = RectAt("Icon", panel->gameObject(), 10, 10, 40, 40)
                     ->gameObject()
                     ->AddComponent<toolkit::Image>();
    icon->set_sprite(SolidSprite(8, 8, {1, 0, 0, 1}));

    // The clear background keeps transparency in the result. The pixels hold straight alpha: the
    // panel stays at 0.2 * 255 = 51, 102 and 204 instead of being darkened, and only alpha drops
    // to 0.5 * 255, rounded to 128.
    auto rendered = toolkit::CanvasRenderer::RenderToTexture(root, 200, 160, Color::clear());
    auto png = testsupport::ThroughPng(*rendered, TempPng("card"));
    ASSERT_EQ(png->width(), 200);
    ASSERT_EQ(png->height(), 160);

    // Panel: (20, 20)-(180, 140) in the scene = columns 20..179, rows 20..139.
    const Rgba panelColour{51, 102, 204, 128};
    EXPECT_TRUE(Near(PixelAt(*png, 150, 100), panelColour)) << PixelAt(*png, 150, 100);
    // Outside the panel nothing is drawn: fully transparent.
    EXPECT_EQ(PixelAt(*png, 5, 5).a, 0);
    EXPECT_EQ(PixelAt(*png, 190, 150).a, 0);
    // Label rect: scene (30, 90)-(170, 130) = columns 30..169, rows 30..69.
    EXPECT_GT(CountDiffering(*png, 30, 30, 170, 70, panelColour), 50);
    // Rows 70..89 lie between the label, which ends at row 69, and the icon, which starts at row
    // 90, so the plain panel colour must fill them across its whole width.
    EXPECT_EQ(CountDiffering(*png, 20, 70, 180, 90, panelColour), 0);
    EXPECT_EQ(CountDiffering(*png, 100, 30, 180, 70, panelColour), 0)
        << "past the end of \"Hello\"";
    // Icon: red at half alpha over the half-transparent panel.
    const Rgba icon50{187, 34, 68, 191};
    // Alpha is 0.5 + 0.5 * 0.5 = 0.75, or 191. Red is (1 * 0.5 + 0.2 * 0.25) / 0.75 = 0.733, or
    // 187; green is 0.4 * 0.25 / 0.75, or 34, and blue 0.8 * 0.25 / 0.75, or 68. The probe is well
    // inside the icon's columns 30..69 and rows 90..129.
    EXPECT_TRUE(Near(PixelAt(*png, 50, 110), icon50, 3)) << PixelAt(*png, 50, 110);
}

TEST_F(CanvasRendererTest, ScreenDrawsCanvasesBySortingOrderAndSkipsDisabledOnes) {
    Panel("Back", canvas->gameObject(), 0, 0, 100, 100, {1, 0, 0, 1});
    RectTransform* top = RectTransform::Create("Top");
    auto* topCanvas = top->gameObject()->AddComponent<toolkit::Canvas>();
    topCanvas->set_sortingOrder(5);
    Panel("Front", top->gameObject(), 50, 0, 100, 100, {0, 1, 0, 1});
    // The canvas made first gets the higher order, so creation order alone would give the opposite
    // result. The panels overlap in columns 50..99: column 75 shows which one wins, while column
    // 125 has only the green one.
    canvas->gameObject()->GetComponent<toolkit::Canvas>()->set_sortingOrder(10);

    auto screen = testsupport::RenderScreen("sorting");
    ASSERT_EQ(screen->width(), kWidth);
    EXPECT_EQ(PixelAt(*screen, 75, kHeight - 50), (Rgba{255, 0, 0, 255})) << "higher order on top";
    EXPECT_EQ(PixelAt(*screen, 125, kHeight - 50), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(PixelAt(*screen, 180, 10), (Rgba{0, 0, 0, 255}))
        << "the screen is black where nothing draws";

    // Only the canvas component is switched off; its object and the panel below stay active, and
    // the panel must vanish all the same.
    topCanvas->set_enabled(false);
    screen = testsupport::RenderScreen();
    EXPECT_EQ(PixelAt(*screen, 125, kHeight - 50), (Rgba{0, 0, 0, 255}));
}

TEST_F(CanvasRendererTest, SlicedSpriteKeepsItsBordersAndStretchesTheCentre) {
    // A 6x6 sprite: 2-pixel blue border, green centre.
    auto texture = std::make_shared<engine::Texture>(6, 6, Color{0, 0, 1, 1});
    for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 4; ++x)
            texture->SetPixel(x, y, {0, 1, 0, 1});
    // The first four numbers are the part of the texture used, the last four the border widths.
    // Plain stretching to 60 x 40 would make the left border 20 pixels wide; slicing keeps it at
    // 2.
    auto sprite = toolkit::Sprite::Create(texture, {0, 0, 6, 6}, {2, 2, 2, 2});
    auto* image = Panel("Frame", canvas->gameObject(), 10, 10, 60, 40, Color::white());
    image->set_sprite(sprite);
    image->set_type(toolkit::Image::Type::Sliced);

    auto screen = testsupport::RenderScreen("sliced");
    // The frame covers columns 10..69 and rows 110..149.
    const int top = kHeight - 50;  // the frame's top row
    struct Probe {
        int x, y;
        Rgba expected;
    };
    // The probes take corners, the top edge, the centre and the first columns outside. Column 13
    // is the telling one: it lies just past the 2-pixel border and must be green, but would be
    // blue if the border were stretched.
    const Probe probes[] = {
        {10, top, {0, 0, 255, 255}},      {11, top + 1, {0, 0, 255, 255}},
        {68, top + 38, {0, 0, 255, 255}}, {40, top + 1, {0, 0, 255, 255}},
        {40, top + 20, {0, 255, 0, 255}}, {13, top + 20, {0, 255, 0, 255}},
        {9, top + 20, {0, 0, 0, 255}},    {70, top + 20, {0, 0, 0, 255}},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(PixelAt(*screen, p.x, p.y), p.expected, 4))
            << "at " << p.x << "," << p.y << ": " << PixelAt(*screen, p.x, p.y);
}

// A picture painted when first drawn draws as the same picture given at once,
// simple, sliced or filled, and its painter runs once, when it first shows.
TEST_F(CanvasRendererTest, ASpritePaintedOnDemandIsPaintedWhenFirstShownAndDrawsTheSame) {
    // Each call makes a new texture with the same pixels, so both kinds of sprite start from equal
    // pictures. The green spans x = 1..4 and so reaches into the 2-pixel side borders, and its
    // half alpha brings blending into the comparison.
    const auto paintFrame = [] {
        auto texture = std::make_shared<engine::Texture>(6, 6, Color{0, 0, 1, 1});
        for (int y = 2; y < 4; ++y)
            for (int x = 1; x < 5; ++x)
                texture->SetPixel(x, y, {0, 1, 0, 0.5f});
        return texture;
    };
    for (const toolkit::Image::Type type : {toolkit::Image::Type::Simple, toolkit::Image::Type::Sliced,
                                            toolkit::Image::Type::Filled}) {
        SCOPED_TRACE(static_cast<int>(type));
        int painted = 0;
        // The painter counts its runs in a local of this round, so the sprite must not be painted
        // after the round ends.
        auto onDemand = toolkit::Sprite::CreatePaintedOnDemand(
            [&] {
                ++painted;
                return paintFrame();
            },
            {0, 0, 6, 6}, {2, 2, 2, 2}, "frame");
        auto* image = Panel("Frame", canvas->gameObject(), 10, 10, 60, 40, Color::white());
        image->set_sprite(onDemand);
        image->set_type(type);
        // Set for every type, though only the filled one is meant to be cut by it.
        image->set_fillAmount(0.7f);
        // Hidden before the first render, so that this render proves a hidden image does not
        // trigger the painter.
        image->gameObject()->SetActive(false);
        testsupport::RenderScreen();
        EXPECT_EQ(painted, 0) << "not painted while hidden";
        // The size is asked for before the image has been shown; the rect given at creation
        // already says 6 x 6.
        EXPECT_EQ(onDemand->size(), (engine::Vector2{6, 6}));

        image->gameObject()->SetActive(true);
        auto shown = testsupport::RenderScreen();
        // A second render of the unchanged scene: the count of 1 below shows that the painted
        // picture is kept, not made again.
        testsupport::RenderScreen();
        EXPECT_EQ(painted, 1);
        // Only the sprite is exchanged. Rect, type and fill stay as they were, so a differing
        // pixel could come only from how the picture was supplied.
        image->set_sprite(toolkit::Sprite::Create(paintFrame(), {0, 0, 6, 6}, {2, 2, 2, 2}));
        EXPECT_EQ(testsupport::DifferingPixels(*shown, *testsupport::RenderScreen()), 0);
        // Left in place, this half-transparent frame would be drawn under the one of the next
        // round and change its pixels.
        engine::Object::DestroyImmediate(image->gameObject());
    }
}

TEST_F(CanvasRendererTest, RectMaskClipsChildrenToTheViewport) {
    RectTransform* viewport = RectAt("Viewport", canvas->gameObject(), 20, 20, 60, 60);
    viewport->gameObject()->AddComponent<toolkit::RectMask2D>();
    // The content spans (0, 0)-(200, 200) in the scene and would cover the whole screen, so black
    // pixels outside the viewport can only come from clipping.
    Panel("Content", viewport->gameObject(), -20, -20, 200, 200, {1, 1, 0, 1});

    auto screen = testsupport::RenderScreen("mask");
    EXPECT_EQ(PixelAt(*screen, 50, kHeight - 50), (Rgba{255, 255, 0, 255}));
    EXPECT_EQ(PixelAt(*screen, 19, kHeight - 50), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(PixelAt(*screen, 80, kHeight - 50), (Rgba{0, 0, 0, 255}));
    // The viewport is columns 20..79 and rows 80..139. Columns 19 and 80 above are the first ones
    // outside, and the zero tolerance here shows that no edge pixel inside is lost or faded.
    EXPECT_EQ(CountDiffering(*screen, 20, kHeight - 80, 80, kHeight - 20, {255, 255, 0, 255}, 0),
              0);
}

// A list scrolled under a header stays inside its viewport.
TEST_F(CanvasRendererTest, ScrollRectClipsItsContentToTheViewport) {
    RectTransform* viewport = RectAt("List", canvas->gameObject(), 20, 20, 60, 60);
    // No mask component is added here: the clipping has to come with the scroll rect.
    auto* scroll = viewport->gameObject()->AddComponent<toolkit::ScrollRect>();
    // The rows reach from scene y -80 to 180, past both ends of the viewport, so they would show
    // at both outside probes if they were not clipped.
    toolkit::Image* rows = Panel("Rows", viewport->gameObject(), 0, -100, 60, 260, {0, 1, 0, 1});
    scroll->set_content(rows->rectTransform());

    auto screen = testsupport::RenderScreen("scroll");
    EXPECT_EQ(PixelAt(*screen, 50, kHeight - 50), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(PixelAt(*screen, 50, kHeight - 90), (Rgba{0, 0, 0, 255})) << "above the viewport";
    EXPECT_EQ(PixelAt(*screen, 50, kHeight - 10), (Rgba{0, 0, 0, 255})) << "below the viewport";
}

TEST_F(CanvasRendererTest, RotatedAndScaledImagesCoverTheirPlacedShape) {
    // A 100 x 20 bar centred at (100, 80), turned a quarter: it stands upright.
    auto* bar = Panel("Bar", canvas->gameObject(), 50, 70, 100, 20, {1, 1, 1, 1});
    RectTransform* rt = bar->rectTransform();
    rt->set_pivot({0.5f, 0.5f});
    // The position is that of the pivot, so after the pivot moves to the middle it has to be given
    // as the bar's centre.
    rt->set_anchoredPosition({100, 80});
    rt->set_localRotation(90);
    auto screen = testsupport::RenderScreen("rotated");
    // Upright, the bar covers columns 90..109 and scene y 30..129. The probes at y 125 and 35 are
    // near its ends; column 120 was covered by the flat bar and must now be empty.
    EXPECT_EQ(PixelAt(*screen, 100, kHeight - 125).r, 255);
    EXPECT_EQ(PixelAt(*screen, 100, kHeight - 35).r, 255);
    EXPECT_EQ(PixelAt(*screen, 120, kHeight - 80).r, 0);
    EXPECT_EQ(PixelAt(*screen, 100, kHeight - 135).r, 0);

    // The turn is undone first, so that the scale works along the screen's axes. The bar becomes
    // 50 x 40 about (100, 80): columns 75..124 and scene y 60..99, with probes close to either
    // side of the left and top edges.
    rt->set_localRotation(0);
    rt->set_localScale({0.5f, 2, 1});
    screen = testsupport::RenderScreen();
    EXPECT_EQ(PixelAt(*screen, 76, kHeight - 80).r, 255);
    EXPECT_EQ(PixelAt(*screen, 74, kHeight - 80).r, 0);
    EXPECT_EQ(PixelAt(*screen, 100, kHeight - 99).r, 255);
    EXPECT_EQ(PixelAt(*screen, 100, kHeight - 101).r, 0);
}

TEST_F(CanvasRendererTest, FilledImagesShowOnlyTheirShare) {
    using Method = toolkit::Image::FillMethod;
    struct Case {
        const char* name;
        Method method;
        int origin;
        float amount;
        int litX, litY, darkX, darkY;  // rows from the top of the 100 x 100 image
    };
    // A quarter from the left lights columns 0..24, and from the right 75..99, so the horizontal
    // probes sit close to the cut. A clockwise turn from the bottom passes the left side first, so
    // half of it lights the left half.
    const Case cases[] = {
        {"horizontal from the left", Method::Horizontal, 0, 0.25f, 24, 50, 26, 50},
        {"horizontal from the right", Method::Horizontal, 1, 0.25f, 76, 50, 74, 50},
        {"vertical from the bottom", Method::Vertical, 0, 0.5f, 50, 60, 50, 40},
        {"half a clockwise turn from the bottom", Method::Radial360, 0, 0.5f, 25, 50, 75, 50},
    };
    for (const Case& c : cases) {
        // This y puts the image's top at row 0 of the screen, so the probe rows can be used
        // without conversion.
        auto* image = Panel("Fill", canvas->gameObject(), 0, kHeight - 100, 100, 100, {1, 1, 1, 1});
        image->set_type(toolkit::Image::Type::Filled);
        image->set_fillMethod(c.method);
        image->set_fillOrigin(c.origin);
        image->set_fillAmount(c.amount);
        auto screen = testsupport::RenderScreen();
        EXPECT_EQ(PixelAt(*screen, c.litX, c.litY).r, 255) << c.name;
        EXPECT_EQ(PixelAt(*screen, c.darkX, c.darkY).r, 0) << c.name;
        // A white image left from one case would light the dark probe of the next.
        image->gameObject()->SetActive(false);
    }
}

TEST_F(CanvasRendererTest, RichTextDrawsColourBoldAndSize) {
    toolkit::Text* plain = Label("Plain", canvas->gameObject(), 0, 120, 200, 40, "Wide words");
    toolkit::Text* bold = Label("Bold", canvas->gameObject(), 0, 80, 200, 40, "<b>Wide words</b>");
    // The label's own colour is white, so if the tag were ignored, the white count below would
    // show it.
    Label("Red", canvas->gameObject(), 0, 40, 200, 40, "<color=#FF0000>Red</color>")
        ->set_color(Color::white());
    toolkit::Text* big = Label("Big", canvas->gameObject(), 0, 0, 200, 40, "<size=200%>Big</size>");
    // Italics slant the same letters: the same width, other pixels.
    RectTransform* strip = RectAt("Strip", nullptr, 0, 0, kWidth, kHeight);
    // The strip has no parent and a canvas of its own, so it can be rendered without the other
    // labels.
    strip->gameObject()->AddComponent<toolkit::Canvas>();
    toolkit::Text* upright = Label("Upright", strip->gameObject(), 0, 0, 100, 40, "Slant");
    toolkit::Text* italic = Label("Italic", strip->gameObject(), 100, 0, 100, 40, "<i>Slant</i>");
    auto letters = toolkit::CanvasRenderer::RenderToTexture(strip->gameObject(), kWidth, kHeight);
    int differing = 0;
    // The two labels are 100 columns apart, so x and x + 100 are the same place in each. Alpha is
    // compared because the letters are black.
    for (int y = kHeight - 40; y < kHeight; ++y)
        for (int x = 0; x < 100; ++x)
            differing += PixelAt(*letters, x, y).a != PixelAt(*letters, x + 100, y).a ? 1 : 0;
    EXPECT_GT(differing, 20);
    EXPECT_NEAR(italic->GetPreferredValues(0).x, upright->GetPreferredValues(0).x, 6);
    // Its canvas would otherwise take part in the screen picture rendered below.
    strip->gameObject()->SetActive(false);

    EXPECT_GT(bold->GetPreferredValues(0).x, plain->GetPreferredValues(0).x);
    // The tag doubles the font size from 24 to 48; the factor 1.5 leaves room for rounding in the
    // line height.
    EXPECT_GT(big->GetPreferredValues(0).y, plain->GetPreferredValues(0).y * 1.5f);

    auto screen = testsupport::RenderScreen("richtext");
    int red = 0, white = 0;
    // Rows 80..119 are those of the "Red" label at scene y 40..79. Dark edge pixels of the letters
    // count as neither red nor white.
    for (int y = kHeight - 80; y < kHeight - 40; ++y)
        for (int x = 0; x < 200; ++x) {
            const Rgba p = PixelAt(*screen, x, y);
            red += p.r > 200 && p.g < 60 ? 1 : 0;
            white += p.g > 200 ? 1 : 0;
        }
    EXPECT_GT(red, 20);
    EXPECT_EQ(white, 0) << "the tag's colour replaces the label's";
}

TEST_F(CanvasRendererTest, CameraDrawsItsCanvasIntoATargetWithItsClearColour) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->set_clearFlags(engine::Camera::ClearFlags::SolidColor);
    camera->set_backgroundColor({0, 0, 1, 1});
    auto* own = canvas->gameObject()->GetComponent<toolkit::Canvas>();
    // The canvas needs both the render mode and the camera to be drawn through that camera.
    own->set_renderMode(toolkit::Canvas::RenderMode::ScreenSpaceCamera);
    own->set_worldCamera(camera);
    Panel("Box", canvas->gameObject(), 0, 0, 100, 80, {1, 1, 1, 1});

    // Half the screen size in each direction, so that the canvas has to be scaled to fit rather
    // than cut off.
    auto target = std::make_shared<engine::RenderTexture>(kWidth / 2, kHeight / 2);
    camera->set_targetTexture(target);
    camera->Render();
    // ReadPixels takes its pixels from the active render texture, so the target is made active
    // first and released again afterwards.
    engine::RenderTexture::set_active(target.get());
    engine::Texture read(kWidth / 2, kHeight / 2);
    read.ReadPixels({0, 0, kWidth / 2.0f, kHeight / 2.0f}, 0, 0);
    engine::RenderTexture::set_active(nullptr);

    // Scaled by half: the box covers columns 0..49 and the bottom 40 rows.
    EXPECT_EQ(PixelAt(read, 25, kHeight / 2 - 10), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(PixelAt(read, 75, kHeight / 2 - 10), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(read, 25, 10), (Rgba{0, 0, 255, 255}));
    // The screen no longer shows a canvas that draws into a target.
    auto screen = testsupport::RenderScreen();
    // This pixel lies inside the box at full size, so black shows that the canvas is left out and
    // not merely scaled.
    EXPECT_EQ(PixelAt(*screen, 25, kHeight - 10), (Rgba{0, 0, 0, 255}));

    // Without a target it draws the screen, which stays opaque under a
    // background without alpha.
    camera->set_targetTexture(nullptr);
    camera->set_backgroundColor({0, 0, 1, 0});
    screen = testsupport::RenderScreen();
    EXPECT_EQ(PixelAt(*screen, 25, kHeight - 10), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(PixelAt(*screen, 150, 10), (Rgba{0, 0, 255, 255}));
}

// A control with the colour-tint transition shows its state on its graphic:
// darker while held, faded while
// it cannot be used; the colour the scene gave it comes back afterwards,
// even when it was changed while the button was held.
TEST_F(CanvasRendererTest, ButtonShowsPressedAndDisabledOnItsBackground) {
    toolkit::Image* background = Panel("Button", canvas->gameObject(), 0, 0, 100, 100, {1, 1, 1, 1});
    auto* button = background->gameObject()->AddComponent<toolkit::Button>();
    toolkit::Selectable::ColorBlock states;
    states.pressed = {0.5f, 0.5f, 0.5f, 1};
    states.disabled = {1, 1, 1, 0.5f};
    // The colours are given while no tint transition is set, so the first press below must leave
    // the background white.
    button->set_colors(states);
    const int x = 50, y = kHeight - 50;
    toolkit::PointerEventData press;
    button->OnPointerDown(press);
    EXPECT_EQ(PixelAt(*testsupport::RenderScreen(), x, y), (Rgba{255, 255, 255, 255}))
        << "no transition: the look is the control's own";
    // The press is released before the transition changes, so that the tinted checks start from
    // the normal state.
    button->OnPointerUp(press);
    button->set_transition(toolkit::Selectable::Transition::ColorTint);

    EXPECT_EQ(PixelAt(*testsupport::RenderScreen(), x, y), (Rgba{255, 255, 255, 255}));
    button->OnPointerDown(press);
    EXPECT_TRUE(Near(PixelAt(*testsupport::RenderScreen(), x, y), {128, 128, 128, 255}));
    background->set_color({0, 1, 0, 1});
    // The tint multiplies the current colour: green 1 * 0.5 gives 128. Changing the colour during
    // the press must neither drop the tint nor be undone on release.
    EXPECT_TRUE(Near(PixelAt(*testsupport::RenderScreen(), x, y), {0, 128, 0, 255}));
    button->OnPointerUp(press);
    EXPECT_EQ(PixelAt(*testsupport::RenderScreen(), x, y), (Rgba{0, 255, 0, 255}));

    button->set_interactable(false);
    // The disabled tint halves alpha, not colour: green 255 * 0.5 over black gives 128, and the
    // screen itself stays opaque at 255.
    EXPECT_TRUE(Near(PixelAt(*testsupport::RenderScreen(), x, y), {0, 128, 0, 255}))
        << "half see-through over the black screen";
    button->set_interactable(true);
    EXPECT_EQ(PixelAt(*testsupport::RenderScreen(), x, y), (Rgba{0, 255, 0, 255}));
}

}  // namespace
