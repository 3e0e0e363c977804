#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Texture.h"

namespace toolkit {

// Widths of the fixed edges of a nine-slice sprite, in texture pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

// A region of a texture drawn by images: which pixels (rect, y from the
// texture's bottom as the engine counts it), and the slice borders that stay
// unstretched when the image is drawn sliced.
class Sprite {
public:
    // The whole texture, no borders.
    static std::shared_ptr<Sprite> Create(engine::TexturePtr texture, std::string name = {});
    static std::shared_ptr<Sprite> Create(engine::TexturePtr texture, engine::Rect rect,
                                          SpriteBorder border = {}, std::string name = {});
    // A sprite whose texture is painted the first time anything asks for it,
    // as drawing does: pictures built into screens that may never show take
    // no memory until one does. `paint` runs once, and what it made stays
    // with the sprite.
    using Painter = std::function<engine::TexturePtr()>;
    static std::shared_ptr<Sprite> CreatePaintedOnDemand(Painter paint, engine::Rect rect,
                                                         SpriteBorder border, std::string name);

    const std::string& name() const { return name_; }
    const engine::TexturePtr& texture() const {
        if (paint_)
            PaintNow();
        return texture_;
    }
    // Whether the texture is there yet (given, or painted on demand).
    bool painted() const { return !paint_; }
    engine::Rect rect() const { return rect_; }
    SpriteBorder border() const { return border_; }
    // The sprite's size in pixels, which an image takes on SetNativeSize.
    engine::Vector2 size() const { return {rect_.width, rect_.height}; }

private:
    void PaintNow() const;

    std::string name_;
    mutable engine::TexturePtr texture_;
    mutable Painter paint_;
    engine::Rect rect_{};
    SpriteBorder border_{};
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace toolkit
