/*
 * Scales a frame to fit a window and writes it as packed 32-bit pixels with bars around it. Fit
 * comes first: it places the frame and builds a table of taps per axis. WindowBoxOf searches those
 * tables to turn a changed frame box into window pixels, and Draw fills such a box, getting each
 * row from SampleRow and packing it into the window's channel order. The tables depend on sizes
 * alone, so they hold until the frame or window size changes.
 */
#include "toolkit/WindowPicture.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "toolkit/PixelSpans.h"

namespace toolkit {

namespace {

// Where the window keeps each channel; a mask is one channel's byte.
PixelSpans::WordLayout LayoutOf(const WindowPicture::Pixels& pixels) {
    // The zero bits below a mask give the channel's shift: 0x0000FF00 gives 8. Each colour mask
    // must be non-zero for this to be a usable shift.
    return {std::countr_zero(pixels.redMask), std::countr_zero(pixels.greenMask),
            std::countr_zero(pixels.blueMask), pixels.alphaMask};
}

}  // namespace

// Maps each window pixel's centre back to the frame. With 4 frame pixels over 8 window pixels the
// step is 0.5: pixel 0 lands at -0.25 and takes frame pixel 0 alone, pixel 1 lands at 0.25 and
// blends 0 and 1 with weight 64, and pixel 7 lands at 3.25 and takes frame pixel 3 alone.
std::vector<WindowPicture::Tap> WindowPicture::Taps(int framePixels, int windowPixels) {
    std::vector<Tap> taps(static_cast<std::size_t>(std::max(0, windowPixels)));
    const double step = windowPixels > 0 ? static_cast<double>(framePixels) / windowPixels : 0;
    for (int d = 0; d < windowPixels; ++d) {
        // The frame position under the window pixel's centre.
        const double at = (d + 0.5) * step - 0.5;
        Tap& tap = taps[static_cast<std::size_t>(d)];
        if (at <= 0) {
            tap = {0, 0, 0};
            continue;
        }
        const int first = static_cast<int>(std::floor(at));
        if (first >= framePixels - 1) {
            tap = {framePixels - 1, framePixels - 1, 0};
            continue;
        }
        const auto weight = static_cast<std::uint32_t>(std::lround((at - first) * 256));
        // Rounding can reach 256, as a fraction of 0.999 does (255.7). Such a tap becomes the next
        // pixel alone, so a stored weight stays within 0..255.
        tap = weight >= 256 ? Tap{first + 1, first + 1, 0} : Tap{first, first + 1, weight};
    }
    return taps;
}

bool WindowPicture::FitsSizes(int frameWidth, int frameHeight, int windowWidth,
                              int windowHeight) const {
    return frameWidth == frameWidth_ && frameHeight == frameHeight_ &&
           windowWidth == windowWidth_ && windowHeight == windowHeight_;
}

void WindowPicture::Fit(int frameWidth, int frameHeight, int windowWidth, int windowHeight) {
    frameWidth_ = std::max(0, frameWidth);
    frameHeight_ = std::max(0, frameHeight);
    windowWidth_ = std::max(0, windowWidth);
    windowHeight_ = std::max(0, windowHeight);
    placed_ = Place(frameWidth_, frameHeight_, windowWidth_, windowHeight_);
    const int width = placed_.x1 - placed_.x0;
    const int height = placed_.y1 - placed_.y0;
    // At equal sizes each tap falls exactly on a frame pixel with weight 0, so SampleRow can hand
    // out frame rows without blending.
    oneToOne_ = width == frameWidth_ && height == frameHeight_;
    columns_ = Taps(frameWidth_, width);
    rows_ = Taps(frameHeight_, height);
    std::vector<BilinearRows::Column> sampled;
    sampled.reserve(columns_.size());
    for (const Tap& tap : columns_)
        sampled.push_back({tap.first, tap.second, static_cast<int>(tap.weight)});
    sampler_.SetColumns(sampled);
}

PixelBox WindowPicture::Place(int frameWidth, int frameHeight, int windowWidth, int windowHeight) {
    if (frameWidth <= 0 || frameHeight <= 0 || windowWidth <= 0 || windowHeight <= 0)
        return {};
    // The smaller ratio lets the whole frame in. A 1280x720 frame in a 640x401 window scales by
    // 0.5 to 640x360; the 41 spare rows split into 20 above and 21 below.
    const double scale = std::min(static_cast<double>(windowWidth) / frameWidth,
                                  static_cast<double>(windowHeight) / frameHeight);
    // The clamp keeps a very thin frame at least one pixel across and stops rounding from passing
    // the window's edge.
    const int width = std::clamp(static_cast<int>(std::lround(frameWidth * scale)), 1, windowWidth);
    const int height =
        std::clamp(static_cast<int>(std::lround(frameHeight * scale)), 1, windowHeight);
    const int left = (windowWidth - width) / 2;
    const int top = (windowHeight - height) / 2;
    return {left, top, left + width, top + height};
}

PixelBox WindowPicture::WindowBoxOf(PixelBox frameBox) const {
    frameBox = frameBox.Intersect({0, 0, frameWidth_, frameHeight_});
    if (frameBox.IsEmpty() || placed_.IsEmpty())
        return {};
    // Taps only move forward along an axis, so the window pixels that read
    // a span of frame pixels are one run of them.
    auto run = [](const std::vector<Tap>& taps, int from, int to, int offset) {
        // The run starts at the first tap whose second pixel reaches the span and ends before the
        // first tap that begins past it. With 4 frame pixels over 8, frame column 1 gives window
        // columns 1 to 4.
        const auto begin = std::partition_point(taps.begin(), taps.end(),
                                                [from](const Tap& t) { return t.second < from; });
        const auto end = std::partition_point(begin, taps.end(),
                                              [to](const Tap& t) { return t.first < to; });
        return std::pair<int, int>{offset + static_cast<int>(begin - taps.begin()),
                                   offset + static_cast<int>(end - taps.begin())};
    };
    const auto [x0, x1] = run(columns_, frameBox.x0, frameBox.x1, placed_.x0);
    const auto [y0, y1] = run(rows_, frameBox.y0, frameBox.y1, placed_.y0);
    return PixelBox{x0, y0, x1, y1};
}

// The row and columns must lie inside placed_. The result points into the frame or into sampled_,
// so it is good only until the next call or a change of the frame.
const std::uint8_t* WindowPicture::SampleRow(const engine::Texture& frame, int windowY, int x0,
                                             int x1) {
    const Tap& row = rows_[static_cast<std::size_t>(windowY - placed_.y0)];
    const std::uint8_t* upper = frame.data() + static_cast<std::size_t>(row.first) * frame.pitch();
    if (oneToOne_)
        return upper + static_cast<std::size_t>(x0 - placed_.x0) * 4;
    const std::uint8_t* lower = frame.data() + static_cast<std::size_t>(row.second) * frame.pitch();
    const auto count = static_cast<std::size_t>(x1 - x0);
    sampled_.resize(count * 4);
    sampler_.Sample(upper, lower, static_cast<int>(row.weight),
                    static_cast<std::size_t>(x0 - placed_.x0), count, sampled_.data());
    return sampled_.data();
}

void WindowPicture::Draw(const engine::Texture& frame, PixelBox windowBox, Pixels& target) {
    windowBox = windowBox.Intersect(whole()).Intersect({0, 0, target.width, target.height});
    if (windowBox.IsEmpty())
        return;
    // The taps index a frame of the fitted size, so a frame of another size is not read and the
    // box becomes all bar.
    const bool frameFits = frame.width() == frameWidth_ && frame.height() == frameHeight_;
    const std::uint32_t bar = target.alphaMask;
    const PixelSpans::WordLayout layout = LayoutOf(target);
    // The columns of the frame inside the box, the same on every row.
    const int x0 = frameFits ? std::clamp(placed_.x0, windowBox.x0, windowBox.x1) : windowBox.x1;
    // Keeping x1 at or above x0 turns a box that lies wholly in a side bar into an empty span,
    // which the loop fills as bar.
    const int x1 = frameFits ? std::clamp(placed_.x1, x0, windowBox.x1) : windowBox.x1;
    for (int y = windowBox.y0; y < windowBox.y1; ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(target.data +
                                                     static_cast<std::size_t>(y) * target.pitch);
        if (!frameFits || y < placed_.y0 || y >= placed_.y1 || x1 <= x0) {
            std::fill(out + windowBox.x0, out + windowBox.x1, bar);
            continue;
        }
        std::fill(out + windowBox.x0, out + x0, bar);
        PixelSpans::PackRow(out + x0, SampleRow(frame, y, x0, x1),
                            static_cast<std::size_t>(x1 - x0), layout);
        std::fill(out + x1, out + windowBox.x1, bar);
    }
}

// Does not clamp: a position over a bar comes out negative or past the frame's size. An empty
// placement gives the position back unchanged, which avoids a division by zero.
engine::Vector2 WindowPicture::ToFrame(engine::Vector2 windowPixel, PixelBox placed,
                                       int frameWidth, int frameHeight) {
    if (placed.IsEmpty())
        return windowPixel;
    return {(windowPixel.x - static_cast<float>(placed.x0)) * static_cast<float>(frameWidth) /
                static_cast<float>(placed.x1 - placed.x0),
            (windowPixel.y - static_cast<float>(placed.y0)) * static_cast<float>(frameHeight) /
                static_cast<float>(placed.y1 - placed.y0)};
}

}  // namespace toolkit
