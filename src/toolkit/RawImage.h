#pragma once

#include "engine/Math.h"
#include "engine/Texture.h"
#include "toolkit/Graphic.h"

namespace toolkit {

// A whole texture (or the uvRect part of it) drawn in the rectangle.
class RawImage : public Graphic {
public:
    const engine::TexturePtr& texture() const { return texture_; }
    const engine::Texture* shownTexture() const override { return texture_.get(); }
    void set_texture(engine::TexturePtr texture) {
        texture_ = std::move(texture);
        MarkLayoutChanged();
    }
    // The part of the texture shown, in 0..1 texture coordinates.
    engine::Rect uvRect() const { return uvRect_; }
    void set_uvRect(engine::Rect rect) {
        uvRect_ = rect;
        MarkLayoutChanged();
    }
    void SetNativeSize();

private:
    engine::TexturePtr texture_;
    engine::Rect uvRect_{0, 0, 1, 1};
};

}  // namespace toolkit
