#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Texture.h"
#include "toolkit/BilinearRows.h"
#include "toolkit/PixelMapping.h"

namespace toolkit {

// How a screen-sized frame appears in a window of another size: scaled to
// fit, its shape kept, centred between black bars, sampled bilinearly at
// pixel centres. Every window pixel is worked out from the whole frame, so a
// window brought up to date box by box shows exactly what one drawn whole
// would.
class WindowPicture {
public:
    // 32-bit window pixels; the masks say where each channel lies.
    struct Pixels {
        std::uint8_t* data = nullptr;
        int pitch = 0;
        int width = 0;
        int height = 0;
        std::uint32_t redMask = 0x000000FF;
        std::uint32_t greenMask = 0x0000FF00;
        std::uint32_t blueMask = 0x00FF0000;
        std::uint32_t alphaMask = 0;
    };

    // Where a frame of the given size lies in a window of the given size.
    static PixelBox Place(int frameWidth, int frameHeight, int windowWidth, int windowHeight);
    // A window pixel position in frame pixels (rows from the top), for a
    // frame of that size placed there.
    static engine::Vector2 ToFrame(engine::Vector2 windowPixel, PixelBox placed, int frameWidth,
                                   int frameHeight);

    // Places a frame of the given size into a window of the given size.
    void Fit(int frameWidth, int frameHeight, int windowWidth, int windowHeight);
    bool FitsSizes(int frameWidth, int frameHeight, int windowWidth, int windowHeight) const;

    // The window pixels the frame covers (the rest are bars).
    PixelBox placed() const { return placed_; }
    PixelBox whole() const { return {0, 0, windowWidth_, windowHeight_}; }
    // The window pixels whose colour depends on a box of frame pixels.
    PixelBox WindowBoxOf(PixelBox frameBox) const;
    // Writes the window pixels of a box (bars included) from the frame.
    void Draw(const engine::Texture& frame, PixelBox windowBox, Pixels& target);

private:
    // One axis of the scaling: per window pixel, the two frame pixels it
    // blends and the weight of the second (0..256).
    struct Tap {
        int first;
        int second;
        std::uint32_t weight;
    };
    static std::vector<Tap> Taps(int framePixels, int windowPixels);
    // The frame's pixels of columns x0..x1 of a window row, in the frame's
    // byte order.
    const std::uint8_t* SampleRow(const engine::Texture& frame, int windowY, int x0, int x1);

    int frameWidth_ = 0, frameHeight_ = 0;
    int windowWidth_ = 0, windowHeight_ = 0;
    PixelBox placed_;
    bool oneToOne_ = false;
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
    // Set to every column of the placed frame once per fit: a box samples
    // its run of them, and blends only the texels that run reads.
    BilinearRows sampler_;
    std::vector<std::uint8_t> sampled_;
};

}  // namespace toolkit
