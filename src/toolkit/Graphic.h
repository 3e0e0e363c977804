#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Texture;
}

namespace toolkit {

class Canvas;
class RectTransform;

// Base of everything drawn on a canvas (images, raw images, text). Holds what
// a renderer and the raycaster need: the colour, whether it catches pointer
// rays, and its rectangle.
class Graphic : public engine::Component {
public:
    engine::Color color() const { return color_; }
    virtual void set_color(engine::Color color) {
        color_ = color;
        MarkPictureChanged();
    }
    // The tint a control puts on its graphic for its state (pressed,
    // disabled); drawn as colour times tint, so the colour stays the one the
    // scene or a tween set.
    engine::Color stateTint() const { return stateTint_; }
    void set_stateTint(engine::Color tint) {
        if (tint == stateTint_)
            return;
        stateTint_ = tint;
        MarkPictureChanged();
    }
    // Colour times state tint.
    engine::Color tintedColor() const;
    bool raycastTarget() const { return raycastTarget_; }
    void set_raycastTarget(bool value) { raycastTarget_ = value; }

    RectTransform* rectTransform();
    Canvas* canvas() const;
    // Drawn and hit-testable: enabled, active and under an enabled canvas.
    bool IsDrawn() const;
    // The colour's alpha times the alpha of every canvas group above it.
    float EffectiveAlpha() const;
    // The texture whose pixels it shows (a sprite's, a raw image's), if any.
    virtual const engine::Texture* shownTexture() const { return nullptr; }
    // Whether its picture follows wholly from how it draws each of its parts
    // (where, in which colour, which picture, none of whose pixels change in
    // place): then a part drawn as before looks as before, and a window
    // draws again only the parts that changed.
    virtual bool drawnByItsParts() const { return false; }

protected:
    void Awake() override;

private:
    engine::Color color_ = engine::Color::white();
    engine::Color stateTint_ = engine::Color::white();
    bool raycastTarget_ = true;
};

}  // namespace toolkit
