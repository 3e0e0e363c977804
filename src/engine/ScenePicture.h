#pragma once

#include <cstdint>

namespace engine {

// Counts the changes to what the scene shows: placement, size, contents,
// colours, activation, textures. A window compares the count with the one it
// last drew at and, when nothing has changed, shows its last frame again
// instead of drawing the same picture anew. Anything that changes what a
// renderer would draw without going through a scene object (a texture's
// pixels, a camera's background) reports it here.
class ScenePicture {
public:
    static std::uint64_t version();
    static void MarkChanged();
};

}  // namespace engine
