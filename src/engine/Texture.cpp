/*
 * Holds an image as rows of 8-bit RGBA pixels, top row first, and converts it to and from encoded
 * files through SDL_image. Decoding goes through an SDL surface into the pixel vector; encoding
 * wraps the same pixels in a surface and collects the output in memory. Methods that alter the
 * pixels also take a new ScenePicture stamp, by which a window learns that the texture must be
 * redrawn. ReadPixels counts rows from the bottom, unlike GetPixel and SetPixel.
 */
#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/RenderTexture.h"
#include "engine/ScenePicture.h"
#include "engine/ScreenCapture.h"

namespace engine {

namespace {

std::uint8_t ToByte(float v) {
    // Clamping comes first because converting an out-of-range float to a byte is undefined. Adding
    // 0.5 rounds to nearest: 0.5 gives 127.5, then 128.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

int WriteToVector(SDL_RWops* ctx, const void* data, size_t size, size_t num);

// SDL_image writes PNGs through an SDL_RWops; this one appends to a vector.
struct VectorWriter {
    std::vector<std::uint8_t>* out;
};

// Size and seek answer -1, SDL's error value, and reading yields nothing: the stream can only be
// appended to.
Sint64 VecSize(SDL_RWops*) {
    return -1;
}
Sint64 VecSeek(SDL_RWops*, Sint64, int) {
    return -1;
}
size_t VecRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
size_t VecWrite(SDL_RWops* ctx, const void* data, size_t size, size_t num) {
    return static_cast<size_t>(WriteToVector(ctx, data, size, num));
}
// Frees the stream object alone; the writer and its vector belong to Encode.
int VecClose(SDL_RWops* ctx) {
    SDL_FreeRW(ctx);
    return 0;
}

int WriteToVector(SDL_RWops* ctx, const void* data, size_t size, size_t num) {
    auto* writer = static_cast<VectorWriter*>(ctx->hidden.unknown.data1);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    writer->out->insert(writer->out->end(), bytes, bytes + size * num);
    // SDL expects the number of items written, not bytes.
    return static_cast<int>(num);
}

// Writes one RGBA value to count pixels. The value is doubled up to 64 bits
// and written in blocks the compiler turns into vector stores; a uniform
// value (black, transparent, white) is a plain memset.
void FillPixels(std::uint8_t* pixels, std::size_t count, const std::uint8_t value[4]) {
    // An empty vector's data pointer may be null, which memset must not be given.
    if (count == 0)
        return;
    if (value[0] == value[1] && value[1] == value[2] && value[2] == value[3]) {
        std::memset(pixels, value[0], count * 4);
        return;
    }
    std::uint32_t one;
    std::memcpy(&one, value, 4);
    const std::uint64_t two = (static_cast<std::uint64_t>(one) << 32) | one;
    std::uint64_t block[8];
    for (std::uint64_t& b : block)
        b = two;
    std::size_t i = 0;
    const std::size_t blockPixels = sizeof(block) / 4;
    // A block is 64 bytes, or 16 pixels: a count of 35 takes two blocks, and the loop below writes
    // the last 3 pixels singly.
    for (; i + blockPixels <= count; i += blockPixels)
        std::memcpy(pixels + i * 4, block, sizeof(block));
    for (; i < count; ++i)
        std::memcpy(pixels + i * 4, &one, 4);
}

}  // namespace

Texture::Texture(int width, int height, Color fill) {
    Resize(width, height, fill);
}

void Texture::MarkPixelsChanged() {
    pictureStamp_ = ScenePicture::Stamp();
}

// Negative sizes count as 0. The old picture is not kept, since Fill overwrites the whole buffer.
void Texture::Resize(int width, int height, Color fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Widening before the multiplication keeps large sizes from overflowing int.
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    // An image put away until it is drawn again gives its memory back.
    if (pixels_.empty())
        pixels_.shrink_to_fit();
    Fill(fill);
}

void Texture::Fill(Color c) {
    MarkPixelsChanged();
    const std::uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    FillPixels(pixels_.data(), pixels_.size() / 4, px);
}

bool Texture::LoadImage(const std::string& encoded) {
    return LoadImage(std::vector<std::uint8_t>(encoded.begin(), encoded.end()));
}

// On failure the old size and pixels stay and only the error text changes; success clears that
// text.
bool Texture::LoadImage(const std::vector<std::uint8_t>& encoded) {
    if (encoded.empty()) {
        error_ = "no image data";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(encoded.data(), static_cast<int>(encoded.size()));
    // The 1 makes SDL_image close the stream whether or not decoding works, so it is not freed
    // here. The encoded bytes need to last only for this call.
    SDL_Surface* loaded = rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr;
    if (loaded == nullptr) {
        error_ = std::string("cannot decode image: ") + IMG_GetError();
        return false;
    }
    // RGBA32 means the bytes R, G, B, A in memory order on any platform, which is the layout the
    // pixel accessors index.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        error_ = std::string("cannot convert image: ") + SDL_GetError();
        return false;
    }
    width_ = rgba->w;
    height_ = rgba->h;
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    // Copied row by row because a surface may pad its rows, whereas the vector holds them tightly
    // packed.
    for (int y = 0; y < height_; ++y)
        std::memcpy(&pixels_[static_cast<std::size_t>(y) * pitch()],
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(y) * rgba->pitch,
                    pitch());
    SDL_FreeSurface(rgba);
    error_.clear();
    MarkPixelsChanged();
    return true;
}

// Runs an SDL_image encoder over the pixels, collecting its output.
template <typename Save>
std::vector<std::uint8_t> Texture::Encode(Save save) const {
    std::vector<std::uint8_t> out;
    if (width_ == 0 || height_ == 0)
        return out;
    // The surface borrows the pixels without copying, so freeing it later leaves them alone. The
    // cast is needed because SDL takes a non-const pointer.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(pixels_.data()), width_, height_, 32, static_cast<int>(pitch()),
        SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
        return out;
    VectorWriter writer{&out};
    SDL_RWops* rw = SDL_AllocRW();
    rw->size = VecSize;
    rw->seek = VecSeek;
    rw->read = VecRead;
    rw->write = VecWrite;
    rw->close = VecClose;
    rw->hidden.unknown.data1 = &writer;
    // Output written before a failure is dropped, so callers do not get a truncated file.
    if (save(surface, rw) != 0)
        out.clear();
    SDL_FreeSurface(surface);
    return out;
}

std::vector<std::uint8_t> Texture::EncodeToPNG() const {
    // The 1 hands the stream to the saver, which closes it through VecClose; Encode therefore does
    // not free it.
    return Encode(
        [](SDL_Surface* surface, SDL_RWops* rw) { return IMG_SavePNG_RW(surface, rw, 1); });
}

std::vector<std::uint8_t> Texture::EncodeToJPG(int quality) const {
    const int clamped = std::clamp(quality, 1, 100);
    return Encode([clamped](SDL_Surface* surface, SDL_RWops* rw) {
        return IMG_SaveJPG_RW(surface, rw, 1, clamped);
    });
}

void Texture::Destroy() {
    width_ = 0;
    height_ = 0;
    // Swapping with an empty vector releases the memory, where clear would keep the capacity.
    std::vector<std::uint8_t>().swap(pixels_);
    destroyed_ = true;
    MarkPixelsChanged();
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return Color::clear();
    // Four bytes per pixel, row by row: in a texture 10 wide, pixel (3, 2) starts at byte (2 * 10
    // + 3) * 4 = 92.
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    MarkPixelsChanged();
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Texture::ReadPixels(Rect source, int destX, int destY) {
    // An active target that has no pixels yet is allocated by colorBuffer and reads as clear.
    // Without a target the screen is painted afresh into a temporary texture.
    if (RenderTexture* target = RenderTexture::active()) {
        CopyBlock(target->colorBuffer(), source, destX, destY);
        return;
    }
    Texture screen;
    ScreenCapture::PaintScreen(screen);
    CopyBlock(screen, source, destX, destY);
}

void Texture::CopyBlock(const Texture& from, Rect source, int destX, int destY) {
    // Floor rather than a bare cast, so that -0.5 becomes -1 instead of 0.
    const int sx = static_cast<int>(std::floor(source.x));
    const int sy = static_cast<int>(std::floor(source.y));
    const int w = static_cast<int>(std::floor(source.width));
    const int h = static_cast<int>(std::floor(source.height));
    MarkPixelsChanged();
    for (int row = 0; row < h; ++row) {
        // Both row numbers are flipped from bottom-up to top-down: with a source 100 high and sy
        // 10, the first row read is 89; with destY 0 in a texture 50 high it lands in row 49.
        const int fromRow = from.height_ - 1 - (sy + row);
        const int toRow = height_ - 1 - (destY + row);
        if (fromRow < 0 || fromRow >= from.height_ || toRow < 0 || toRow >= height_) continue;
        for (int col = 0; col < w; ++col) {
            const int fx = sx + col;
            const int tx = destX + col;
            // Pixels outside either texture are skipped one by one, so a block that overlaps an
            // edge is copied in part and the rest of the destination keeps its old content.
            if (fx < 0 || fx >= from.width_ || tx < 0 || tx >= width_) continue;
            const std::size_t to = (static_cast<std::size_t>(toRow) * width_ + tx) * 4;
            const std::size_t at = (static_cast<std::size_t>(fromRow) * from.width_ + fx) * 4;
            std::memcpy(&pixels_[to], &from.pixels_[at], 4);
        }
    }
}

}  // namespace engine
