// Whole scenes drawn by the renderer against a simple reference blend: each
// graphic is drawn alone onto a see-through picture (what it contributes, as
// straight-alpha pixels), and the layers are put over the background one by
// one with colour * a + target * (1 - a) in floating point, rounded to bytes
// after each layer as a stored picture would be. The renderer's picture must
// lie within kTolerance of the reference in every channel of every pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "support/RenderCheck.h"
#include "support/TestWorld.h"
#include "toolkit/Canvas.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/CanvasRenderer.h"
#include "toolkit/DrawOrder.h"
#include "toolkit/Graphic.h"
#include "toolkit/Image.h"
#include "toolkit/RectMask2D.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Sprite.h"
#include "toolkit/Text.h"

namespace {

using engine::Color;
using engine::GameObject;
using testsupport::RectAt;

// One level for the rounding of each stored layer, one for the rounding of
// the blend itself.
constexpr int kTolerance = 2;

toolkit::Image* Fill(const char* name, GameObject* parent, float x, float y, float w, float h,
                     Color c) {
    auto* image = RectAt(name, parent, x, y, w, h)->gameObject()->AddComponent<toolkit::Image>();
    image->set_color(c);
    return image;
}

toolkit::Text* Label(const char* name, GameObject* parent, float x, float y, float w, float h,
                     const std::string& text, float size, Color c) {
    auto* label = RectAt(name, parent, x, y, w, h)->gameObject()->AddComponent<toolkit::Text>();
    label->set_text(text);
    label->set_fontSize(size);
    label->set_color(c);
    return label;
}

// A panel sprite with soft edges and a picture with a gradient: sliced,
// scaled (bilinear) and tinted drawing all take part.
toolkit::SpritePtr PanelSprite() {
    auto texture = std::make_shared<engine::Texture>(32, 32, Color::white());
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int edge = std::min(std::min(x, 31 - x), std::min(y, 31 - y));
            if (edge < 4)
                texture->SetPixel(x, y, {1, 1, 1, edge / 4.0f});
        }
    return toolkit::Sprite::Create(texture, {0, 0, 32, 32}, {8, 8, 8, 8});
}

toolkit::SpritePtr GradientSprite() {
    auto texture = std::make_shared<engine::Texture>(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            texture->SetPixel(x, y, {x / 48.0f, y / 48.0f, 0.5f, 0.3f + 0.7f * x / 48.0f});
    return toolkit::Sprite::Create(texture);
}

class CompositingReferenceTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        engine::Screen::SetResolution(360, 480);
        canvas = RectAt("Canvas", nullptr, 0, 0, 360, 480)->gameObject();
        canvas->AddComponent<toolkit::Canvas>();
    }

    // A list screen: background, sliced rows with pictures and labels in a
    // clipped viewport, a dimming overlay and a faded popup.
    void BuildListScreen() {
        const auto panel = PanelSprite();
        const auto picture = GradientSprite();
        Fill("Background", canvas, 0, 0, 360, 480, {0.12f, 0.16f, 0.3f, 1});
        GameObject* viewport = RectAt("Viewport", canvas, 0, 60, 360, 360)->gameObject();
        viewport->AddComponent<toolkit::RectMask2D>();
        for (int row = 0; row < 5; ++row) {
            auto* item = Fill("Row", viewport, 10, 290 - row * 80.0f, 340, 72, {0.95f, 0.9f, 1, 1});
            item->set_sprite(panel);
            item->set_type(toolkit::Image::Type::Sliced);
            Fill("Picture", item->gameObject(), 8, 6, 60, 60, {1, 1, 1, 1})->set_sprite(picture);
            Label("Name", item->gameObject(), 80, 30, 250, 36, "<b>Player</b> " + std::to_string(row),
                  22, {0.1f, 0.1f, 0.2f, 1});
        }
        Fill("Overlay", canvas, 0, 0, 360, 480, {0, 0, 0, 0.55f});
        auto* popup = Fill("Popup", canvas, 40, 140, 280, 200, {1, 0.97f, 0.9f, 1});
        popup->set_sprite(panel);
        popup->set_type(toolkit::Image::Type::Sliced);
        popup->gameObject()->AddComponent<toolkit::CanvasGroup>()->set_alpha(0.85f);
        Label("Message", popup->gameObject(), 20, 60, 240, 120,
              "Watch a video to earn <color=#E0A000><b>50 coins</b></color>.", 20,
              {0.2f, 0.2f, 0.3f, 1});
        Fill("Scaled", popup->gameObject(), 20, 10, 90, 45, {0.8f, 1, 0.6f, 0.9f})
            ->set_sprite(picture);
    }

    // Draws the screen with only one graphic enabled, onto a see-through picture.
    engine::TexturePtr Layer(const std::vector<toolkit::Graphic*>& graphics, std::size_t only) {
        for (std::size_t i = 0; i < graphics.size(); ++i)
            graphics[i]->set_enabled(i == only);
        auto layer = std::make_shared<engine::Texture>(360, 480, Color::clear());
        toolkit::CanvasRenderer::PaintScreen(*layer);
        return layer;
    }

    // The reference picture: every layer, bottom to top, over opaque black.
    engine::TexturePtr Reference() {
        std::vector<toolkit::Graphic*> graphics;
        for (const toolkit::DrawOrder::Entry& entry : toolkit::DrawOrder::Collect())
            graphics.push_back(entry.graphic);
        auto picture = std::make_shared<engine::Texture>(360, 480, Color::black());
        for (std::size_t k = 0; k < graphics.size(); ++k) {
            const engine::TexturePtr layer = Layer(graphics, k);
            for (std::size_t i = 0; i < 360u * 480u * 4; i += 4) {
                const std::uint8_t* s = layer->data() + i;
                std::uint8_t* d = picture->data() + i;
                const float a = s[3] / 255.0f;
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<std::uint8_t>(std::lround(s[c] * a + d[c] * (1 - a)));
            }
        }
        for (toolkit::Graphic* graphic : graphics)
            graphic->set_enabled(true);
        return picture;
    }

    static engine::TexturePtr Rendered() {
        auto picture = std::make_shared<engine::Texture>(360, 480, Color::black());
        toolkit::CanvasRenderer::PaintScreen(*picture);
        return picture;
    }

    static int LargestDifference(const engine::Texture& a, const engine::Texture& b) {
        int largest = 0;
        for (std::size_t i = 0; i < 360u * 480u * 4; ++i)
            largest = std::max(largest, std::abs(a.data()[i] - b.data()[i]));
        return largest;
    }

    GameObject* canvas = nullptr;
};

TEST_F(CompositingReferenceTest, AListScreenWithOverlayAndPopupMatchesTheReferenceBlend) {
    BuildListScreen();
    world.RunFrames(1);
    const engine::TexturePtr rendered = Rendered();
    const engine::TexturePtr reference = Reference();
    if (const char* dir = std::getenv("TEST_SNAPSHOTS")) {
        testsupport::ThroughPng(*rendered, std::string(dir) + "/rendered.png");
        testsupport::ThroughPng(*reference, std::string(dir) + "/reference.png");
    }
    EXPECT_LE(LargestDifference(*rendered, *reference), kTolerance);
    // The scene is not trivially dark: the popup and rows are there.
    EXPECT_GT(testsupport::CountDiffering(*rendered, 0, 0, 360, 480, {0, 0, 0, 255}), 10000);
}

TEST_F(CompositingReferenceTest, StackedHalfTransparentFillsMatchTheReferenceBlend) {
    const Color colours[] = {{1, 0, 0, 0.5f}, {0, 1, 0, 0.25f}, {0, 0, 1, 0.75f}, {1, 1, 1, 0.1f}};
    for (int i = 0; i < 4; ++i)
        Fill("Fill", canvas, 20.0f + i * 50, 30.0f + i * 40, 203, 251, colours[i]);
    Label("Text", canvas, 10, 400, 340, 60, "Half-transparent <i>text</i> on top", 26,
          {1, 1, 0.5f, 0.6f});
    world.RunFrames(1);
    EXPECT_LE(LargestDifference(*Rendered(), *Reference()), kTolerance);
}

}  // namespace
