/*
 * Paints the game's icons, portraits and tiles in code and hands them out as sprites or textures.
 * Icons pass through Cached, which keeps one sprite per name and paints it on a square canvas when
 * it is first drawn, while the larger pictures call Draw at once. Some of those stay in statics
 * for the whole run, character portraits are held only weakly, and backdrops are made anew on
 * every call. Portrait colours come from two JSON files, read once. Coordinates start at the top
 * left with y growing downwards, and later shapes cover earlier ones. The caches are plain static
 * maps without a lock, so calls must stay on one thread.
 */
#include "GamePictures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "toolkit/Image.h"
#include "toolkit/RichText.h"
#include "toolkit/ShapePainter.h"
#include "toolkit/SkeletonData.h"

namespace pictures {

namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using toolkit::ShapePainter;

// Icons are drawn on a 96-pixel square: sharp at the sizes the screens use
// (40 to 96 units) and smoothed when the renderer scales them down.
constexpr int kIcon = 96;
constexpr Color kWhite{1, 1, 1, 1};

// Scales the three colour channels and leaves alpha alone. The clamp lets factors above 1 lighten
// without leaving the range: a blue of 0.78 times 1.35 gives 1.053, which is stored as 1.
Color Shade(Color c, float factor) {
    return {std::clamp(c.r * factor, 0.0f, 1.0f), std::clamp(c.g * factor, 0.0f, 1.0f),
            std::clamp(c.b * factor, 0.0f, 1.0f), c.a};
}

Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

using Drawing = std::function<void(ShapePainter&)>;

// The drawing runs before this returns, so a lambda passed straight to Draw may capture locals by
// reference. One passed to Cached runs later and has to capture by value.
engine::TexturePtr Draw(int width, int height, Color background, const Drawing& drawing) {
    auto texture = std::make_shared<engine::Texture>(width, height, background);
    ShapePainter painter(*texture);
    drawing(painter);
    return texture;
}

// One sprite per name, painted the first time it is drawn: screens are built
// at start with every icon they may show, and most are never opened.
toolkit::SpritePtr Cached(const std::string& name, const Drawing& drawing) {
    // The name is the whole key: once a sprite exists, the drawing passed with the same name is
    // ignored. Whatever changes the picture must therefore be part of the name, as the place is
    // for medals.
    static std::map<std::string, toolkit::SpritePtr> made;
    // A reference into a std::map stays valid when other names are added, so the new sprite can be
    // assigned through it.
    toolkit::SpritePtr& sprite = made[name];
    if (!sprite)
        sprite = toolkit::Sprite::CreatePaintedOnDemand(
            [drawing] { return Draw(kIcon, kIcon, Color::clear(), drawing); },
            Rect{0, 0, kIcon, kIcon}, {}, name);
    return sprite;
}

// The inner corners lie at 0.45 of the outer radius; an outer radius of 21 puts them at 9.45.
void Star(ShapePainter& p, Vector2 at, float outer, Color colour) {
    p.FillStar(at, 5, outer, outer * 0.45f, colour);
}

void DrawCoin(ShapePainter& p) {
    const Vector2 c{48, 48};
    p.FillCircle(c, 44, {0.8f, 0.5f, 0.08f, 1});
    p.FillCircle(c, 39, {1, 0.78f, 0.2f, 1});
    p.StrokeCircle(c, 30, 3, {0.86f, 0.58f, 0.1f, 1});
    Star(p, c, 21, {1, 0.93f, 0.6f, 1});
    p.FillEllipse({34, 26}, {12, 6}, {1, 1, 1, 0.35f});
}

void DrawFiftyFifty(ShapePainter& p) {
    const Vector2 c{48, 48};
    const Color back{0.52f, 0.3f, 0.78f, 1};
    p.FillCircle(c, 44, back);
    p.StrokeCircle(c, 41, 3, Shade(back, 1.35f));
    // Angles are in degrees, with 0 pointing right and 90 pointing up. So 90 to 270 is the left
    // half, drawn solid, and -90 to 90 the right half, drawn faint.
    p.FillPie(c, 30, 90, 270, kWhite);
    p.FillPie(c, 30, -90, 90, {1, 1, 1, 0.3f});
    // A bar in the background colour parts the halves. It runs from 12 to 84 while the pie spans
    // 18 to 78, so the cut goes right through.
    p.StrokeLine({48, 12}, {48, 84}, 6, back);
}

void DrawTimeExtension(ShapePainter& p) {
    const Color rim{0.16f, 0.66f, 0.86f, 1};
    const Color dark{0.07f, 0.1f, 0.22f, 1};
    const Vector2 c{44, 54};
    p.FillRoundedRect({34, 4, 20, 10}, 3, rim);
    p.StrokeLine({44, 12}, {44, 20}, 6, rim);
    p.FillCircle(c, 36, rim);
    p.FillCircle(c, 29, kWhite);
    // The hands run from the centre, 22 up and 16 to the right, so the clock reads three.
    p.StrokeLine(c, {44, 32}, 5, dark);
    p.StrokeLine(c, {60, 54}, 5, dark);
    p.FillCircle(c, 4, dark);
    const Vector2 plus{74, 74};
    // The badge is drawn after the clock because it overlaps the clock's lower right rim.
    p.FillCircle(plus, 19, {0.3f, 0.74f, 0.38f, 1});
    p.StrokeLine({64, 74}, {84, 74}, 6, kWhite);
    p.StrokeLine({74, 64}, {74, 84}, 6, kWhite);
}

void DrawTrophy(ShapePainter& p) {
    const Color gold{1, 0.78f, 0.2f, 1};
    const Color deep{0.82f, 0.55f, 0.1f, 1};
    // Handles go first, so that the cup painted next covers the places where they join it.
    p.StrokeArc({24, 30}, 13, 6, 90, 270, deep);
    p.StrokeArc({72, 30}, 13, 6, -90, 90, deep);
    p.FillRoundedRect({22, 10, 52, 22}, 4, gold);
    // The range 180 to 360 is the lower half of the circle, which gives the bowl its round bottom.
    p.FillPie({48, 30}, 26, 180, 360, gold);
    p.FillRoundedRect({42, 52, 12, 18}, 2, deep);
    p.FillRoundedRect({28, 68, 40, 10}, 3, gold);
    p.FillRoundedRect({22, 78, 52, 12}, 3, {0.55f, 0.32f, 0.18f, 1});
    Star(p, {48, 30}, 11, {1, 0.93f, 0.6f, 1});
    p.FillEllipse({34, 18}, {6, 3}, {1, 1, 1, 0.4f});
}

void DrawCalendar(ShapePainter& p) {
    const Color red{0.9f, 0.28f, 0.3f, 1};
    p.FillRoundedRect({10, 16, 76, 72}, 10, red);
    // The white page starts 18 below the top of the red sheet, which leaves the red header showing
    // between 16 and 34.
    p.FillRoundedRect({10, 34, 76, 54}, 10, kWhite);
    // A strip with square corners covers the page's rounded top corners, so the header ends in a
    // straight edge. Its height of 10 matches the corner radius.
    p.FillRoundedRect({10, 34, 76, 10}, 0, kWhite);
    for (float x : {30.0f, 66.0f})
        p.FillRoundedRect({x - 4, 8, 8, 18}, 4, {0.3f, 0.32f, 0.4f, 1});
    const Color grey{0.7f, 0.73f, 0.8f, 1};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            p.FillRoundedRect({22.0f + col * 19, 48.0f + row * 18, 12, 11}, 2, grey);
    // Marks the last day: the cell in row 1, column 2 starts at (60, 66) and is 12 by 11, so its
    // middle is close to (66, 71).
    p.FillCircle({66, 71}, 9, {1, 0.78f, 0.2f, 1});
}

void DrawMissions(ShapePainter& p) {
    p.FillRoundedRect({16, 10, 64, 80}, 8, {0.62f, 0.42f, 0.25f, 1});
    p.FillRoundedRect({23, 20, 50, 63}, 3, kWhite);
    p.FillRoundedRect({34, 4, 28, 14}, 4, {0.55f, 0.58f, 0.66f, 1});
    const Color green{0.3f, 0.74f, 0.38f, 1};
    for (int i = 0; i < 3; ++i) {
        // The three lines sit at 34, 51 and 68. Each tick goes down 4 and then up 8 around its
        // line.
        const float y = 34.0f + i * 17;
        p.StrokeLine({29, y}, {33, y + 4}, 4, green);
        p.StrokeLine({33, y + 4}, {40, y - 4}, 4, green);
        p.StrokeLine({46, y}, {66, y}, 4, {0.7f, 0.73f, 0.8f, 1});
    }
}

void DrawMedal(ShapePainter& p, int place) {
    // Places other than 1, 2 and 3 keep this blue metal.
    Color metal{0.45f, 0.55f, 0.8f, 1};
    if (place == 1)
        metal = {1, 0.8f, 0.2f, 1};
    else if (place == 2)
        metal = {0.8f, 0.82f, 0.88f, 1};
    else if (place == 3)
        metal = {0.82f, 0.52f, 0.26f, 1};
    // The ribbons come before the disc, which hides their crossed lower ends.
    p.FillPolygon({{22, 4}, {42, 4}, {56, 40}, {40, 44}}, {0.86f, 0.28f, 0.3f, 1});
    p.FillPolygon({{74, 4}, {54, 4}, {40, 40}, {56, 44}}, {0.2f, 0.5f, 0.9f, 1});
    const Vector2 c{48, 62};
    p.FillCircle(c, 30, Shade(metal, 0.75f));
    p.FillCircle(c, 25, metal);
    Star(p, c, 14, Shade(metal, 1.2f));
}

void DrawCoinPile(ShapePainter& p) {
    // Stacks of coins seen from the side, a whole coin leaning on them.
    const Color rim{0.8f, 0.5f, 0.08f, 1};
    const Color face{1, 0.78f, 0.2f, 1};
    auto stack = [&](float x, int coins) {
        for (int i = 0; i < coins; ++i) {
            // Coins are laid from the bottom up, 9 apart, so each covers the top of the one below.
            // Five coins end at 84 - 36 = 48 and seven at 84 - 54 = 30.
            const float y = 84.0f - i * 9;
            p.FillRoundedRect({x - 17, y - 5, 34, 10}, 5, rim);
            p.FillRoundedRect({x - 17, y - 7, 34, 8}, 4, face);
        }
    };
    stack(22, 5);
    stack(56, 7);
    p.FillCircle({70, 62}, 22, rim);
    p.FillCircle({70, 62}, 18, face);
    Star(p, {70, 62}, 10, {1, 0.93f, 0.6f, 1});
    p.FillEllipse({62, 50}, {6, 3}, {1, 1, 1, 0.4f});
}

void DrawGift(ShapePainter& p) {
    const Color box{0.86f, 0.28f, 0.3f, 1};
    const Color ribbon{1, 0.84f, 0.25f, 1};
    p.FillRoundedRect({14, 44, 68, 46}, 6, box);
    p.FillRoundedRect({8, 32, 80, 16}, 5, Shade(box, 1.15f));
    p.FillRoundedRect({42, 32, 12, 58}, 2, ribbon);
    // Each loop of the bow is two arcs, one from 200 to 340 below and one from 20 to 160 above,
    // which leaves a gap of 40 degrees at its left and right.
    p.StrokeArc({36, 26}, 10, 6, 200, 340, ribbon);
    p.StrokeArc({60, 26}, 10, 6, 200, 340, ribbon);
    p.StrokeArc({36, 26}, 10, 6, 20, 160, ribbon);
    p.StrokeArc({60, 26}, 10, 6, 20, 160, ribbon);
}

void DrawChest(ShapePainter& p) {
    const Color wood{0.62f, 0.38f, 0.2f, 1};
    const Color dark{0.4f, 0.23f, 0.12f, 1};
    const Color gold{1, 0.78f, 0.2f, 1};
    // The lid, raised over a glint of coins, then the box and its bands.
    p.FillRoundedRect({10, 18, 76, 30}, 12, Shade(wood, 1.1f));
    p.FillEllipse({48, 50}, {32, 7}, gold);
    p.FillRoundedRect({10, 46, 76, 42}, 6, wood);
    p.FillRoundedRect({10, 44, 76, 6}, 2, dark);
    for (float x : {22.0f, 74.0f})
        p.FillRoundedRect({x - 4, 18, 8, 70}, 2, gold);
    p.FillRoundedRect({40, 50, 16, 18}, 3, gold);
    p.FillCircle({48, 58}, 3, dark);
    Star(p, {30, 30}, 6, {1, 1, 1, 0.7f});
}

// Copies a picture into the painter's texture, scaled to a square of the
// side around the centre, blended over what is there.
void Stamp(ShapePainter& p, const engine::Texture& picture, Vector2 centre, float side) {
    // The copy starts at the whole pixel at or before the square's left edge: centre 30 and side
    // 52 give 4.
    const int x0 = static_cast<int>(std::floor(centre.x - side / 2));
    const int y0 = static_cast<int>(std::floor(centre.y - side / 2));
    // One pixel more than the rounded-up side, since a square that starts between two pixels
    // touches an extra one. Samples that fall outside the picture are skipped below.
    const int span = static_cast<int>(std::ceil(side)) + 1;
    // Source pixels per target pixel, for example 96 / 52, about 1.85. The width serves both
    // directions, so the picture has to be square.
    const float scale = static_cast<float>(picture.width()) / side;
    for (int y = y0; y < y0 + span; ++y)
        for (int x = x0; x < x0 + span; ++x) {
            // Four samples a pixel keep the smaller copy smooth.
            float r = 0, g = 0, b = 0, a = 0;
            for (float dy : {0.25f, 0.75f})
                for (float dx : {0.25f, 0.75f}) {
                    const float u = (x + dx - (centre.x - side / 2)) * scale;
                    const float v = (y + dy - (centre.y - side / 2)) * scale;
                    // Tested before the cast to int, which cuts towards zero: a u of -0.4 would
                    // otherwise read column 0 and smear the edge outwards.
                    if (u < 0 || v < 0 || u >= picture.width() || v >= picture.height())
                        continue;
                    const Color c = picture.GetPixel(static_cast<int>(u), static_cast<int>(v));
                    // Colours are weighted by their alpha, so that clear pixels at a shape's edge
                    // do not darken the mix.
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            // Dividing by a undoes the weighting, and the test keeps that from being a division by
            // zero. Skipped and clear samples still count in a / 4: two opaque white samples out
            // of four give white at alpha 0.5.
            if (a > 0)
                p.Blend(x, y, {r / a, g / a, b / a, 1}, a / 4);
        }
}

// White icons: shapes in white, holes cut where the background shows.
void DrawWhite(ShapePainter& p, Icon icon) {
    switch (icon) {
        case Icon::Home:
            p.FillPolygon({{48, 8}, {90, 46}, {6, 46}}, kWhite);
            p.FillRoundedRect({18, 40, 60, 48}, 5, kWhite);
            // Erasing stays on for the rest of a case, so solid shapes must be drawn before this
            // switch and holes after it.
            p.set_erasing(true);
            p.FillRoundedRect({40, 60, 16, 28}, 3, kWhite);
            break;
        case Icon::Games:
            // Two crossed swords: blade, guard, pommel.
            p.StrokeLine({30, 66}, {82, 14}, 8, kWhite);
            p.StrokeLine({66, 66}, {14, 14}, 8, kWhite);
            p.StrokeLine({18, 56}, {40, 78}, 8, kWhite);
            p.StrokeLine({78, 56}, {56, 78}, 8, kWhite);
            p.StrokeLine({26, 70}, {16, 80}, 7, kWhite);
            p.StrokeLine({70, 70}, {80, 80}, 7, kWhite);
            p.FillCircle({14, 82}, 6, kWhite);
            p.FillCircle({82, 82}, 6, kWhite);
            break;
        case Icon::Topics:
            // The tiles start at 10 and 50 and are 36 wide, which leaves a gap of 4 between them.
            for (int row = 0; row < 2; ++row)
                for (int col = 0; col < 2; ++col)
                    p.FillRoundedRect({10.0f + col * 40, 10.0f + row * 40, 36, 36}, 8, kWhite);
            break;
        case Icon::Characters:
            p.FillCircle({48, 28}, 19, kWhite);
            p.FillEllipse({48, 90}, {36, 38}, kWhite);
            p.set_erasing(true);
            // Cuts a flat gap from 45 to 55 between the head, which ends at 47, and the shoulders,
            // which begin at 52.
            p.FillEllipse({48, 50}, {30, 5}, kWhite);
            break;
        case Icon::Shop:
            // The handle's ends stop at 36, just inside the bag that starts at 34, so no gap shows
            // between them.
            p.StrokeArc({48, 36}, 16, 7, 0, 180, kWhite);
            p.FillRoundedRect({14, 34, 68, 54}, 9, kWhite);
            p.set_erasing(true);
            p.FillCircle({34, 48}, 4, kWhite);
            p.FillCircle({62, 48}, 4, kWhite);
            break;
        case Icon::Chat:
            p.FillRoundedRect({6, 12, 84, 58}, 18, kWhite);
            p.FillPolygon({{22, 60}, {46, 60}, {16, 88}}, kWhite);
            p.set_erasing(true);
            for (float x : {28.0f, 48.0f, 68.0f})
                p.FillCircle({x, 41}, 6, kWhite);
            break;
        case Icon::Settings: {
            const Vector2 c{48, 48};
            for (int i = 0; i < 8; ++i) {
                // Eight teeth, 45 degrees apart. They start 26 from the centre, inside the disc of
                // radius 30, so each one joins it.
                const float a = i * 3.14159265f / 4;
                const Vector2 d{std::cos(a), std::sin(a)};
                p.StrokeLine({c.x + d.x * 26, c.y + d.y * 26}, {c.x + d.x * 38, c.y + d.y * 38}, 14,
                             kWhite);
            }
            p.FillCircle(c, 30, kWhite);
            p.set_erasing(true);
            p.FillCircle(c, 12, kWhite);
            break;
        }
        case Icon::Back:
            p.StrokeLine({62, 16}, {30, 48}, 12, kWhite);
            p.StrokeLine({30, 48}, {62, 80}, 12, kWhite);
            break;
        case Icon::Close:
            p.StrokeLine({22, 22}, {74, 74}, 11, kWhite);
            p.StrokeLine({74, 22}, {22, 74}, 11, kWhite);
            break;
        case Icon::Lock:
            p.StrokeArc({48, 42}, 18, 9, 0, 180, kWhite);
            // The legs carry the arc's ends, at 48 - 18 = 30 and 48 + 18 = 66, down into the body,
            // which starts at 46.
            p.StrokeLine({30, 42}, {30, 50}, 9, kWhite);
            p.StrokeLine({66, 42}, {66, 50}, 9, kWhite);
            p.FillRoundedRect({18, 46, 60, 44}, 8, kWhite);
            p.set_erasing(true);
            p.FillCircle({48, 62}, 6, kWhite);
            p.StrokeLine({48, 64}, {48, 76}, 6, kWhite);
            break;
        case Icon::Play:
            p.FillPolygon({{26, 12}, {84, 48}, {26, 84}}, kWhite);
            break;
        case Icon::Next:
            // Back's chevron turned to point onwards.
            p.StrokeLine({34, 16}, {66, 48}, 12, kWhite);
            p.StrokeLine({66, 48}, {34, 80}, 12, kWhite);
            break;
    }
    // Cases that cut holes arrive here with erasing still on; switching it off lets a caller paint
    // normally with the same painter.
    p.set_erasing(false);
}

// These names are cache keys as well, so each icon needs its own. A value without a case would get
// the shared name at the end and with it whichever picture was cached there first.
const char* IconName(Icon icon) {
    switch (icon) {
        case Icon::Home: return "icon_home";
        case Icon::Games: return "icon_games";
        case Icon::Topics: return "icon_topics";
        case Icon::Characters: return "icon_characters";
        case Icon::Shop: return "icon_shop";
        case Icon::Chat: return "icon_chat";
        case Icon::Settings: return "icon_settings";
        case Icon::Back: return "icon_back";
        case Icon::Close: return "icon_close";
        case Icon::Lock: return "icon_lock";
        case Icon::Play: return "icon_play";
        case Icon::Next: return "icon_next";
    }
    return "icon";
}

// What the portraits need of a character: its background and its skin.
struct CharacterLook {
    // These colours remain wherever the files give none: an unknown slug, an unreadable
    // background, or a skin without the slot.
    Color background{0.3f, 0.3f, 0.4f, 1};
    Color head{0.85f, 0.76f, 0.65f, 1};
    Color body{0.6f, 0.6f, 0.6f, 1};
    Color arm{0.5f, 0.5f, 0.5f, 1};
};

// Joins the two files: the character list gives slug, background and skin name, and the skeleton
// gives the colours of that skin's parts. If either file fails, the map stays empty and LookOf
// answers with the plain look for every slug.
std::map<std::string, CharacterLook> ReadLooks() {
    std::map<std::string, CharacterLook> looks;
    const std::string folder = CLIENT_ASSETS_DIR;
    std::string error;
    toolkit::SkeletonDataPtr skeleton =
        toolkit::SkeletonData::LoadFile(folder + "/skeletons/character.json", &error);
    std::ifstream in(folder + "/data/characters.json");
    // With exceptions turned off, a missing or malformed file yields a discarded value, which the
    // is_object test below turns away.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!skeleton || !doc.is_object() || !doc.contains("characters") ||
        !doc["characters"].is_array()) {
        engine::Debug::LogWarning("Portraits: the character colours cannot be read; plain ones used");
        return looks;
    }
    // Slots and attachments run in parallel, the attachment at index i belonging to the slot at
    // index i, and the loop stops at the shorter list. Where the skin has nothing for the slot,
    // out keeps the value it came with.
    auto slotColour = [&](const toolkit::SkeletonData::Skin& skin, const char* slot, Color& out) {
        for (std::size_t i = 0; i < skeleton->slots.size() && i < skin.attachments.size(); ++i)
            if (skeleton->slots[i].name == slot && skin.attachments[i])
                out = *skin.attachments[i];
    };
    for (const nlohmann::json& item : doc["characters"]) {
        if (!item.is_object() || !item.contains("slug") || !item["slug"].is_string())
            continue;
        const std::string slug = item["slug"].get<std::string>();
        CharacterLook look;
        if (item.contains("background") && item["background"].is_string())
            if (auto colour = toolkit::RichText::ParseColor(item["background"].get<std::string>()))
                look.background = *colour;
        // A character that names no skin uses the one called like its slug.
        const std::string skinName =
            item.contains("skin") && item["skin"].is_string() ? item["skin"].get<std::string>() : slug;
        if (const auto* skin = skeleton->FindSkin(skinName)) {
            slotColour(*skin, "head", look.head);
            slotColour(*skin, "body", look.body);
            slotColour(*skin, "arm_front", look.arm);
        }
        // If a slug occurs twice, the later record wins.
        looks[slug] = look;
    }
    return looks;
}

// The files are read on the first call only, so later changes to them, or a failed first read,
// last until the program restarts. The returned reference points into a static and stays valid.
const CharacterLook& LookOf(const std::string& slug) {
    static const std::map<std::string, CharacterLook> looks = ReadLooks();
    static const CharacterLook plain;
    const auto it = looks.find(slug);
    return it != looks.end() ? it->second : plain;
}

// This is the 32-bit FNV-1a hash. Its result depends on the bytes alone, so a name keeps its
// colour from run to run, which std::hash does not promise. The unsigned char keeps bytes above
// 127 from being sign-extended, and the multiplication is meant to wrap.
std::uint32_t NameHash(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

// Converts hue, saturation and value to RGB, with the hue as a fraction of the circle, not below
// 0. The circle has six sectors and f is the position inside one. Hue 0.5, saturation 0.45 and
// value 0.7 give sector 3 and f 0, so p is 0.385, q is 0.7 and the result is {0.385, 0.7, 0.7}.
Color HueColour(float hue, float saturation, float value) {
    const float h = std::fmod(hue, 1.0f) * 6;
    const int sector = static_cast<int>(h);
    const float f = h - sector;
    const float p = value * (1 - saturation), q = value * (1 - saturation * f),
                t = value * (1 - saturation * (1 - f));
    switch (sector % 6) {
        case 0: return {value, t, p, 1};
        case 1: return {q, value, p, 1};
        case 2: return {p, value, t, 1};
        case 3: return {p, q, value, 1};
        case 4: return {t, p, value, 1};
        default: return {value, p, q, 1};
    }
}

}  // namespace

toolkit::SpritePtr Coin() {
    return Cached("coin", DrawCoin);
}
toolkit::SpritePtr FiftyFifty() {
    return Cached("fifty_fifty", DrawFiftyFifty);
}
toolkit::SpritePtr TimeExtension() {
    return Cached("time_extension", DrawTimeExtension);
}
toolkit::SpritePtr Trophy() {
    return Cached("trophy", DrawTrophy);
}
toolkit::SpritePtr Calendar() {
    return Cached("calendar", DrawCalendar);
}
toolkit::SpritePtr Missions() {
    return Cached("missions", DrawMissions);
}
toolkit::SpritePtr Medal(int place) {
    // The place is copied into the lambda because the painting happens after this function has
    // returned.
    return Cached("medal_" + std::to_string(place), [place](ShapePainter& p) { DrawMedal(p, place); });
}
toolkit::SpritePtr CoinPile() {
    return Cached("coin_pile", DrawCoinPile);
}
toolkit::SpritePtr Gift() {
    return Cached("gift", DrawGift);
}
toolkit::SpritePtr Chest() {
    return Cached("chest", DrawChest);
}

toolkit::SpritePtr Pack(Goods goods) {
    // The default would also take Combo, but the combo drawing returns before it calls this.
    const auto icon = [goods] {
        switch (goods) {
            case Goods::FiftyFifty: return FiftyFifty();
            case Goods::TimeExtension: return TimeExtension();
            default: return Coin();
        }
    };
    const std::string name = "pack_" + std::to_string(static_cast<int>(goods));
    // The single icons are asked for inside the drawing, so building a pack's sprite does not
    // paint them; they are painted when the pack itself is first drawn.
    return Cached(name, [goods, icon](ShapePainter& p) {
        if (goods == Goods::Combo) {
            // One of each, the coin in front.
            Stamp(p, *FiftyFifty()->texture(), {30, 36}, 52);
            Stamp(p, *TimeExtension()->texture(), {66, 36}, 52);
            Stamp(p, *Coin()->texture(), {48, 64}, 56);
            return;
        }
        // Three in a heap: two behind, one in front.
        const engine::Texture& picture = *icon()->texture();
        // Stamped from back to front, with the front copy a little larger, 60 against 54.
        Stamp(p, picture, {30, 38}, 54);
        Stamp(p, picture, {66, 38}, 54);
        Stamp(p, picture, {48, 62}, 60);
    });
}

toolkit::SpritePtr CheckMark() {
    return Cached("check_mark", [](ShapePainter& p) {
        p.FillCircle({48, 48}, 44, {1, 0.84f, 0.25f, 1});
        const Color ink{0.07f, 0.1f, 0.22f, 1};
        p.StrokeLine({26, 50}, {42, 66}, 11, ink);
        p.StrokeLine({42, 66}, {70, 32}, 11, ink);
    });
}

toolkit::SpritePtr NoAds() {
    return Cached("no_ads", [](ShapePainter& p) {
        p.FillRoundedRect({18, 26, 60, 44}, 8, {0.93f, 0.94f, 0.98f, 1});
        p.FillPolygon({{40, 36}, {40, 60}, {60, 48}}, {0.2f, 0.45f, 0.85f, 1});
        const Color red{0.9f, 0.25f, 0.25f, 1};
        p.StrokeCircle({48, 48}, 40, 9, red);
        // The bar reaches 28 * 1.414, about 39.6, from the centre, so its ends land on the ring of
        // radius 40.
        p.StrokeLine({20, 20}, {76, 76}, 9, red);
    });
}

toolkit::SpritePtr WhiteIcon(Icon icon) {
    return Cached(IconName(icon), [icon](ShapePainter& p) { DrawWhite(p, icon); });
}

toolkit::SpritePtr ColouredIcon(Icon icon, Color colour) {
    // The channels go into the name so that each tint gets its own sprite: a red of 0.98 adds
    // "0.980000".
    const std::string name = std::string(IconName(icon)) + "_" + std::to_string(colour.r) + "_" +
                             std::to_string(colour.g) + "_" + std::to_string(colour.b);
    return Cached(name, [icon, colour](ShapePainter& p) {
        DrawWhite(p, icon);
        engine::Texture& t = p.target();
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x) {
                // Only the colour is replaced. The drawn alpha is kept and scaled, so holes and
                // smoothed edges survive: an edge pixel at 0.5 with a tint alpha of 0.8 ends at
                // 0.4.
                Color c = t.GetPixel(x, y);
                t.SetPixel(x, y, {colour.r, colour.g, colour.b, c.a * colour.a});
            }
    });
}

// Painted on the first call and then shared by all callers, so writing into the texture would
// change it everywhere it is shown.
engine::TexturePtr DefaultAvatar() {
    static engine::TexturePtr avatar = Draw(128, 128, {0.42f, 0.46f, 0.62f, 1}, [](ShapePainter& p) {
        const Color figure{0.8f, 0.83f, 0.92f, 1};
        p.FillCircle({64, 48}, 24, figure);
        // The ellipse is centred on the bottom edge, so only its upper half shows, as shoulders.
        p.FillEllipse({64, 128}, {46, 44}, figure);
    });
    return avatar;
}

engine::TexturePtr RandomPlayer() {
    static engine::TexturePtr die = Draw(128, 128, {0.3f, 0.4f, 0.7f, 1}, [](ShapePainter& p) {
        p.FillRoundedRect({22, 22, 84, 84}, 16, kWhite);
        const Color pip{0.07f, 0.1f, 0.22f, 1};
        for (Vector2 at : {Vector2{44, 44}, Vector2{84, 44}, Vector2{64, 64}, Vector2{44, 84},
                           Vector2{84, 84}})
            p.FillCircle(at, 7, pip);
    });
    return die;
}

// Twenty characters have a portrait each, of which a screen shows a few:
// they are kept while something shows them and drawn again when next asked.
engine::TexturePtr CharacterPortrait(const std::string& slug) {
    static std::map<std::string, std::weak_ptr<engine::Texture>> made;
    // An unknown slug and one whose texture has been freed both give null here, and both lead to a
    // new drawing.
    engine::TexturePtr portrait = made[slug].lock();
    if (portrait)
        return portrait;
    const CharacterLook& look = LookOf(slug);
    // Capturing look by reference works because Draw runs the lambda at once and LookOf returns a
    // static entry.
    portrait = Draw(128, 128, look.background, [&look](ShapePainter& p) {
        p.FillCircle({64, 58}, 52, WithAlpha(Shade(look.background, 1.5f), 0.6f));
        // Arms and body run past the bottom edge, 92 + 60 = 152 against 128, so their lower
        // rounded corners stay out of the picture.
        p.FillRoundedRect({22, 92, 84, 60}, 26, look.arm);
        p.FillRoundedRect({32, 88, 64, 60}, 22, look.body);
        p.FillCircle({64, 56}, 30, look.head);
        const Color eye{0.1f, 0.1f, 0.15f, 1};
        p.FillCircle({53, 52}, 4, eye);
        p.FillCircle({75, 52}, 4, eye);
        p.StrokeArc({64, 60}, 13, 3.5f, 210, 330, eye);
    });
    made[slug] = portrait;
    return portrait;
}

engine::TexturePtr LockedCharacterPortrait(const std::string& slug) {
    static std::map<std::string, std::weak_ptr<engine::Texture>> made;
    engine::TexturePtr portrait = made[slug].lock();
    if (portrait)
        return portrait;
    // This strong reference keeps the plain portrait alive while it is copied, as the cache alone
    // would not. The dimming goes into a new texture, so screens showing the plain one are not
    // affected.
    const engine::TexturePtr face = CharacterPortrait(slug);
    portrait = std::make_shared<engine::Texture>(face->width(), face->height());
    for (int y = 0; y < face->height(); ++y)
        for (int x = 0; x < face->width(); ++x)
            portrait->SetPixel(x, y, Shade(face->GetPixel(x, y), 0.4f));
    ShapePainter p(*portrait);
    // A padlock over the dimmed face: shackle, body, keyhole.
    const Color metal{1, 1, 1, 0.9f};
    // The shackle ends at 64 - 15 = 49 and 64 + 15 = 79, where the legs take over and reach into
    // the body that starts at 60.
    p.StrokeArc({64, 56}, 15, 7, 0, 180, metal);
    p.StrokeLine({49, 56}, {49, 62}, 7, metal);
    p.StrokeLine({79, 56}, {79, 62}, 7, metal);
    p.FillRoundedRect({40, 60, 48, 36}, 7, metal);
    p.FillCircle({64, 74}, 5, Color{0.07f, 0.1f, 0.22f, 1});
    p.StrokeLine({64, 76}, {64, 86}, 5, Color{0.07f, 0.1f, 0.22f, 1});
    made[slug] = portrait;
    return portrait;
}

engine::TexturePtr EmptyCharacterPlace() {
    static engine::TexturePtr place = Draw(128, 128, {0.12f, 0.17f, 0.34f, 1}, [](ShapePainter& p) {
        // A faint figure still to come.
        const Color shadow{1, 1, 1, 0.08f};
        // The head ends at 76 and the body begins at 84. Overlapping shapes this faint would show
        // a brighter patch where they met.
        p.FillCircle({64, 52}, 24, shadow);
        p.FillRoundedRect({30, 84, 68, 60}, 26, shadow);
    });
    return place;
}

engine::TexturePtr CharacterBackdrop(Color colour) {
    constexpr int kWidth = 180, kHeight = 110;
    // Not cached: each call paints a new texture, so a caller that needs it again should keep it.
    return Draw(kWidth, kHeight, colour, [colour](ShapePainter& p) {
        // Darker towards the top, a light behind the character, a floor.
        for (int y = 0; y < kHeight; ++y) {
            // The factor grows from 0.55 in the top row through 0.775 at y = 55 to almost 1 in the
            // last row.
            const float shade = 0.55f + 0.45f * static_cast<float>(y) / kHeight;
            const Color row = Shade(colour, shade);
            for (int x = 0; x < kWidth; ++x)
                p.Blend(x, y, row, 1);
        }
        p.FillEllipse({kWidth * 0.5f, kHeight * 0.5f}, {80, 52}, {1, 1, 1, 0.06f});
        // The smaller ellipse lies over the larger one, so the light is strongest in the middle
        // and fades in two steps.
        p.FillEllipse({kWidth * 0.5f, kHeight * 0.5f}, {52, 36}, {1, 1, 1, 0.05f});
        // The floor starts at 110 * 0.84 = 92.4 and is 22 high, which takes it past the bottom
        // edge and leaves no strip uncovered.
        p.FillRoundedRect({0, kHeight * 0.84f, static_cast<float>(kWidth), kHeight * 0.2f}, 0,
                          WithAlpha(Shade(colour, 0.5f), 0.8f));
    });
}

engine::TexturePtr TopicPlaceholder(const std::string& name) {
    static std::map<std::string, engine::TexturePtr> made;
    // A reference to the map's entry, so the assignment below also fills the cache. Tiles are held
    // strongly and stay for the whole run.
    engine::TexturePtr& tile = made[name];
    if (tile)
        return tile;
    // The hash is reduced to whole degrees and then to a fraction below 1, as HueColour expects:
    // 90 degrees becomes 0.25.
    const float hue = static_cast<float>(NameHash(name) % 360) / 360.0f;
    const Color back = name.empty() ? Color{0.24f, 0.34f, 0.62f, 1} : HueColour(hue, 0.45f, 0.7f);
    tile = Draw(128, 128, back, [](ShapePainter& p) {
        const Color mark{1, 1, 1, 0.9f};
        // A question mark: the arc runs from the bottom round the right and over the top to the
        // left, and its lower end at 46 + 20 = 66 is where the stem begins.
        p.StrokeArc({64, 46}, 20, 12, -90, 180, mark);
        p.StrokeLine({64, 66}, {64, 76}, 12, mark);
        p.FillCircle({64, 98}, 8, mark);
    });
    return tile;
}

// Gives the same picture a second name without painting a copy. The lambda holds the source
// sprite, so that stays alive, and its texture is asked for only on demand. The rectangle and
// border are read right away, so picture must not be null.
toolkit::SpritePtr Renamed(const toolkit::SpritePtr& picture, const std::string& name) {
    return toolkit::Sprite::CreatePaintedOnDemand([picture] { return picture->texture(); },
                                                  picture->rect(), picture->border(), name);
}

void Show(toolkit::Image* image, const toolkit::SpritePtr& icon, bool keepTint) {
    if (image == nullptr)
        return;
    image->set_sprite(icon);
    image->set_type(toolkit::Image::Type::Simple);
    image->set_preserveAspect(true);
    // An image's colour tints its sprite, so white is set to show the icon's own colours unless
    // the caller wants the present tint kept.
    if (!keepTint)
        image->set_color(kWhite);
}

}  // namespace pictures
