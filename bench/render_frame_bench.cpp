// Time to draw one full frame of a busy screen at 720 x 1280 in software:
// a header, a masked scroll list of twelve rows (sliced backgrounds, avatars,
// rich-text labels, buttons), a navigation bar, and a half-transparent
// popup with its dimmed overlay on top.
//
// The references beside it are the bound of the blending alone: every drawn
// graphic's rectangle blended as one half-transparent colour, no sampling, no
// text shaping, once with the row blends the rasterizer uses and once with
// pixman's compositing (SIMD, premultiplied) of the same areas; and the
// screen's scaled pictures drawn by the rasterizer and by pixman's bilinear
// filter. The frame and the row-blend bound are measured at both step widths
// of the row blends: four pixels (any x86-64) and eight (AVX2).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <memory>
#include <vector>
#include <string>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/ScreenCapture.h"
#include "support/RenderCheck.h"
#include "support/TestWorld.h"
#include "toolkit/Canvas.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/CanvasRenderer.h"
#include "toolkit/DrawOrder.h"
#include "toolkit/Graphic.h"
#include "toolkit/PixelSpans.h"
#include "toolkit/Image.h"
#include "toolkit/Rasterizer.h"
#include "toolkit/RectMask2D.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Sprite.h"
#include "toolkit/Text.h"

namespace {

using engine::Color;
using engine::GameObject;
using toolkit::RectTransform;

using testsupport::RectAt;

// Positions are relative to the parent and count up from its bottom edge: the header at y 1130
// with height 150 ends at the screen's top, 1280.
toolkit::Image* Fill(const char* name, GameObject* parent, float x, float y, float w, float h,
                     Color c) {
    auto* image = RectAt(name, parent, x, y, w, h)->gameObject()->AddComponent<toolkit::Image>();
    image->set_color(c);
    return image;
}

// Builds on Fill, so the tint is simply the image's colour; the sprite and the sliced type are
// what set it apart from a flat rectangle.
toolkit::Image* Sliced(const char* name, GameObject* parent, float x, float y, float w, float h,
                       const toolkit::SpritePtr& sprite, Color tint) {
    toolkit::Image* image = Fill(name, parent, x, y, w, h, tint);
    image->set_sprite(sprite);
    image->set_type(toolkit::Image::Type::Sliced);
    return image;
}

toolkit::Text* Label(const char* name, GameObject* parent, float x, float y, float w, float h,
                     std::string text, float size, Color c) {
    auto* label = RectAt(name, parent, x, y, w, h)->gameObject()->AddComponent<toolkit::Text>();
    label->set_text(std::move(text));
    label->set_fontSize(size);
    label->set_color(c);
    return label;
}

// A rounded-looking panel sprite: 64 x 64 with 16-pixel borders, a soft edge.
toolkit::SpritePtr PanelSprite() {
    auto texture = std::make_shared<engine::Texture>(64, 64, Color::white());
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Distance to the nearest side, so the fade follows the square outline: the outermost
            // ring gets alpha 0, the next ones 0.25, 0.5 and 0.75, and from the fifth ring inwards
            // the white fill stays as it is.
            const int edge = std::min(std::min(x, 63 - x), std::min(y, 63 - y));
            if (edge < 4)
                texture->SetPixel(x, y, {1, 1, 1, edge / 4.0f});
        }
    // Borders of 16 leave a 32 x 32 middle to stretch. The four-pixel fade lies wholly within the
    // borders, so it must stay narrower than they are if the soft edge is not to be stretched with
    // the middle.
    return toolkit::Sprite::Create(texture, {0, 0, 64, 64}, {16, 16, 16, 16});
}

// An opaque gradient in which neighbouring pixels differ, so scaling it has real sampling to do,
// unlike a picture of one colour.
toolkit::SpritePtr AvatarSprite() {
    auto texture = std::make_shared<engine::Texture>(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            texture->SetPixel(x, y, {x / 128.0f, y / 128.0f, 0.6f, 1});
    return toolkit::Sprite::Create(texture);
}

// Graphics created later are meant to lie over earlier ones, so the order of the calls is part of
// the scene: background, header, list, navigation bar, then the overlay with its popup. The root's
// name matters too, because BM_BusyScreenDrawOnly finds it as "Canvas". Positions and sizes here
// are repeated by hand in ScaledPictures, so a change to the avatars or icons needs one there as
// well.
void BuildBusyScreen() {
    const auto panel = PanelSprite();
    const auto avatar = AvatarSprite();
    GameObject* canvas = RectTransform::Create("Canvas")->gameObject();
    canvas->AddComponent<toolkit::Canvas>();

    Fill("Background", canvas, 0, 0, 720, 1280, {0.12f, 0.16f, 0.3f, 1});
    GameObject* header =
        Sliced("Header", canvas, 0, 1130, 720, 150, panel, {0.2f, 0.3f, 0.6f, 1})->gameObject();
    Label("Title", header, 40, 40, 640, 80, "<b>Games</b> <size=70%>(12 waiting)</size>", 56,
          Color::white());

    RectTransform* viewport = RectAt("Viewport", canvas, 0, 160, 720, 960);
    viewport->gameObject()->AddComponent<toolkit::RectMask2D>();
    // The content is taller than the viewport and hangs out at both ends, from -200 to 1200
    // against 0 to 960, which gives the mask something to cut.
    GameObject* content =
        RectAt("Content", viewport->gameObject(), 0, -200, 720, 1400)->gameObject();
    // Rows are 116 apart and 108 high, leaving gaps of 8. In viewport coordinates row 2 spans 852
    // to 960 and just fits, row 10 spans -76 to 32 and is cut by the lower edge, and rows 0, 1 and
    // 11 fall wholly outside. That leaves nine rows with a visible avatar.
    for (int row = 0; row < 12; ++row) {
        const std::string name = "Row" + std::to_string(row);
        GameObject* item = Sliced(name.c_str(), content, 20, 1400 - (row + 1) * 116.0f, 680, 108,
                                  panel, {0.95f, 0.95f, 1, 1})
                               ->gameObject();
        Fill("AvatarFrame", item, 12, 10, 88, 88, {0.1f, 0.1f, 0.2f, 1});
        Fill("Avatar", item, 16, 14, 80, 80, Color::white())->set_sprite(avatar);
        Label("Name", item, 116, 54, 380, 44, "<b>Player " + std::to_string(row + 1) + "</b>", 30,
              {0.1f, 0.1f, 0.2f, 1});
        // The countdown varies by row, for example 63 % 60 = 3 for row 9, so the labels do not all
        // carry the same string.
        Label("Topic", item, 116, 12, 380, 40,
              "Topic: <i>World history</i> <color=#CC3333>" + std::to_string(row * 7 % 60) +
                  "s left</color>",
              22, {0.3f, 0.3f, 0.4f, 1});
        GameObject* button =
            Sliced("Play", item, 520, 24, 144, 60, panel, {0.2f, 0.7f, 0.3f, 1})->gameObject();
        Label("Label", button, 0, 0, 144, 60, "<b>PLAY</b>", 26, Color::white())
            ->set_alignment(toolkit::TextAnchor::MiddleCenter);
    }

    GameObject* nav = Fill("NavBar", canvas, 0, 0, 720, 150, {0.08f, 0.1f, 0.2f, 1})->gameObject();
    static const char* const tabs[] = {"Home", "Games", "Shop", "Ranks", "Chat"};
    // Tabs are 130 wide at steps of 140, so they stand 10 apart and the last one ends at 574 + 130
    // = 704, inside the 720 of the bar.
    for (int i = 0; i < 5; ++i) {
        GameObject* tab = Fill(tabs[i], nav, 14 + i * 140.0f, 20, 130, 110, {0.2f, 0.25f, 0.45f, 1})
                              ->gameObject();
        // Centred across the tab (35 + 60 + 35 = 130). On the screen the first icon starts at x 14
        // + 35 = 49 and y 20 + 40 = 60.
        Fill("Icon", tab, 35, 40, 60, 60, Color::white())->set_sprite(avatar);
        Label("Label", tab, 0, 4, 130, 32, tabs[i], 20, Color::white())
            ->set_alignment(toolkit::TextAnchor::MiddleCenter);
    }

    // Covers the whole screen, so every pixel of the frame is blended once more. The popup is its
    // child and therefore comes on top of the dimming, not under it.
    GameObject* overlay = Fill("Overlay", canvas, 0, 0, 720, 1280, {0, 0, 0, 0.6f})->gameObject();
    GameObject* popup =
        Sliced("Popup", overlay, 80, 400, 560, 480, panel, {1, 1, 1, 1})->gameObject();
    // The panel's own colour is fully opaque; it is the group's alpha that makes the popup
    // translucent.
    popup->AddComponent<toolkit::CanvasGroup>()->set_alpha(0.9f);
    Label("Title", popup, 40, 360, 480, 80, "<b>Out of coins!</b>", 40, {0.1f, 0.1f, 0.2f, 1})
        ->set_alignment(toolkit::TextAnchor::MiddleCenter);
    Label("Message", popup, 40, 140, 480, 200,
          "Watch a short video to earn <color=#E0A000><b>50 coins</b></color>, or visit the shop "
          "to get more. Coins unlock new characters and power-ups.",
          26, {0.2f, 0.2f, 0.3f, 1});
    Sliced("Watch", popup, 40, 40, 220, 80, panel, {0.2f, 0.6f, 0.9f, 1});
    Sliced("Shop", popup, 300, 40, 220, 80, panel, {0.9f, 0.6f, 0.2f, 1});
}

// The busy screen in a fresh world, laid out by one frame.
struct BusyScreen {
    // Declared first, so the world exists before the constructor body creates objects in it.
    testsupport::TestWorld world;
    engine::Texture frame{720, 1280};
    BusyScreen() {
        engine::Debug::SetConsoleOutput(false);
        engine::Screen::SetResolution(720, 1280);
        BuildBusyScreen();
        // BM_BusyScreenDrawOnly and DrawnAreas read the rectangles without stepping the world
        // themselves, so they rely on this frame having placed them.
        world.RunFrames(1);
    }
};

using toolkit::PixelSpans;

// Row blends of the width the benchmark's argument names, for one run.
struct StepWidth {
    // The argument is cast straight to the enum, so a benchmark using this must be registered
    // through AtEachWidth or with other valid Width values.
    explicit StepWidth(const benchmark::State& state) {
        PixelSpans::set_width(static_cast<PixelSpans::Width>(state.range(0)));
    }
    // The width is a setting shared by the whole process. Putting the widest back keeps one run's
    // choice from leaking into benchmarks that set none, such as BM_BusyScreenDrawOnly.
    ~StepWidth() { PixelSpans::set_width(PixelSpans::widest()); }
    // Reports the width in force, not the one asked for, so it has to be called while the
    // StepWidth object is still alive.
    static std::string Label() {
        return PixelSpans::width() == PixelSpans::Width::Eight  ? "eight pixels a step"
               : PixelSpans::width() == PixelSpans::Width::Four ? "four pixels a step"
                                                                : "one pixel a step";
    }
};

void AtEachWidth(benchmark::internal::Benchmark* b) {
    b->ArgName("width")
        ->Arg(static_cast<int>(PixelSpans::Width::Four))
        ->Arg(static_cast<int>(PixelSpans::Width::Eight))
        ->Unit(benchmark::kMillisecond);
}

void BM_BusyScreenFrame(benchmark::State& state) {
    BusyScreen screen;
    // Set after the screen is built, so the set-up frame runs at the width left from before and
    // only the timed loop depends on this one.
    const StepWidth width(state);
    engine::Texture& frame = screen.frame;
    for (auto _ : state) {
        engine::ScreenCapture::PaintScreen(frame);
        // Makes the pixel buffer count as used, so the compiler cannot drop the drawing as work
        // without a reader.
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetLabel("720x1280, layout included, " + StepWidth::Label());
}
BENCHMARK(BM_BusyScreenFrame)->Apply(AtEachWidth);

// Skips PaintScreen and walks the canvas directly, over rectangles laid out once by BusyScreen. It
// takes no width argument and so runs at whatever width is in force.
void BM_BusyScreenDrawOnly(benchmark::State& state) {
    BusyScreen screen;
    engine::Texture& frame = screen.frame;
    GameObject* canvas = screen.world.world().Find("Canvas");
    for (auto _ : state) {
        // Each pass starts from the same black pixels; otherwise translucent graphics would blend
        // over the result of the pass before.
        frame.Fill(Color::black());
        toolkit::Rasterizer rasterizer(frame);
        // The source rectangle and the target have the same size, so one canvas unit is one pixel
        // and the fit adds no scaling.
        toolkit::CanvasRenderer::DrawTree(
            canvas, toolkit::WorldToPixels::Fit({0, 0, 720, 1280}, 720, 1280), rasterizer);
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetLabel("720x1280, drawing only");
}
BENCHMARK(BM_BusyScreenDrawOnly)->Unit(benchmark::kMillisecond);

// The pixel rectangles the busy screen's graphics cover, clipped to the frame.
std::vector<toolkit::PixelBox> DrawnAreas() {
    std::vector<toolkit::PixelBox> areas;
    for (const toolkit::DrawOrder::Entry& entry : toolkit::DrawOrder::Collect()) {
        const engine::Rect r = entry.graphic->rectTransform()->worldRect();
        // The casts drop fractions towards zero, and the intersection trims what hangs over the
        // frame's edges, so the row loops that use these boxes never write outside the buffer.
        const toolkit::PixelBox box = toolkit::PixelBox{static_cast<int>(r.x), static_cast<int>(r.y),
                                                        static_cast<int>(r.xMax()),
                                                        static_cast<int>(r.yMax())}
                                          .Intersect({0, 0, 720, 1280});
        if (!box.IsEmpty())
            areas.push_back(box);
    }
    return areas;
}

// Alpha 128 of 255 is about one half, so no blend can be shortened to a plain copy or skipped.
const std::uint8_t kBoundColour[4] = {200, 120, 40, 128};

// Boxes are half-open, so x1 - x0 is the width. Overlapping areas count once for each box, as they
// are blended that often: the background and the overlay alone give 2 x 921,600 pixels, twice the
// frame.
long long PixelsOf(const std::vector<toolkit::PixelBox>& areas) {
    long long pixels = 0;
    for (const toolkit::PixelBox& box : areas)
        pixels += static_cast<long long>(box.x1 - box.x0) * (box.y1 - box.y0);
    return pixels;
}

void BM_BlendBoundOfTheSameAreas(benchmark::State& state) {
    BusyScreen screen;
    const StepWidth width(state);
    engine::Texture& frame = screen.frame;
    // Collected once before the timing, so the loop holds only the clear and the blends.
    const std::vector<toolkit::PixelBox> areas = DrawnAreas();
    const std::uint8_t* colour = kBoundColour;
    const long long pixels = PixelsOf(areas);
    for (auto _ : state) {
        frame.Fill(Color::black());
        // The offset assumes rows packed without padding, 720 pixels of 4 bytes: for y 1 and x0 80
        // it is (720 + 80) * 4 = 3200. A frame of another width would need the 720 changed.
        for (const toolkit::PixelBox& box : areas)
            for (int y = box.y0; y < box.y1; ++y)
                toolkit::PixelSpans::BlendColorOpaqueRow(
                    frame.data() + (static_cast<std::size_t>(y) * 720 + box.x0) * 4,
                    static_cast<std::size_t>(box.x1 - box.x0), colour);
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["areas"] = static_cast<double>(areas.size());
    state.counters["pixels"] = static_cast<double>(pixels);
    state.SetLabel("720x1280, every drawn rectangle blended once, " + StepWidth::Label());
}
BENCHMARK(BM_BlendBoundOfTheSameAreas)->Apply(AtEachWidth);

// A picture of ours as a pixman image over the same pixels. pixman's SIMD
// paths are for a8r8g8b8 (B, G, R, A bytes on a little-endian machine) and
// not for our R, G, B, A order, which it composites about six times slower;
// read as a8r8g8b8, our bytes come back in their places with red and blue
// named the other way round, which compositing does not mind.
pixman_image_t* PixmanImageOf(const engine::Texture& texture) {
    return pixman_image_create_bits(
        PIXMAN_a8r8g8b8, texture.width(), texture.height(),
        reinterpret_cast<std::uint32_t*>(const_cast<std::uint8_t*>(texture.data())),
        static_cast<int>(texture.pitch()));
}

void BM_PixmanBlendOfTheSameAreas(benchmark::State& state) {
    BusyScreen screen;
    engine::Texture& frame = screen.frame;
    const std::vector<toolkit::PixelBox> areas = DrawnAreas();
    pixman_image_t* target = PixmanImageOf(frame);
    // The same colour, premultiplied and in 16 bits a channel, as pixman
    // takes it; our first byte is what pixman calls blue.
    auto premultiplied = [](int c) {
        // Adding 127 rounds the division to the nearest: 200 gives 25727 / 255 = 100, where the
        // exact value is 100.4. The factor 257 widens 8 bits to 16 so that 255 becomes exactly
        // 65535; 100 becomes 25700.
        return static_cast<std::uint16_t>((c * kBoundColour[3] + 127) / 255 * 257);
    };
    // The fields run red, green, blue, alpha, so the colour's bytes go in as 2, 1, 0 to match the
    // swapped naming. Alpha is only widened, not multiplied by itself.
    const pixman_color_t colour = {premultiplied(kBoundColour[2]), premultiplied(kBoundColour[1]),
                                   premultiplied(kBoundColour[0]),
                                   static_cast<std::uint16_t>(kBoundColour[3] * 257)};
    pixman_image_t* solid = pixman_image_create_solid_fill(&colour);
    for (auto _ : state) {
        frame.Fill(Color::black());
        for (const toolkit::PixelBox& box : areas)
            pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, target, 0, 0, 0, 0, box.x0,
                                     box.y0, box.x1 - box.x0, box.y1 - box.y0);
        benchmark::DoNotOptimize(frame.data());
    }
    // Releases pixman's wrappers only; the pixels belong to the frame, which lives until the
    // function returns.
    pixman_image_unref(solid);
    pixman_image_unref(target);
    state.counters["areas"] = static_cast<double>(areas.size());
    state.counters["pixels"] = static_cast<double>(PixelsOf(areas));
    state.SetLabel("720x1280, every drawn rectangle composited once by pixman");
}
BENCHMARK(BM_PixmanBlendOfTheSameAreas)->Unit(benchmark::kMillisecond);

// The busy screen's scaled pictures: nine avatars (128 to 80 pixels) and five
// icons (128 to 60) in a column of the frame, opaque, sampled bilinearly.
struct ScaledPicture {
    // Here y counts down from the top of the frame, as pixman takes it.
    int x, y, size;
};
std::vector<ScaledPicture> ScaledPictures() {
    std::vector<ScaledPicture> pictures;
    // The column repeats the list's geometry: x is the row's 20 plus the avatar's 16, and the step
    // is the row spacing of 116. The last avatar ends at 160 + 928 + 80 = 1168, inside the frame.
    for (int i = 0; i < 9; ++i)
        pictures.push_back({36, 160 + i * 116, 80});
    // The icons occupy y 60 to 120, above the first avatar at 160, so no two pictures overlap.
    for (int i = 0; i < 5; ++i)
        pictures.push_back({49 + i * 140, 60, 60});
    return pictures;
}

// Both coordinates stay below 128, so x ^ y does too and blue remains under 1. The exclusive-or
// makes blue jump between neighbours where red and green rise evenly.
engine::Texture AvatarPicture() {
    engine::Texture texture(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            texture.SetPixel(x, y, {x / 128.0f, y / 128.0f, (x ^ y) / 128.0f, 1});
    return texture;
}

void BM_ScaledPictures(benchmark::State& state) {
    const StepWidth width(state);
    engine::Texture frame(720, 1280, Color::black());
    const engine::Texture avatar = AvatarPicture();
    toolkit::LocalToPixels toPixels;
    // Puts local y 0 at the frame's bottom edge, with y growing upwards. The first avatar then
    // gets local y 1280 - 160 - 80 = 1040 and lands on pixel rows 160 to 240, the same place
    // pixman draws it.
    toPixels.origin = {0, 1280};
    for (auto _ : state) {
        // The opaque target fits the frame, which starts as opaque black. The frame is not cleared
        // between passes, since each one lays the same opaque pictures over the same places.
        toolkit::Rasterizer rasterizer(frame, toolkit::Rasterizer::Target::Opaque);
        // The list is rebuilt inside the timed loop here and in the pixman benchmark alike, so its
        // small cost falls on both sides.
        for (const ScaledPicture& p : ScaledPictures())
            rasterizer.DrawTexture(toPixels,
                                   {static_cast<float>(p.x), static_cast<float>(1280 - p.y - p.size),
                                    static_cast<float>(p.size), static_cast<float>(p.size)},
                                   avatar, {0, 0, 128, 128}, Color::white());
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetLabel("9 pictures 128 to 80, 5 to 60, " + StepWidth::Label());
}
BENCHMARK(BM_ScaledPictures)->Apply(AtEachWidth)->Unit(benchmark::kMicrosecond);

void BM_PixmanScaledPictures(benchmark::State& state) {
    engine::Texture frame(720, 1280, Color::black());
    const engine::Texture avatar = AvatarPicture();
    pixman_image_t* target = PixmanImageOf(frame);
    pixman_image_t* source = PixmanImageOf(avatar);
    // Without this pixman would sample the nearest pixel, and the comparison would no longer be of
    // like with like.
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    for (auto _ : state) {
        for (const ScaledPicture& p : ScaledPictures()) {
            pixman_transform_t scale;
            // A pixman transform maps target positions back to the source, so the factor is the
            // inverse of the shrinking: 128 / 80 = 1.6 source pixels per target pixel, and about
            // 2.13 for the icons. It is set anew for each picture because all of them share one
            // source image.
            pixman_transform_init_scale(&scale, pixman_double_to_fixed(128.0 / p.size),
                                        pixman_double_to_fixed(128.0 / p.size));
            pixman_image_set_transform(source, &scale);
            pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, target, 0, 0, 0, 0, p.x, p.y,
                                     p.size, p.size);
        }
        benchmark::DoNotOptimize(frame.data());
    }
    pixman_image_unref(source);
    pixman_image_unref(target);
    state.SetLabel("9 pictures 128 to 80, 5 to 60, by pixman");
}
BENCHMARK(BM_PixmanScaledPictures)->Unit(benchmark::kMicrosecond);

void BM_TextureFill(benchmark::State& state) {
    engine::Texture frame(720, 1280);
    for (auto _ : state) {
        frame.Fill({0.12f, 0.16f, 0.3f, 1});
        benchmark::DoNotOptimize(frame.data());
    }
    // Four bytes a pixel make 3,686,400 bytes a pass, the same figure as in the memset benchmark,
    // so the two rates compare directly.
    state.SetBytesProcessed(state.iterations() * 720 * 1280 * 4);
}
BENCHMARK(BM_TextureFill)->Unit(benchmark::kMicrosecond);

// A reference for BM_TextureFill: memset repeats a single byte, while a fill has to repeat a
// four-byte pixel.
void BM_MemsetOfTheSameSize(benchmark::State& state) {
    engine::Texture frame(720, 1280);
    for (auto _ : state) {
        std::memset(frame.data(), 31, frame.pitch() * 1280);
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetBytesProcessed(state.iterations() * 720 * 1280 * 4);
}
BENCHMARK(BM_MemsetOfTheSameSize)->Unit(benchmark::kMicrosecond);

}  // namespace
