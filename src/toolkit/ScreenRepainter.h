#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Texture.h"
#include "toolkit/CanvasRenderer.h"
#include "toolkit/PixelMapping.h"
#include "toolkit/Rasterizer.h"

namespace toolkit {

class Graphic;

// Keeps a screen-sized frame up to date with the scene by drawing again only
// the part whose picture changed: the boxes covered, before and after, by
// the graphics whose objects (or an object above them) or textures changed
// since the last drawing, and by those that came or went. Everything that
// lies over such a box is drawn again inside it, in the screen's order, so
// the frame is the one a whole drawing would give, pixel for pixel. A change
// of the whole picture, a new size or a different set of cameras draws the
// whole frame again.
class ScreenRepainter {
public:
    // Brings the frame up to date. The frame is resized to the screen when
    // its size differs. Returns the boxes of pixels drawn again (none when
    // nothing changed).
    const std::vector<PixelBox>& Repaint(engine::Texture& frame);
    // The next Repaint draws the whole frame.
    void Invalidate() { valid_ = false; }
    // Whether the last Repaint drew the whole frame.
    bool lastWasWhole() const { return lastWasWhole_; }
    // How many boxes the last Repaint started from the backgrounds it kept.
    std::size_t lastBackdropsUsed() const { return backdropsUsed_; }
    // The parts of the boxes the last Repaint drew again whose pixels came
    // out other than they were (in cells of kCell pixels; the whole frame
    // after a whole drawing): what a copy of the frame needs again.
    const std::vector<PixelBox>& changedPixels() const { return changedPixels_; }

    // When the changed boxes would cover more of the screen than this
    // share, the whole frame is drawn instead: one pass costs less than
    // many overlapping ones.
    static constexpr double kWholeShare = 0.6;
    // At most this many separate boxes are drawn; more are merged.
    static constexpr std::size_t kMaxBoxes = 6;
    // The room kept around a moving box's backgrounds, in pixels.
    static constexpr int kBackdropMargin = 8;
    // The side of the cells in which changed pixels are found.
    static constexpr int kCell = 16;

private:
    struct Drawn {
        // The pixels its drawing may touch, inside its masks' clip.
        PixelBox bounds;
        PixelBox clip;
        const engine::Texture* texture = nullptr;
        // How many background steps come before it.
        int layer = 0;
        // The last box drawing that met it.
        std::uint64_t drawing = 0;
        // Its parts as last drawn, for a graphic drawn by its parts alone.
        std::vector<Rasterizer::Part> parts;
    };
    using Steps = std::vector<CanvasRenderer::ScreenStep>;
    // A changed box as the steps before the first changed graphic left it:
    // while those steps stay the same, the box starts from these pixels
    // instead of drawing them again (the backgrounds under an animation).
    struct Backdrop {
        PixelBox box;
        // The steps drawn into it, in order (none: a background).
        std::vector<const Graphic*> graphics;
        std::vector<PixelBox> clips;
        std::vector<std::uint8_t> pixels;
    };

    void RepaintWhole(engine::Texture& frame, const Steps& steps);
    void RepaintBoxes(engine::Texture& frame, const Steps& steps);
    void AddChanged(PixelBox box);
    // The boxes of the parts that differ between two drawings of a graphic.
    void AddChangedParts(const std::vector<Rasterizer::Part>& before,
                         const std::vector<Rasterizer::Part>& after, PixelBox whole);
    static std::vector<engine::Color> Backgrounds(const Steps& steps);
    // Whether the box shares pixels with a kept backdrop.
    bool OverlapsKept(PixelBox box) const;
    // A backdrop kept for a box holding this one if the steps before the
    // first changed one are those it was made of, else none.
    Backdrop* MatchingBackdrop(PixelBox box, const Steps& steps, std::size_t firstChanged);
    static Backdrop MakeBackdrop(const engine::Texture& frame, PixelBox box, const Steps& steps,
                                 std::size_t firstChanged);
    // Adds the cells of the box whose pixels differ from before_ (the box
    // as it was) to changedPixels_.
    void AddChangedPixels(const engine::Texture& frame, PixelBox box);

    bool valid_ = false;
    bool lastWasWhole_ = false;
    std::size_t backdropsUsed_ = 0;
    std::uint64_t drawnVersion_ = 0;
    std::vector<engine::Color> backgrounds_;
    std::unordered_map<const Graphic*, Drawn> drawn_;
    std::vector<PixelBox> changed_;
    // Box drawings so far, and per step of the last one the pixels it may touch.
    std::uint64_t drawing_ = 0;
    std::vector<PixelBox> bounds_;
    // A changed graphic's parts as measured now (swapped with those kept).
    std::vector<Rasterizer::Part> parts_;
    // Made by the last drawing, for boxes that change again in the next.
    std::vector<Backdrop> backdrops_;
    std::vector<PixelBox> changedPixels_;
    // A box's pixels before it is drawn again.
    std::vector<std::uint8_t> before_;
    std::vector<bool> changedCells_;
};

}  // namespace toolkit
