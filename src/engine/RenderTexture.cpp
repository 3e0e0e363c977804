/*
 * The pixels live in a shared texture that is created empty and sized on first drawing, while one
 * process-wide pointer names the target to read from.
 */
#include "engine/RenderTexture.h"

#include "engine/StaticState.h"

namespace engine {

namespace {
RenderTexture* activeTarget = nullptr;
StaticReset resetActive{[] { activeTarget = nullptr; }};
}  // namespace

// Sizes below 1 become 1, so 0 x 50 gives 1 x 50; a zero width would look like an unallocated
// buffer in colorBuffer.
RenderTexture::RenderTexture(int width, int height, int depth, Format format)
    : width_(width > 0 ? width : 1),
      height_(height > 0 ? height : 1),
      depth_(depth),
      format_(format) {}

RenderTexture::~RenderTexture() {
    // The active pointer owns nothing, so it must not outlive its target.
    if (activeTarget == this)
        activeTarget = nullptr;
}

Texture& RenderTexture::colorBuffer() {
    Texture& buffer = *colorTexture();
    if (buffer.width() == 0)
        buffer.Resize(width_, height_, Color::clear());
    return buffer;
}

TexturePtr RenderTexture::colorTexture() {
    // Pixels come with the first drawing, so a target made ahead of its use
    // costs no memory until then.
    if (!color_)
        color_ = std::make_shared<Texture>();
    return color_;
}

void RenderTexture::Clear(Color color) {
    colorBuffer().Fill(color);
}

void RenderTexture::Release() {
    if (color_)
        color_->Resize(0, 0);
}

RenderTexture* RenderTexture::active() {
    return activeTarget;
}
void RenderTexture::set_active(RenderTexture* target) {
    activeTarget = target;
}

}  // namespace engine
