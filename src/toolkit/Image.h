#pragma once

#include "toolkit/Graphic.h"
#include "toolkit/Sprite.h"

namespace toolkit {

// A sprite drawn in the rectangle, tinted by the colour; filled images show
// only fillAmount of it, cut the way fillMethod says.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Where a fill starts: for Horizontal 0 = left, 1 = right; for Vertical
    // 0 = bottom, 1 = top; for radial fills 0 = bottom, 1 = right, 2 = top, 3 = left.
    using FillOrigin = int;

    const SpritePtr& sprite() const { return sprite_; }
    const engine::Texture* shownTexture() const override {
        return sprite_ ? sprite_->texture().get() : nullptr;
    }
    void set_sprite(SpritePtr sprite) {
        sprite_ = std::move(sprite);
        MarkLayoutChanged();
    }
    Type type() const { return type_; }
    void set_type(Type type) {
        type_ = type;
        MarkLayoutChanged();
    }
    FillMethod fillMethod() const { return fillMethod_; }
    void set_fillMethod(FillMethod method) {
        fillMethod_ = method;
        MarkPictureChanged();
    }
    float fillAmount() const { return fillAmount_; }
    void set_fillAmount(float amount);
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void set_fillOrigin(FillOrigin origin) {
        fillOrigin_ = origin;
        MarkPictureChanged();
    }
    bool fillClockwise() const { return fillClockwise_; }
    void set_fillClockwise(bool clockwise) {
        fillClockwise_ = clockwise;
        MarkPictureChanged();
    }
    bool preserveAspect() const { return preserveAspect_; }
    void set_preserveAspect(bool value) {
        preserveAspect_ = value;
        MarkPictureChanged();
    }

    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

private:
    SpritePtr sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    FillOrigin fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace toolkit
