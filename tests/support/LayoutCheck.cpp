#include "support/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <unordered_map>

#include "engine/Application.h"
#include "engine/World.h"
#include "toolkit/Canvas.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/DrawOrder.h"
#include "toolkit/EventSystem.h"
#include "toolkit/Graphic.h"
#include "toolkit/Image.h"
#include "toolkit/Mask.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectMask2D.h"
#include "toolkit/RectTransform.h"
#include "toolkit/SceneSnapshot.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/Selectable.h"
#include "toolkit/Text.h"
#include "toolkit/TextLayout.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"

namespace testsupport {

namespace {

using engine::Rect;

// Pixels a box may pass its bound by before it counts: rounding of layout
// and glyph metrics.
constexpr float kSlack = 1.5f;
// Two texts overlap when their lines share more than this on both axes,
// after each line has given up this share of its height above and below
// (the line skip leaves room over and under the glyphs).
constexpr float kOverlapPixels = 2;
constexpr float kLineLeading = 0.18f;
// Below this alpha nothing is seen; at or above it a panel hides or
// separates what lies under it.
constexpr float kVisibleAlpha = 0.05f;
constexpr float kHidingAlpha = 0.95f;
constexpr float kSeparatingAlpha = 0.5f;
// A white block smaller than this on a side is a line or a dot, not a
// missing picture.
constexpr float kBlankMinimumSide = 6;
constexpr float kWhite = 0.9f;
// A popup's box is sized to what it holds: a band of bare box taller than
// this, between its parts or at its edges, is room left over. The margins
// of a well-fitted box stay well under it.
constexpr float kEmptyBandPixels = 100;
// A graphic this tall in a popup's box is a background, not a part of it.
constexpr float kBackgroundShare = 0.9f;
// A text whose ink stands out from what it is drawn on by less than this
// contrast ratio (relative luminances as the web's accessibility guidelines
// count them) is hard to read: white on gold comes out near 1.8.
constexpr double kLeastContrast = 2.0;

Rect ScreenRect() {
    return {0, 0, static_cast<float>(engine::Screen::width()),
            static_cast<float>(engine::Screen::height())};
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float left = std::max(a.x, b.x), bottom = std::max(a.y, b.y);
    const float right = std::min(a.xMax(), b.xMax()), top = std::min(a.yMax(), b.yMax());
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

bool IsEmpty(const Rect& r) { return r.width <= 0.5f || r.height <= 0.5f; }

double Luminance(const std::uint8_t* rgb) {
    double sum = 0;
    const double weights[] = {0.2126, 0.7152, 0.0722};
    for (int c = 0; c < 3; ++c) {
        const double v = rgb[c] / 255.0;
        sum += weights[c] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return sum;
}

double ContrastRatio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Whether inner lies inside outer, give or take the slack.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.xMax() <= outer.xMax() + kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

Rect Union(const std::vector<Rect>& boxes) {
    if (boxes.empty())
        return {};
    float left = 1e30f, bottom = 1e30f, right = -1e30f, top = -1e30f;
    for (const Rect& r : boxes) {
        left = std::min(left, r.x), bottom = std::min(bottom, r.y);
        right = std::max(right, r.xMax()), top = std::max(top, r.yMax());
    }
    return {left, bottom, right - left, top - bottom};
}

std::string Describe(const Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f,%.0f %.0fx%.0f)", r.x, engine::Screen::height() - r.yMax(),
                  r.width, r.height);
    return text;
}

bool IsUnder(const engine::GameObject* object, const engine::GameObject* ancestor) {
    for (const engine::GameObject* go = object; go != nullptr; go = go->parent())
        if (go == ancestor)
            return true;
    return false;
}

float PixelsPerUnit(toolkit::RectTransform* rt) {
    const Rect local = rt->rect();
    const Rect world = rt->worldRect();
    if (local.width > 0)
        return world.width / local.width;
    if (local.height > 0)
        return world.height / local.height;
    return 1;
}

toolkit::TextLayout LayoutAsDrawn(toolkit::Text& text) {
    toolkit::RectTransform* rt = text.rectTransform();
    return toolkit::TextLayout(text.runs(), toolkit::TextLayoutSettings::Of(text), rt->rect(),
                               PixelsPerUnit(rt));
}

std::vector<Rect> WorldLines(toolkit::RectTransform* rt, const toolkit::TextLayout& layout) {
    std::vector<Rect> lines;
    for (const Rect& local : layout.LineBoxes()) {
        const engine::Vector2 a = rt->LocalToWorld({local.x, local.y});
        const engine::Vector2 b = rt->LocalToWorld({local.xMax(), local.yMax()});
        lines.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                         std::fabs(b.y - a.y)});
    }
    return lines;
}

// What clips an object's drawing: the masks above it, the screen, and
// separately those masks that are a scroll list's viewport (rows half
// scrolled out are meant to be cut there).
struct Clip {
    Rect all;
    Rect scroll;
};

class ClipFinder {
public:
    ClipFinder() {
        for (toolkit::ScrollRect* scroll :
             engine::World::Require().FindObjectsOfType<toolkit::ScrollRect>())
            if (toolkit::RectTransform* viewport = scroll->viewport())
                viewports_.insert(viewport->gameObject());
    }
    // Clips apply to what lies under the masking object, not to its own graphic.
    Clip Of(engine::GameObject* object) {
        Clip clip{ScreenRect(), {-1e9f, -1e9f, 2e9f, 2e9f}};
        for (engine::GameObject* go = object->parent(); go != nullptr; go = go->parent()) {
            const auto* mask = go->GetComponent<toolkit::Mask>();
            const auto* rectMask = go->GetComponent<toolkit::RectMask2D>();
            if (!((mask != nullptr && mask->enabled()) ||
                  (rectMask != nullptr && rectMask->enabled())))
                continue;
            const Rect box = toolkit::RectTransform::Of(go)->worldRect();
            clip.all = Intersect(clip.all, box);
            if (viewports_.count(go) != 0)
                clip.scroll = Intersect(clip.scroll, box);
        }
        return clip;
    }

private:
    std::set<engine::GameObject*> viewports_;
};

struct DrawnText {
    toolkit::Text* text;
    std::size_t order;  // index in the draw order
    std::vector<Rect> lines;
};

bool IsPanel(toolkit::Graphic* graphic) {
    return dynamic_cast<toolkit::Image*>(graphic) != nullptr ||
           dynamic_cast<toolkit::RawImage*>(graphic) != nullptr;
}

bool HidesItself(toolkit::Graphic* graphic) {
    const auto* mask = graphic->gameObject()->GetComponent<toolkit::Mask>();
    return mask != nullptr && mask->enabled() && !mask->showMaskGraphic();
}

class Checker {
public:
    explicit Checker(engine::GameObject* scope) : scope_(scope) {
        toolkit::Canvas::ForceUpdateCanvases();
        for (const toolkit::DrawOrder::Entry& entry : toolkit::DrawOrder::Collect())
            if (!HidesItself(entry.graphic))
                drawn_.push_back(entry.graphic);
        for (std::size_t i = 0; i < drawn_.size(); ++i)
            orderOf_[drawn_[i]] = i;
    }

    std::vector<LayoutViolation> Run() {
        std::vector<DrawnText> texts;
        for (std::size_t i = 0; i < drawn_.size(); ++i) {
            toolkit::Graphic* graphic = drawn_[i];
            if (!InScope(graphic->gameObject()) || graphic->EffectiveAlpha() < kVisibleAlpha)
                continue;
            if (auto* text = dynamic_cast<toolkit::Text*>(graphic)) {
                if (auto shown = CheckText(*text, i))
                    texts.push_back(std::move(*shown));
            } else {
                CheckPicture(*graphic, i);
            }
        }
        CheckOverlaps(texts);
        CheckControls();
        CheckPopupBoxes(texts);
        return std::move(found_);
    }

private:
    bool InScope(const engine::GameObject* object) const {
        return scope_ == nullptr || IsUnder(object, scope_);
    }

    void Report(engine::GameObject* object, const char* kind, std::string detail) {
        found_.push_back({object->path(), kind, std::move(detail)});
    }

    // A picture with clear pixels (a camera's drawing shown over a screen),
    // or none yet, hides nothing under it, whatever its colour's alpha.
    bool SeeThrough(toolkit::Graphic* graphic) {
        auto* raw = dynamic_cast<toolkit::RawImage*>(graphic);
        if (raw == nullptr || raw->texture() == nullptr)
            return false;
        const auto known = seeThrough_.find(graphic);
        if (known != seeThrough_.end())
            return known->second;
        const engine::Texture& picture = *raw->texture();
        const std::uint8_t* pixels = picture.data();
        const std::size_t bytes = picture.pitch() * static_cast<std::size_t>(picture.height());
        // An empty picture (a camera that has drawn nothing yet) shows nothing.
        bool clear = bytes == 0;
        for (std::size_t alpha = 3; alpha < bytes && !clear; alpha += 4)
            clear = pixels[alpha] < kHidingAlpha * 255;
        return seeThrough_[graphic] = clear;
    }

    // Whether an opaque panel drawn later covers the box whole.
    bool HiddenAfter(std::size_t order, const Rect& box) {
        for (std::size_t k = order + 1; k < drawn_.size(); ++k) {
            toolkit::Graphic* over = drawn_[k];
            if (!IsPanel(over) || over->EffectiveAlpha() < kHidingAlpha || SeeThrough(over))
                continue;
            const Rect covered = Intersect(over->rectTransform()->worldRect(),
                                           clips_.Of(over->gameObject()).all);
            if (Inside(box, covered))
                return true;
        }
        return false;
    }

    std::optional<DrawnText> CheckText(toolkit::Text& text, std::size_t order) {
        std::string shown = text.plainText();
        if (shown.find_first_not_of(" \t\r\n") == std::string::npos)
            return std::nullopt;
        toolkit::RectTransform* rt = text.rectTransform();
        const toolkit::TextLayout layout = LayoutAsDrawn(text);
        std::vector<Rect> lines = WorldLines(rt, layout);
        std::erase_if(lines, [](const Rect& line) { return line.width <= 0; });
        if (lines.empty())
            return std::nullopt;
        const Clip clip = clips_.Of(text.gameObject());
        const Rect ink = Union(lines);
        const Rect seen = Intersect(ink, clip.all);
        if (IsEmpty(seen) || HiddenAfter(order, seen))
            return std::nullopt;
        const std::string quoted = " \"" + shown.substr(0, 40) + "\"";
        const Rect box = rt->worldRect();
        if (!Inside(ink, box))
            Report(text.gameObject(), "text-overflow",
                   "text " + Describe(ink) + " in box " + Describe(box) + quoted);
        if (layout.cut() && text.overflowMode() == toolkit::Text::Overflow::Truncate)
            Report(text.gameObject(), "text-cut", "lines dropped in box " + Describe(box) + quoted);
        // Rows half scrolled out of a list are meant to be cut at its edge.
        const Rect notScrolled = Intersect(ink, clip.scroll);
        if (!Inside(notScrolled, clip.all))
            Report(text.gameObject(), "text-clipped",
                   "text " + Describe(ink) + " shown only in " + Describe(clip.all) + quoted);
        CheckContrast(text, lines, clip.all, quoted);
        return DrawnText{&text, order, std::move(lines)};
    }

    // What the screen shows now, drawn once for all the texts looked at.
    const engine::Texture& Picture() {
        if (!picture_)
            picture_ = toolkit::SceneSnapshot::Capture();
        return *picture_;
    }

    // Each line in sight as drawn: its commonest colour is what it stands
    // on, its pixel farthest from that in luminance the ink. The line that
    // stands out least speaks for the text.
    void CheckContrast(toolkit::Text& text, const std::vector<Rect>& lines, const Rect& clip,
                       const std::string& quoted) {
        const engine::Texture& picture = Picture();
        const int height = picture.height();
        double least = 1e9;
        for (const Rect& line : lines) {
            // A line half scrolled out of its list may show none of its ink.
            if (!Inside(line, clip))
                continue;
            const Rect seen = Intersect(line, ScreenRect());
            if (IsEmpty(seen))
                continue;
            const int left = static_cast<int>(std::floor(seen.x));
            const int right = std::min(picture.width(), static_cast<int>(std::ceil(seen.xMax())));
            const int top = std::max(0, height - static_cast<int>(std::ceil(seen.yMax())));
            const int bottom = std::min(height, height - static_cast<int>(std::floor(seen.y)));
            std::unordered_map<std::uint32_t, int> counts;
            std::uint32_t commonest = 0;
            const std::uint8_t* ground = nullptr;
            for (int y = top; y < bottom; ++y)
                for (int x = std::max(0, left); x < right; ++x) {
                    const std::uint8_t* p = picture.data() + y * picture.pitch() + x * 4;
                    const std::uint32_t key = (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3);
                    if (++counts[key] > counts[commonest] || ground == nullptr)
                        commonest = key, ground = p;
                }
            if (ground == nullptr)
                continue;
            const double groundLuminance = Luminance(ground);
            double widest = 1;
            for (int y = top; y < bottom; ++y)
                for (int x = std::max(0, left); x < right; ++x)
                    widest = std::max(widest,
                                      ContrastRatio(Luminance(picture.data() + y * picture.pitch() +
                                                              x * 4),
                                                    groundLuminance));
            least = std::min(least, widest);
        }
        if (least < kLeastContrast) {
            char ratio[32];
            std::snprintf(ratio, sizeof ratio, "contrast %.2f", least);
            Report(text.gameObject(), "text-contrast", ratio + quoted);
        }
    }

    void CheckPicture(toolkit::Graphic& graphic, std::size_t order) {
        bool pictureless = false;
        if (auto* image = dynamic_cast<toolkit::Image*>(&graphic))
            pictureless = image->sprite() == nullptr || !image->sprite()->texture();
        else if (auto* raw = dynamic_cast<toolkit::RawImage*>(&graphic))
            pictureless = raw->texture() == nullptr;
        if (!pictureless)
            return;
        const engine::Color c = graphic.color();
        if (c.r < kWhite || c.g < kWhite || c.b < kWhite || graphic.EffectiveAlpha() < kSeparatingAlpha)
            return;
        const Rect seen =
            Intersect(graphic.rectTransform()->worldRect(), clips_.Of(graphic.gameObject()).all);
        if (seen.width < kBlankMinimumSide || seen.height < kBlankMinimumSide ||
            HiddenAfter(order, seen))
            return;
        Report(graphic.gameObject(), "image-blank", "plain white " + Describe(seen));
    }

    static Rect Shrunk(const Rect& line) {
        const float cut = line.height * kLineLeading;
        return {line.x, line.y + cut, line.width, line.height - 2 * cut};
    }

    // Whether a panel drawn between the two texts covers the box: then the
    // later text is meant to stand over the earlier (a popup over a screen).
    bool Separated(std::size_t below, std::size_t above, const Rect& box) {
        for (std::size_t k = below + 1; k < above; ++k) {
            toolkit::Graphic* between = drawn_[k];
            if (!IsPanel(between) || between->EffectiveAlpha() < kSeparatingAlpha)
                continue;
            if (Inside(box, between->rectTransform()->worldRect()))
                return true;
        }
        return false;
    }

    void CheckOverlaps(const std::vector<DrawnText>& texts) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const DrawnText& a = texts[i];
                const DrawnText& b = texts[j];
                // A shadow or outline copy of the same words is drawn over on purpose.
                if (a.text->plainText() == b.text->plainText())
                    continue;
                std::optional<Rect> shared;
                for (const Rect& la : a.lines)
                    for (const Rect& lb : b.lines) {
                        const Rect both = Intersect(Shrunk(la), Shrunk(lb));
                        if (both.width > kOverlapPixels && both.height > kOverlapPixels)
                            shared = both;
                    }
                if (!shared || Separated(a.order, b.order, *shared))
                    continue;
                Report(b.text->gameObject(), "text-overlap",
                       "\"" + b.text->plainText().substr(0, 30) + "\" over \"" +
                           a.text->plainText().substr(0, 30) + "\" (" + a.text->gameObject()->path() +
                           ") at " + Describe(*shared));
            }
        }
    }

    // The draw index of the control's last visible graphic, if it has one:
    // a control whose graphics are all hidden is not seen.
    std::optional<std::size_t> LastDrawn(engine::GameObject* object) {
        std::optional<std::size_t> last;
        for (toolkit::Graphic* graphic : object->GetComponentsInChildren<toolkit::Graphic>()) {
            auto found = orderOf_.find(graphic);
            if (found != orderOf_.end() && graphic->EffectiveAlpha() >= kVisibleAlpha)
                last = std::max(last.value_or(0), found->second);
        }
        return last;
    }

    void CheckControls() {
        for (toolkit::Selectable* control :
             engine::World::Require().FindObjectsOfType<toolkit::Selectable>()) {
            engine::GameObject* object = control->gameObject();
            if (!InScope(object) || !control->isActiveAndEnabled() || !control->IsInteractable() ||
                !toolkit::CanvasGroup::AllowsInteraction(object))
                continue;
            const std::optional<std::size_t> drawn = LastDrawn(object);
            if (!drawn)
                continue;
            const Rect box = toolkit::RectTransform::Of(object)->worldRect();
            const Clip clip = clips_.Of(object);
            const Rect visible = Intersect(box, clip.all);
            // Under a screen opened over it, a control is out of sight, not covered.
            if (IsEmpty(visible) || HiddenAfter(*drawn, visible))
                continue;
            if (!Inside(Intersect(box, clip.scroll), ScreenRect()))
                Report(object, "control-offscreen", "at " + Describe(box));
            const engine::Vector2 centre{visible.x + visible.width / 2,
                                         visible.y + visible.height / 2};
            engine::GameObject* hit = toolkit::EventSystem::RaycastTop(centre);
            if (!IsUnder(hit, object))
                Report(object, "control-covered",
                       "the ray at its centre reaches " +
                           (hit != nullptr ? hit->path() : std::string("nothing")));
        }
    }

    // The tallest band of a visible popup's box with nothing drawn across it:
    // texts by their lines, other graphics by their boxes.
    void CheckPopupBoxes(const std::vector<DrawnText>& texts) {
        for (toolkit::UIPopup* popup :
             engine::World::Require().FindObjectsOfType<toolkit::UIPopup>()) {
            toolkit::UIView* container = popup->container();
            if (container == nullptr || !InScope(container->gameObject()) ||
                !container->isActiveAndEnabled() || !container->IsVisible())
                continue;
            const Rect box = toolkit::RectTransform::Of(container->gameObject())->worldRect();
            std::vector<std::pair<float, float>> spans;  // bottom, top
            const auto add = [&](const Rect& part) {
                const Rect seen = Intersect(part, box);
                if (!IsEmpty(seen) && seen.height < box.height * kBackgroundShare)
                    spans.emplace_back(seen.y, seen.yMax());
            };
            for (const DrawnText& text : texts)
                if (IsUnder(text.text->gameObject(), container->gameObject()))
                    for (const Rect& line : text.lines)
                        add(Shrunk(line));
            for (toolkit::Graphic* graphic : drawn_)
                if (dynamic_cast<toolkit::Text*>(graphic) == nullptr &&
                    graphic->gameObject() != container->gameObject() &&
                    IsUnder(graphic->gameObject(), container->gameObject()) &&
                    graphic->EffectiveAlpha() >= kVisibleAlpha)
                    add(graphic->rectTransform()->worldRect());
            std::sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) {
                return a.second > b.second;
            });
            // From the box's top edge down, part by part, to its bottom edge.
            float reached = box.yMax();
            float widest = 0, from = reached, to = reached;
            const auto gapTo = [&](float top, float bottom) {
                if (reached - top > widest)
                    widest = reached - top, from = reached, to = top;
                reached = std::min(reached, bottom);
            };
            for (const auto& [bottom, top] : spans)
                gapTo(top, bottom);
            gapTo(box.y, box.y);
            if (widest > kEmptyBandPixels)
                Report(container->gameObject(), "popup-empty-band",
                       std::to_string(static_cast<int>(widest)) + " px bare, " +
                           Describe({box.x, to, box.width, from - to}) + " in box " +
                           Describe(box));
        }
    }

    engine::GameObject* scope_;
    std::vector<toolkit::Graphic*> drawn_;
    std::unordered_map<toolkit::Graphic*, std::size_t> orderOf_;
    ClipFinder clips_;
    std::vector<LayoutViolation> found_;
    std::unordered_map<const toolkit::Graphic*, bool> seeThrough_;
    engine::TexturePtr picture_;
};

}  // namespace

std::vector<engine::Rect> DrawnLineBoxes(toolkit::Text& text) {
    return WorldLines(text.rectTransform(), LayoutAsDrawn(text));
}

bool TextIsCut(toolkit::Text& text) { return LayoutAsDrawn(text).cut(); }

engine::Vector2 TextSizeInBox(toolkit::Text& text) {
    return text.GetPreferredValues(text.enableWordWrapping() ? text.rectTransform()->rect().width
                                                             : 0);
}

std::vector<LayoutViolation> CheckLayout(engine::GameObject* scope) {
    return Checker(scope).Run();
}

}  // namespace testsupport
