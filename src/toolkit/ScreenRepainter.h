#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Texture.h"
#include "toolkit/CanvasRenderer.h"
#include "toolkit/PixelMapping.h"

namespace engine {
class GameObject;
}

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

    // When the changed boxes would cover more of the screen than this
    // share, the whole frame is drawn instead: one pass costs less than
    // many overlapping ones.
    static constexpr double kWholeShare = 0.6;
    // At most this many separate boxes are drawn; more are merged.
    static constexpr std::size_t kMaxBoxes = 6;

private:
    struct Drawn {
        // The pixels its drawing may touch, inside its masks' clip.
        PixelBox bounds;
        PixelBox clip;
        const engine::Texture* texture = nullptr;
        // How many background steps come before it.
        int layer = 0;
    };
    using Steps = std::vector<CanvasRenderer::ScreenStep>;

    void RepaintWhole(engine::Texture& frame, const Steps& steps);
    void RepaintBoxes(engine::Texture& frame, const Steps& steps);
    bool ChangedSinceLastDrawing(engine::GameObject* object);
    void AddChanged(PixelBox box);
    static std::vector<engine::Color> Backgrounds(const Steps& steps);

    bool valid_ = false;
    bool lastWasWhole_ = false;
    std::uint64_t drawnVersion_ = 0;
    std::vector<engine::Color> backgrounds_;
    std::unordered_map<const Graphic*, Drawn> drawn_;
    std::vector<PixelBox> changed_;
    // Per drawing: whether an object's picture changed, path included.
    std::unordered_map<const engine::GameObject*, bool> objectChanged_;
};

}  // namespace toolkit
