#pragma once

#include <memory>

#include "engine/Math.h"
#include "engine/Texture.h"

namespace engine {

// An off-screen colour target that cameras draw into and ReadPixels reads
// from. Drawing is in software, so the depth buffer is only remembered.
class RenderTexture {
public:
    enum class Format { ARGB32 };

    RenderTexture(int width, int height, int depth = 24, Format format = Format::ARGB32);
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;
    ~RenderTexture();

    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }
    Format format() const { return format_; }

    // The colour buffer (allocated, cleared, on first use and again after
    // Release).
    Texture& colorBuffer();
    // The same buffer as a shared texture, so an image can show what the
    // camera draws: 0 x 0 until it is first drawn into. It stays the same
    // texture for the target's life.
    TexturePtr colorTexture();
    void Clear(Color color);
    // Frees the pixels: the colour texture is 0 x 0 (images showing it show
    // nothing) until the target is drawn into again, which brings it back
    // at full size, cleared.
    void Release();

    // The target that ReadPixels reads from; none means the screen.
    static RenderTexture* active();
    static void set_active(RenderTexture* target);

private:
    int width_;
    int height_;
    int depth_;
    Format format_;
    TexturePtr color_;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine
