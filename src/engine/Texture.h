#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

// An RGBA image in memory (8 bits a channel, rows from the top). Textures are
// shared: screens, caches and records hold shared_ptr<Texture>.
class Texture {
public:
    Texture() = default;
    Texture(int width, int height, Color fill = Color::clear());

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }

    // Replaces size and pixels with the decoded PNG or JPEG. On failure the
    // texture is left as it was, and error() says why.
    bool LoadImage(const std::vector<std::uint8_t>& encoded);
    bool LoadImage(const std::string& encoded);
    const std::string& error() const { return error_; }

    std::vector<std::uint8_t> EncodeToPNG() const;
    // Quality 1 to 100; no alpha in the result.
    std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;

    // Releases the pixels for every holder at once, as the engine's texture
    // destruction does: a destroyed texture is 0 x 0 and encodes to nothing.
    void Destroy();
    bool isDestroyed() const { return destroyed_; }

    // (x, y) with y from the top. Out of range reads clear and writes nothing.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    // Resizing to nothing (0 wide or high) returns the pixels' memory.
    void Resize(int width, int height, Color fill = Color::clear());
    void Fill(Color color);

    // Copies the block source of the active render target (the screen when
    // none is active) to (destX, destY) of this texture. Both count y from the
    // bottom, as screen pixels do, so the picture stays upright; whatever lies
    // outside either image is skipped.
    void ReadPixels(Rect source, int destX, int destY);
    // The same from a given image.
    void CopyBlock(const Texture& from, Rect source, int destX, int destY);
    // Pixels live in memory only: there is nothing to upload.
    void Apply() {}

    // Writers through data() that change a picture on show say so here;
    // the texture's own writers do it themselves.
    void MarkPixelsChanged();
    // The picture count at the last change of the pixels (ScenePicture::Stamp).
    std::uint64_t pictureStamp() const { return pictureStamp_; }

    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    std::size_t pitch() const { return static_cast<std::size_t>(width_) * 4; }

private:
    template <typename Save>
    std::vector<std::uint8_t> Encode(Save save) const;

    int width_ = 0;
    int height_ = 0;
    std::string name_;
    std::string error_;
    bool destroyed_ = false;
    std::uint64_t pictureStamp_ = 0;
    std::vector<std::uint8_t> pixels_;  // R, G, B, A
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
