/*
 * Builds sprites over a texture region, with the texture given up front or painted when texture()
 * first needs it. A set paint_ is the sign that painting is still due; PaintNow clears it and
 * fills texture_.
 */
#include "toolkit/Sprite.h"

namespace toolkit {

std::shared_ptr<Sprite> Sprite::Create(engine::TexturePtr texture, std::string name) {
    const float width = texture ? static_cast<float>(texture->width()) : 0.0f;
    const float height = texture ? static_cast<float>(texture->height()) : 0.0f;
    return Create(std::move(texture), engine::Rect{0, 0, width, height}, {}, std::move(name));
}

std::shared_ptr<Sprite> Sprite::Create(engine::TexturePtr texture, engine::Rect rect,
                                       SpriteBorder border, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture_ = std::move(texture);
    sprite->rect_ = rect;
    sprite->border_ = border;
    // Read through sprite->texture_, because the texture parameter has already been moved from.
    sprite->name_ = name.empty() && sprite->texture_ ? sprite->texture_->name() : std::move(name);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::CreatePaintedOnDemand(Painter paint, engine::Rect rect,
                                                      SpriteBorder border, std::string name) {
    // With no texture yet, an empty name stays empty; the painted texture's name isn't taken over
    // later.
    auto sprite = Create(nullptr, rect, border, std::move(name));
    sprite->paint_ = std::move(paint);
    return sprite;
}

void Sprite::PaintNow() const {
    // Cleared first: a painter that asks for its own sprite gets nothing
    // rather than running again.
    Painter paint = std::move(paint_);
    paint_ = nullptr;
    // A painter that returns null isn't tried again.
    texture_ = paint();
}

}  // namespace toolkit
