/*
 * Paints the widgets of the scene into textures: a whole screen, what one camera shows, or the
 * subtree under one object. A paint first brings the layout up to date, then takes graphics in the
 * shared draw order, narrows the rasterizer's clip to the masks above them, and hands each graphic
 * to the drawing routine for its kind, which turns the widget's rectangle and texels into
 * rasterizer calls. The screen goes through a plan of background and graphic steps, and that
 * plan's order, cameras and mask chains are kept until the scene's structure version moves on.
 * Cameras that draw into textures are rendered while the plan is made, and only when something
 * they show has changed. Layout has to come before clip boxes and mappings, because both are
 * computed from world corners.
 */
#include "toolkit/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ScenePicture.h"
#include "engine/ScreenCapture.h"
#include "engine/StaticState.h"
#include "engine/Texture.h"
#include "engine/World.h"
#include "toolkit/Canvas.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/DrawOrder.h"
#include "toolkit/Image.h"
#include "toolkit/Mask.h"
#include "toolkit/Rasterizer.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectMask2D.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ShapePainter.h"
#include "toolkit/Sprite.h"
#include "toolkit/SkeletonGraphic.h"
#include "toolkit/Text.h"
#include "toolkit/TextLayout.h"

namespace toolkit {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Vector2;

// True while PlanScreen renders the texture cameras. PaintCamera reads it to skip a layout that
// PlanScreen has already done.
bool paintingScreen = false;

// Holds references only, so it must not outlive the mapping and rasterizer of the call that built
// it.
struct DrawContext {
    const WorldToPixels& mapping;
    Rasterizer& rasterizer;
};

// Trims the given amounts off the edges, in the order left, bottom, right, top. Nothing is
// clamped: trimming more than the size gives a negative width or height.
engine::Rect Shrink(Rect r, float left, float bottom, float right, float top) {
    return {r.x + left, r.y + bottom, r.width - left - right, r.height - bottom - top};
}

// The rectangle of a preserved aspect: the sprite's shape, fitted inside and
// placed by the pivot, as the engine does.
Rect PreserveAspect(Rect rect, Vector2 spriteSize, Vector2 pivot) {
    // Both aspects are quotients, so an empty sprite or rectangle is returned untouched instead of
    // dividing by zero.
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || rect.width <= 0 || rect.height <= 0)
        return rect;
    const float spriteAspect = spriteSize.x / spriteSize.y;
    const float rectAspect = rect.width / rect.height;
    // The wider sprite keeps the full width and loses height. A 200 by 100 sprite in a 100 by 100
    // rectangle has aspect 2 against 1, so the height becomes 50, and a pivot of 0.5 moves y up by
    // 25.
    if (spriteAspect > rectAspect) {
        const float height = rect.width / spriteAspect;
        rect.y += (rect.height - height) * pivot.y;
        rect.height = height;
    } else {
        const float width = rect.height * spriteAspect;
        rect.x += (rect.width - width) * pivot.x;
        rect.width = width;
    }
    return rect;
}

// Positive degrees turn counter-clockwise, with y pointing up.
Vector2 Rotate(Vector2 v, float degrees) {
    const float r = degrees * engine::mathf::PI / 180.0f;
    return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}

// The keep test of a radial fill: a point stays when it lies within the
// swept angle, measured from the start direction about the pivot, in the
// rectangle's unit square (so that the sweep follows a stretched image).
Rasterizer::LocalMask RadialMask(const Image& image, Rect rect) {
    // A full fill needs no test, so it returns the same empty mask that DrawFilled passes for
    // straight fills.
    const float amount = image.fillAmount();
    if (amount >= 1)
        return {};
    const bool clockwise = image.fillClockwise();
    const int origin = image.fillOrigin();
    Vector2 pivot{0.5f, 0.5f};
    Vector2 start;
    float sweep = 360;
    switch (image.fillMethod()) {
        // The pivot is a corner, counted from bottom-left by way of top-left. The direction to the
        // centre is a diagonal, and turning it by 45 degrees lays it on an edge: for origin 0 and
        // clockwise, (0.5, 0.5) turns to point straight up, and the sweep runs from there down to
        // the bottom edge. The mask with 3 keeps the index inside the table.
        case Image::FillMethod::Radial90: {
            static const Vector2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            pivot = corners[origin & 3];
            const Vector2 inward{0.5f - pivot.x, 0.5f - pivot.y};
            start = Rotate(inward, clockwise ? 45.0f : -45.0f);
            sweep = 90;
            break;
        }
        // The pivot is the middle of an edge, and a quarter turn from the inward direction lays
        // the start along that edge. For origin 0 and clockwise the start points left, and the
        // sweep passes over the top to the right.
        case Image::FillMethod::Radial180: {
            static const Vector2 edges[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            pivot = edges[origin & 3];
            const Vector2 inward{0.5f - pivot.x, 0.5f - pivot.y};
            start = Rotate(inward, clockwise ? 90.0f : -90.0f);
            sweep = 180;
            break;
        }
        // The full circle turns about the centre, starting down, right, up or left for origins 0
        // to 3.
        default: {
            static const Vector2 starts[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
            start = starts[origin & 3];
            break;
        }
    }
    // The filled share of the sweep in radians: an amount of 0.5 of a 90 degree sweep is 45
    // degrees, about 0.785.
    const float limit = amount * sweep * engine::mathf::PI / 180.0f;
    // Captures by value, because the mask is called after this function has returned.
    return [=](Vector2 local) {
        // Dividing by the size needs a rectangle that is not empty. DrawImage has already turned
        // away rectangles with no width or height.
        const Vector2 p{(local.x - rect.x) / rect.width - pivot.x,
                        (local.y - rect.y) / rect.height - pivot.y};
        // Cross and dot with the start direction give the signed angle from it. The cross is
        // negated for a clockwise sweep, so the angle grows in the direction of the fill either
        // way.
        const float cross = start.x * p.y - start.y * p.x;
        const float dot = start.x * p.x + start.y * p.y;
        // The result of atan2 lies between minus pi and pi, so negative angles are moved up a full
        // turn. A point 90 degrees behind the start counts as 270 degrees and is dropped until the
        // fill reaches it.
        float angle = std::atan2(clockwise ? -cross : cross, dot);
        if (angle < 0)
            angle += 2 * engine::mathf::PI;
        return angle < limit;
    };
}

void DrawSliced(Rasterizer& r, const LocalToPixels& m, Rect rect, const Sprite& sprite,
                Color color) {
    const SpriteBorder b = sprite.border();
    const Rect sr = sprite.rect();
    // Borders larger than the rectangle shrink in proportion.
    const float fx = b.left + b.right > rect.width ? rect.width / (b.left + b.right) : 1.0f;
    const float fy = b.bottom + b.top > rect.height ? rect.height / (b.bottom + b.top) : 1.0f;
    // The cut lines between the nine cells, in canvas units here and in texels below. Only these
    // are scaled by fx and fy, so a squeezed corner still shows its whole border. With left and
    // right borders of 10 in a width of 10, fx is 0.5 and the columns are 5, 0 and 5 wide.
    const float lx[4] = {rect.x, rect.x + b.left * fx, rect.xMax() - b.right * fx, rect.xMax()};
    const float ly[4] = {rect.y, rect.y + b.bottom * fy, rect.yMax() - b.top * fy, rect.yMax()};
    const float tx[4] = {sr.x, sr.x + b.left, sr.xMax() - b.right, sr.xMax()};
    const float ty[4] = {sr.y, sr.y + b.bottom, sr.yMax() - b.top, sr.yMax()};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Row 0 is the bottom row and column 0 the left one, in both the rectangle and the
            // sprite.
            const Rect local{lx[col], ly[row], lx[col + 1] - lx[col], ly[row + 1] - ly[row]};
            const Rect texels{tx[col], ty[row], tx[col + 1] - tx[col], ty[row + 1] - ty[row]};
            // A side without a border, or a middle squeezed to nothing, gives a cell with no area,
            // which is left out.
            if (local.width <= 0 || local.height <= 0 || texels.width <= 0 || texels.height <= 0)
                continue;
            r.DrawTexture(m, local, *sprite.texture(), texels, color);
        }
}

void DrawTiled(Rasterizer& r, const LocalToPixels& m, Rect rect, const Sprite& sprite,
               Color color) {
    // The sprite's size is the step of both loops below, so a size of zero would never end them.
    // Tiles are laid at one texel per canvas unit.
    const Rect sr = sprite.rect();
    if (sr.width < 1 || sr.height < 1)
        return;
    for (float y = rect.y; y < rect.yMax(); y += sr.height)
        for (float x = rect.x; x < rect.xMax(); x += sr.width) {
            // The last tile in a row or column is cut, and its texels are cut by the same amount,
            // so it is not squeezed: tiles of 10 in a width of 25 are 10, 10 and 5 wide.
            const float w = std::min(sr.width, rect.xMax() - x);
            const float h = std::min(sr.height, rect.yMax() - y);
            r.DrawTexture(m, {x, y, w, h}, *sprite.texture(), {sr.x, sr.y, w, h}, color);
        }
}

void DrawFilled(Rasterizer& r, const LocalToPixels& m, Rect rect, const Image& image, Color color) {
    const Sprite* sprite = image.sprite().get();
    Rect texels = sprite != nullptr ? sprite->rect() : Rect{};
    const float amount = image.fillAmount();
    if (amount <= 0)
        return;
    // For a straight fill, origin 1 means filling from the right or the top. Radial fills read the
    // origin in RadialMask instead.
    const bool reversed = image.fillOrigin() == 1;
    if (image.fillMethod() == Image::FillMethod::Horizontal) {
        // Rectangle and texels lose the same share, so the picture is uncovered, not squashed. A
        // width of 200 at amount 0.25 has a cut of 150: the left 50 units stay, or the right 50
        // when reversed.
        const float cut = rect.width * (1 - amount), texCut = texels.width * (1 - amount);
        rect = reversed ? Shrink(rect, cut, 0, 0, 0) : Shrink(rect, 0, 0, cut, 0);
        texels = reversed ? Shrink(texels, texCut, 0, 0, 0) : Shrink(texels, 0, 0, texCut, 0);
    } else if (image.fillMethod() == Image::FillMethod::Vertical) {
        const float cut = rect.height * (1 - amount), texCut = texels.height * (1 - amount);
        rect = reversed ? Shrink(rect, 0, cut, 0, 0) : Shrink(rect, 0, 0, 0, cut);
        texels = reversed ? Shrink(texels, 0, texCut, 0, 0) : Shrink(texels, 0, 0, 0, texCut);
    }
    // Straight fills have already cut the rectangle and need no mask. The other methods keep the
    // whole rectangle and drop points one by one.
    const Rasterizer::LocalMask keep = image.fillMethod() == Image::FillMethod::Horizontal ||
                                               image.fillMethod() == Image::FillMethod::Vertical
                                           ? Rasterizer::LocalMask{}
                                           : RadialMask(image, rect);
    if (sprite != nullptr && sprite->texture())
        r.DrawTexture(m, rect, *sprite->texture(), texels, color, keep);
    else
        r.FillRect(m, rect, color, keep);
}

// The alpha of the tint is replaced by the effective alpha, not multiplied with it.
Color DrawColor(const Graphic& graphic) {
    Color color = graphic.tintedColor();
    color.a = graphic.EffectiveAlpha();
    return color;
}

void DrawImage(Image& image, DrawContext& ctx) {
    RectTransform* rt = image.rectTransform();
    Rect rect = rt->rect();
    const Color color = DrawColor(image);
    // Besides saving work, this keeps sizes above zero for the divisions in PreserveAspect and
    // RadialMask.
    if (color.a <= 0 || rect.width <= 0 || rect.height <= 0)
        return;
    // The mapping comes from the full rectangle and its corners. It stays valid when the rectangle
    // is narrowed further down, since it maps local coordinates.
    const LocalToPixels m = ctx.mapping.ForRect(rect, rt->GetWorldCorners());
    const Sprite* sprite = image.sprite().get();
    // Without a picture the image is a plain coloured rectangle, and of the types only Filled
    // still changes its shape.
    if (sprite == nullptr || !sprite->texture()) {
        if (image.type() == Image::Type::Filled)
            DrawFilled(ctx.rasterizer, m, rect, image, color);
        else
            ctx.rasterizer.FillRect(m, rect, color);
        return;
    }
    switch (image.type()) {
        case Image::Type::Sliced:
            // A sliced sprite with no borders has nothing to slice, so it falls through to the
            // plain stretched drawing at the end.
            if (!sprite->border().IsZero()) {
                DrawSliced(ctx.rasterizer, m, rect, *sprite, color);
                return;
            }
            break;
        case Image::Type::Tiled:
            DrawTiled(ctx.rasterizer, m, rect, *sprite, color);
            return;
        // The aspect is fitted before the fill, so the amount is a share of the fitted picture and
        // not of the widget's rectangle.
        case Image::Type::Filled:
            if (image.preserveAspect())
                rect = PreserveAspect(rect, sprite->size(), rt->pivot());
            DrawFilled(ctx.rasterizer, m, rect, image, color);
            return;
        case Image::Type::Simple:
            break;
    }
    // The type is tested again because a sliced image without borders also arrives here, and it is
    // stretched whatever preserveAspect says.
    if (image.type() == Image::Type::Simple && image.preserveAspect())
        rect = PreserveAspect(rect, sprite->size(), rt->pivot());
    ctx.rasterizer.DrawTexture(m, rect, *sprite->texture(), sprite->rect(), color);
}

void DrawRawImage(RawImage& image, DrawContext& ctx) {
    RectTransform* rt = image.rectTransform();
    const Rect rect = rt->rect();
    const Color color = DrawColor(image);
    if (color.a <= 0 || rect.width <= 0 || rect.height <= 0)
        return;
    const LocalToPixels m = ctx.mapping.ForRect(rect, rt->GetWorldCorners());
    const engine::Texture* texture = image.texture().get();
    if (texture == nullptr) {
        ctx.rasterizer.FillRect(m, rect, color);
        return;
    }
    // The uv rectangle is in fractions of the texture and is scaled to texels. On a 256 by 128
    // texture, {0.5, 0, 0.5, 1} becomes {128, 0, 128, 128}, the right half.
    const Rect uv = image.uvRect();
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    ctx.rasterizer.DrawTexture(m, rect, *texture, {uv.x * w, uv.y * h, uv.width * w, uv.height * h},
                               color);
}

void DrawText(Text& text, DrawContext& ctx) {
    RectTransform* rt = text.rectTransform();
    const Rect rect = rt->rect();
    // Text does not go through DrawColor: only the alpha of the groups above it is passed on to
    // the layout's drawing. Unlike images, text is not turned away here when its rectangle is
    // empty.
    const float groupAlpha = CanvasGroup::EffectiveAlpha(text.gameObject());
    if (groupAlpha <= 0 || text.text().empty())
        return;
    const LocalToPixels m = ctx.mapping.ForRect(rect, rt->GetWorldCorners());
    // The layout is built anew at each drawing, from the current rectangle and the pixel scale of
    // the mapping in use.
    const TextLayout layout(text.runs(), TextLayoutSettings::Of(text), rect, m.PixelsPerUnit());
    layout.Draw(ctx.rasterizer, m, groupAlpha);
}

// The white picture of a slot's shape, made once per shape and size (two
// texels per canvas unit, so that edges stay smooth on a large stage).
const engine::Texture* SlotPicture(const SkeletonData::Slot& slot) {
    // Slots whose sizes round to the same texel counts share one picture: 10.2 by 5 units gives 20
    // by 10 texels. The lower bound of 2 keeps a slot of no size from asking for an empty texture.
    // The map goes on owning the picture, so callers get a plain pointer.
    static std::map<std::tuple<int, int, int>, engine::TexturePtr> made;
    const int w = std::max(2, static_cast<int>(std::lround(slot.size.x * 2)));
    const int h = std::max(2, static_cast<int>(std::lround(slot.size.y * 2)));
    engine::TexturePtr& picture = made[{static_cast<int>(slot.shape), w, h}];
    if (!picture) {
        // Box slots are filled directly by DrawSkeleton and do not come here, so what is not
        // rounded is drawn as an ellipse. The picture is white so that the colour given at drawing
        // time tints it.
        if (slot.shape == SkeletonData::Shape::Rounded) {
            picture = RoundedRectTexture(w, h, std::min(w, h) * 0.25f);
        } else {
            picture = std::make_shared<engine::Texture>(w, h, Color::clear());
            ShapePainter(*picture).FillEllipse({w / 2.0f, h / 2.0f}, {w / 2.0f, h / 2.0f},
                                               Color::white());
        }
    }
    return picture.get();
}

// The pose: each slot's attachment as its shape in its colour, centred on its
// bone, tinted by the graphic's colour.
void DrawSkeleton(SkeletonGraphic& graphic, DrawContext& ctx) {
    RectTransform* rt = graphic.rectTransform();
    const Rect rect = rt->rect();
    const Color tint = DrawColor(graphic);
    Skeleton* skeleton = graphic.skeleton();
    if (skeleton == nullptr || tint.a <= 0 || rect.width <= 0 || rect.height <= 0)
        return;
    const LocalToPixels m = ctx.mapping.ForRect(rect, rt->GetWorldCorners());
    const SkeletonData& data = skeleton->data();
    // The order of the slots is the order of painting, so later slots cover earlier ones.
    for (std::size_t i = 0; i < data.slots.size(); ++i) {
        const auto attachment = skeleton->SlotAttachment(static_cast<int>(i));
        if (!attachment)
            continue;
        const SkeletonData::Slot& slot = data.slots[i];
        // The bone's position is used as a point in the rectangle's own local space. Only the
        // position is taken, so the box stays upright when the bone turns.
        const Vector2 at = skeleton->BoneWorldPosition(slot.bone);
        const Color colour{attachment->r * tint.r, attachment->g * tint.g, attachment->b * tint.b,
                           attachment->a * tint.a};
        const Rect box{at.x - slot.size.x / 2, at.y - slot.size.y / 2, slot.size.x, slot.size.y};
        if (slot.shape == SkeletonData::Shape::Box) {
            ctx.rasterizer.FillRect(m, box, colour);
            continue;
        }
        const engine::Texture* picture = SlotPicture(slot);
        ctx.rasterizer.DrawTexture(m, box, *picture,
                                   {0, 0, static_cast<float>(picture->width()),
                                    static_cast<float>(picture->height())},
                                   colour);
    }
}

// The first matching cast wins, and a graphic of another kind draws nothing, so a new kind needs
// its own branch here.
void DrawAny(Graphic& graphic, DrawContext& ctx) {
    if (auto* image = dynamic_cast<Image*>(&graphic))
        DrawImage(*image, ctx);
    else if (auto* raw = dynamic_cast<RawImage*>(&graphic))
        DrawRawImage(*raw, ctx);
    else if (auto* text = dynamic_cast<Text*>(&graphic))
        DrawText(*text, ctx);
    else if (auto* skeleton = dynamic_cast<SkeletonGraphic*>(&graphic))
        DrawSkeleton(*skeleton, ctx);
}

// The pixels whose centres lie inside the object's rectangle.
PixelBox PixelsOf(RectTransform* rt, const WorldToPixels& mapping) {
    // The bounds start inside out, so the first corner replaces them. A turned rectangle gives the
    // upright box around it, which means masks clip by that box.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const engine::Vector3& corner : rt->GetWorldCorners()) {
        const Vector2 p = mapping.Apply(corner);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // Pixel i has its centre at i + 0.5, so this finds the first pixel whose centre is at or past
    // the edge: 10.3 gives 10 and 10.6 gives 11. The upper edges use the same rule and are
    // exclusive, so boxes that share an edge share no pixel.
    auto edge = [](float v) { return static_cast<int>(std::ceil(v - 0.5f)); };
    return {edge(minX), edge(minY), edge(maxX), edge(maxY)};
}

// A mask that is switched off does not clip. Both kinds of mask count alike, since the clip is a
// box in either case.
bool Clips(const GameObject* go) {
    const Mask* mask = go->GetComponent<Mask>();
    const RectMask2D* rectMask = go->GetComponent<RectMask2D>();
    return (mask != nullptr && mask->enabled()) || (rectMask != nullptr && rectMask->enabled());
}

// The clip box of what lies under an object: its masks and those above it,
// worked out once per object for a whole drawing.
class ClipBoxes {
public:
    ClipBoxes(const WorldToPixels& mapping, PixelBox whole) : mapping_(mapping), whole_(whole) {}
    PixelBox Under(GameObject* go) {
        if (go == nullptr)
            return whole_;
        if (auto it = boxes_.find(go); it != boxes_.end())
            return it->second;
        // The parent's box comes first, so the result is already cut by the masks further up.
        // Above the topmost object stands the whole drawing area.
        PixelBox box = Under(go->parent());
        if (Clips(go))
            box = PixelsOf(RectTransform::Of(go), mapping_).Intersect(box);
        // Objects without a mask are remembered too, so siblings find their parent's box at once.
        // The boxes hold only while the layout stands still, which is why the cache lives for a
        // single drawing.
        boxes_.emplace(go, box);
        return box;
    }

private:
    const WorldToPixels& mapping_;
    PixelBox whole_;
    std::unordered_map<GameObject*, PixelBox> boxes_;
};

// A mask that hides its own graphic still clips what lies under it.
bool HiddenMaskGraphic(const Graphic& graphic) {
    const Mask* mask = graphic.gameObject()->GetComponent<Mask>();
    return mask != nullptr && mask->enabled() && !mask->showMaskGraphic();
}

// Draws, in the shared draw order, the graphics that pass the filter.
template <typename Filter>
void DrawInOrder(const WorldToPixels& mapping, Rasterizer& rasterizer, Filter&& filter) {
    // The clip found on entry bounds every mask box and is put back at the end, so the caller's
    // rasterizer is left as it was.
    const PixelBox whole = rasterizer.clip();
    ClipBoxes clips(mapping, whole);
    DrawContext ctx{mapping, rasterizer};
    for (const DrawOrder::Entry& entry : DrawOrder::Collect()) {
        Graphic& graphic = *entry.graphic;
        if (!filter(graphic) || HiddenMaskGraphic(graphic))
            continue;
        // The lookup starts at the parent, so a mask clips what lies under it but not its own
        // graphic.
        const PixelBox clip = clips.Under(graphic.gameObject()->parent());
        if (clip.IsEmpty())
            continue;
        rasterizer.set_clip(clip);
        DrawAny(graphic, ctx);
    }
    rasterizer.set_clip(whole);
}

// The camera a canvas draws through; none for overlay drawing.
engine::Camera* CameraOf(Canvas* canvas) {
    // A graphic without a canvas counts as overlay. So does one whose root canvas has no camera
    // set, because worldCamera() is then null.
    if (canvas == nullptr)
        return nullptr;
    Canvas* root = canvas->rootCanvas();
    if (root->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay)
        return nullptr;
    return root->worldCamera();
}

// The object counts as being under itself, so a subtree includes its root's own graphic.
bool IsUnder(const GameObject* object, const GameObject* root) {
    for (const GameObject* go = object; go != nullptr; go = go->parent())
        if (go == root)
            return true;
    return false;
}

// The camera only selects which graphics are drawn. Their place comes from the screen mapping,
// with no transform of the camera applied here.
void DrawThrough(engine::Camera* camera, engine::Texture& target) {
    Rasterizer rasterizer(target);
    DrawInOrder(CanvasRenderer::ScreenMapping(target), rasterizer,
                [camera](Graphic& graphic) { return CameraOf(graphic.canvas()) == camera; });
}

// The screen is opaque, whatever alpha a camera's background has; a camera
// that clears to nothing has no background step.
bool ScreenBackground(const engine::Camera& camera, Color& background) {
    // A skybox is painted as the plain background colour. When the result is false, the colour
    // passed in is left untouched.
    const auto flags = camera.clearFlags();
    if (flags != engine::Camera::ClearFlags::SolidColor &&
        flags != engine::Camera::ClearFlags::Skybox)
        return false;
    background = camera.backgroundColor();
    background.a = 1;
    return true;
}


// What a camera that draws into a texture drew last: the texture is drawn
// again only when something it shows changed since, as a window draws its
// frame again only where something changed.
struct CameraPicture {
    // Used only to tell whether the camera still draws into the same texture. Being null at first,
    // it makes a camera's first picture count as stale.
    const engine::Texture* texture = nullptr;
    // The texture's stamp once drawn: another writer moves it on.
    std::uint64_t textureStamp = 0;
    // The picture count the drawing saw.
    std::uint64_t version = 0;
    // The mapping depends on the screen's size, so a resize outdates the picture even if no widget
    // changed.
    int screenWidth = 0, screenHeight = 0;
    std::vector<Graphic*> graphics;
};
std::unordered_map<const engine::Camera*, CameraPicture>& CameraPictures() {
    static std::unordered_map<const engine::Camera*, CameraPicture> pictures;
    return pictures;
}
engine::StaticReset resetCameraPictures{[] { CameraPictures().clear(); }};

// Zero stands for no texture and can never be newer than a kept version.
std::uint64_t TextureStampOf(const Graphic& graphic) {
    const engine::Texture* texture = CanvasRenderer::TextureOf(graphic);
    return texture != nullptr ? texture->pictureStamp() : 0;
}

// The ancestors are asked as well, because a change above an object, such as the alpha of a
// CanvasGroup, alters how it looks without touching the object itself.
bool ChangedSince(const GameObject* object, std::uint64_t version) {
    for (const GameObject* go = object; go != nullptr; go = go->parent())
        if (go->pictureStamp() > version)
            return true;
    return false;
}

bool CameraPictureStale(const CameraPicture& last, const engine::Texture& texture,
                        const std::vector<Graphic*>& graphics) {
    // The texture's stamp is compared for equality, since it should be just as the last render
    // left it. Comparing the graphics as a list also catches one that was added, removed or moved
    // in the draw order.
    if (last.texture != &texture || last.textureStamp != texture.pictureStamp() ||
        engine::ScenePicture::wholeChangeVersion() > last.version ||
        last.screenWidth != engine::Screen::width() ||
        last.screenHeight != engine::Screen::height() || last.graphics != graphics)
        return true;
    // Object and texture stamps are compared with a picture version, which works only as long as
    // they are drawn from the same running count.
    for (const Graphic* graphic : graphics)
        if (ChangedSince(graphic->gameObject(), last.version) ||
            TextureStampOf(*graphic) > last.version)
            return true;
    return false;
}

void RenderIfChanged(engine::Camera& camera, const std::vector<DrawOrder::Entry>& order,
                     const std::vector<engine::Camera*>& cameraOf) {
    std::vector<Graphic*> graphics;
    // Here cameraOf runs parallel to order: entry i of one belongs to entry i of the other.
    for (std::size_t i = 0; i < order.size(); ++i)
        if (cameraOf[i] == &camera)
            graphics.push_back(order[i].graphic);
    engine::Texture& texture = camera.targetTexture()->colorBuffer();
    CameraPicture& last = CameraPictures()[&camera];
    if (!CameraPictureStale(last, texture, graphics))
        return;
    // The version is read before rendering, so a change made during the render counts as newer and
    // leads to another drawing next time.
    last.version = engine::ScenePicture::version();
    camera.Render();
    last.texture = &texture;
    // The stamp is read after rendering, because the drawing itself moves it on. Taken earlier, it
    // would make the picture look stale each time.
    last.textureStamp = texture.pictureStamp();
    last.screenWidth = engine::Screen::width();
    last.screenHeight = engine::Screen::height();
    last.graphics = std::move(graphics);
}

// The screen's drawing order and what clips each graphic, kept while the
// scene's structure stays as it was: finding them walks the whole scene and
// asks every object for its components, which an idle frame need not redo.
struct ScreenOrder {
    // A mask's rectangle and the clip of the masks above it (an index into
    // clips, or -1 for none); outer clips come first.
    struct Clip {
        RectTransform* clipper = nullptr;
        int outer = -1;
    };
    std::uint64_t structure = 0;
    std::vector<DrawOrder::Entry> order;
    // Parallel to order, as are hidden and clipOf. The camera is null for graphics drawn as
    // overlay.
    std::vector<engine::Camera*> cameraOf;
    // Per entry: a mask's graphic that is not shown; the clip it lies in.
    std::vector<bool> hidden;
    std::vector<int> clipOf;
    std::vector<Clip> clips;
};
ScreenOrder& KeptScreenOrder() {
    static ScreenOrder kept;
    return kept;
}
engine::StaticReset resetScreenOrder{[] { KeptScreenOrder() = ScreenOrder(); }};

// The clip an object's graphics lie in: the masks at and above it.
int ClipIndexUnder(GameObject* go, ScreenOrder& plan,
                   std::unordered_map<GameObject*, int>& known) {
    if (go == nullptr)
        return -1;
    if (auto it = known.find(go); it != known.end())
        return it->second;
    // The parent is handled first, so an outer clip gets a smaller index than the clips inside it.
    // A masked panel holding a masked list gives clip 0 with outer -1 and clip 1 with outer 0.
    // PlanScreen relies on this to work out the boxes in one pass.
    int index = ClipIndexUnder(go->parent(), plan, known);
    if (Clips(go)) {
        plan.clips.push_back({RectTransform::Of(go), index});
        index = static_cast<int>(plan.clips.size()) - 1;
    }
    known.emplace(go, index);
    return index;
}

// Whatever alters the order, the cameras, the hidden flags or the mask chains has to mark the
// structure as changed, as Canvas::set_worldCamera does, or the kept plan goes on being used. The
// returned reference points at the kept plan, which a later call may rebuild in place.
const ScreenOrder& CurrentScreenOrder() {
    ScreenOrder& plan = KeptScreenOrder();
    const std::uint64_t structure = engine::ScenePicture::structureVersion();
    if (plan.structure == structure)
        return plan;
    plan = ScreenOrder();
    plan.structure = structure;
    plan.order = DrawOrder::Collect();
    const std::size_t count = plan.order.size();
    plan.cameraOf.resize(count);
    plan.hidden.resize(count);
    plan.clipOf.resize(count);
    std::unordered_map<GameObject*, int> known;
    for (std::size_t i = 0; i < count; ++i) {
        const Graphic& graphic = *plan.order[i].graphic;
        plan.cameraOf[i] = CameraOf(plan.order[i].canvas);
        plan.hidden[i] = HiddenMaskGraphic(graphic);
        plan.clipOf[i] = ClipIndexUnder(graphic.gameObject()->parent(), plan, known);
    }
    return plan;
}

}  // namespace

// Hands the engine the functions that paint a camera and the screen. The Render() call in
// RenderIfChanged comes back to PaintCamera this way, so this has to run before the first
// painting.
void CanvasRenderer::Install() {
    engine::Camera::SetPainter(
        [](engine::Camera& camera, engine::Texture& target) { PaintCamera(camera, target); });
    engine::ScreenCapture::SetPainter([](engine::Texture& target) { PaintScreen(target); });
    TextLayout::InstallMeasurer();
}

// Does not update the layout, so the caller has to, as PaintSubtree does. Masks above the root
// still clip, because the clip lookup walks on past it.
void CanvasRenderer::DrawTree(GameObject* root, const WorldToPixels& mapping,
                              Rasterizer& rasterizer) {
    if (root == nullptr)
        return;
    DrawInOrder(mapping, rasterizer,
                [root](Graphic& graphic) { return IsUnder(graphic.gameObject(), root); });
}

void CanvasRenderer::PaintCamera(engine::Camera& camera, engine::Texture& target) {
    // A camera rendered on its own needs a fresh layout. During PlanScreen the layout is already
    // done and is not repeated for each camera.
    if (!paintingScreen)
        Canvas::ForceUpdateCanvases();
    DrawThrough(&camera, target);
}

WorldToPixels CanvasRenderer::ScreenMapping(const engine::Texture& target) {
    return WorldToPixels::Fit({0, 0, static_cast<float>(engine::Screen::width()),
                               static_cast<float>(engine::Screen::height())},
                              target.width(), target.height());
}

const engine::Texture* CanvasRenderer::TextureOf(const Graphic& graphic) {
    return graphic.shownTexture();
}

// Tests neither masks nor hidden mask graphics. The caller sets the rasterizer's clip and leaves
// out what should not show.
void CanvasRenderer::DrawGraphic(Graphic& graphic, const WorldToPixels& mapping,
                                 Rasterizer& rasterizer) {
    DrawContext ctx{mapping, rasterizer};
    DrawAny(graphic, ctx);
}

// Returns the painting as a list of steps and reads only the size of the target, though it may
// render cameras into their own textures on the way. A step with a null graphic is a background.
// The steps hold plain pointers, so use them before graphics can be destroyed.
std::vector<CanvasRenderer::ScreenStep> CanvasRenderer::PlanScreen(const engine::Texture& target) {
    Canvas::ForceUpdateCanvases();
    const ScreenOrder& plan = CurrentScreenOrder();
    const std::vector<DrawOrder::Entry>& order = plan.order;
    const std::vector<engine::Camera*>& cameraOf = plan.cameraOf;
    const std::vector<engine::Camera*> cameras = engine::Camera::allCameras();
    // The layout is done once for the cameras and the overlay together.
    paintingScreen = true;
    // Cameras that draw into textures go first, so that images showing those
    // textures show this frame's picture.
    for (engine::Camera* camera : cameras)
        if (camera->targetTexture())
            RenderIfChanged(*camera, order, cameraOf);
    // Lowered again so that a camera rendered later, outside this function, does its own layout.
    paintingScreen = false;
    // The masks' boxes follow the layout, so they are worked out every time.
    const WorldToPixels mapping = ScreenMapping(target);
    const PixelBox whole{0, 0, target.width(), target.height()};
    std::vector<PixelBox> clipBoxes(plan.clips.size());
    // One forward pass is enough, since an outer clip has a smaller index and its box is ready
    // when an inner one needs it.
    for (std::size_t c = 0; c < plan.clips.size(); ++c) {
        const ScreenOrder::Clip& clip = plan.clips[c];
        const PixelBox outer = clip.outer < 0 ? whole : clipBoxes[static_cast<std::size_t>(clip.outer)];
        clipBoxes[c] = PixelsOf(clip.clipper, mapping).Intersect(outer);
    }
    std::vector<ScreenStep> steps;
    // Room for two backgrounds besides the graphics. More cameras with backgrounds simply make the
    // list grow.
    steps.reserve(order.size() + 2);
    auto addGraphicsOf = [&](engine::Camera* camera) {
        for (std::size_t i = 0; i < order.size(); ++i) {
            // The texture cameras were given hidden graphics in their lists too, but on the screen
            // a hidden mask graphic gets no step. Its clip still applies to what lies under it.
            if (cameraOf[i] != camera || plan.hidden[i])
                continue;
            const int clipIndex = plan.clipOf[i];
            const PixelBox clip =
                clipIndex < 0 ? whole : clipBoxes[static_cast<std::size_t>(clipIndex)];
            if (!clip.IsEmpty())
                steps.push_back({order[i].graphic, {}, clip});
        }
    };
    // Cameras paint in the order the engine lists them, and a background fills the whole target,
    // so it covers what earlier cameras drew. Graphics of a camera that draws into a texture, or
    // that is missing from the list, get no step.
    for (engine::Camera* camera : cameras) {
        if (camera->targetTexture())
            continue;
        Color background;
        if (ScreenBackground(*camera, background))
            steps.push_back({nullptr, background, {}});
        addGraphicsOf(camera);
    }
    // The null camera stands for overlay canvases and those without a camera. They come last and
    // so lie on top.
    addGraphicsOf(nullptr);
    return steps;
}

void CanvasRenderer::PaintScreen(engine::Texture& target) {
    const std::vector<ScreenStep> steps = PlanScreen(target);
    const WorldToPixels mapping = ScreenMapping(target);
    // Kept in an optional so that it can be rebuilt when a background step changes what the target
    // is known to hold.
    std::optional<Rasterizer> rasterizer(std::in_place, target);
    for (const ScreenStep& step : steps) {
        if (step.graphic == nullptr) {
            // The background has alpha 1 and fills the target, so from here on the rasterizer may
            // treat the target as opaque. The rebuilt rasterizer loses the earlier clip, but the
            // clip is set again before each graphic.
            target.Fill(step.background);
            rasterizer.emplace(target, Rasterizer::Target::Opaque);
            continue;
        }
        rasterizer->set_clip(step.clip);
        DrawGraphic(*step.graphic, mapping, *rasterizer);
    }
}

void CanvasRenderer::PaintSubtree(GameObject* root, engine::Texture& target) {
    if (root == nullptr)
        return;
    // The layout has to be current before worldRect() is read, or the mapping would fit the root's
    // old place.
    Canvas::ForceUpdateCanvases();
    RectTransform* rt = root->GetComponent<RectTransform>();
    // The root's own rectangle is fitted to the target, wherever it lies on the screen. A root
    // without a RectTransform is drawn at its place on the screen. The target is not cleared
    // first.
    const WorldToPixels mapping =
        rt != nullptr ? WorldToPixels::Fit(rt->worldRect(), target.width(), target.height())
                      : ScreenMapping(target);
    Rasterizer rasterizer(target);
    DrawTree(root, mapping, rasterizer);
}

// With a null root the texture comes back holding just the clear colour.
engine::TexturePtr CanvasRenderer::RenderToTexture(GameObject* root, int width, int height,
                                                   Color clear) {
    auto texture = std::make_shared<engine::Texture>(width, height, clear);
    PaintSubtree(root, *texture);
    return texture;
}

}  // namespace toolkit
