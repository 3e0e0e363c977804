#pragma once

#include <cstdint>

namespace engine {

// Counts the changes to what the scene shows: placement, size, contents,
// colours, activation, textures. A window compares the count with the one it
// last drew at and, when nothing has changed, shows its last frame again
// instead of drawing the same picture anew.
//
// Most changes belong to one object or one texture, which keeps the count it
// was changed at (its stamp), so that a window can redraw only the part of
// the screen those objects cover. A change that belongs to nothing in
// particular (a camera's background, an object gone without a parent) counts
// as a change of the whole picture.
class ScenePicture {
public:
    static std::uint64_t version();
    // A change of the whole picture.
    static void MarkChanged();
    // A change of one object's or texture's picture: the count moves on and
    // the new count is the changed thing's stamp.
    static std::uint64_t Stamp();
    // The count at the last change of the whole picture.
    static std::uint64_t wholeChangeVersion();

    // Counts the changes to what is drawn at all and in which order: objects
    // made, destroyed, moved to another parent or place among their siblings,
    // (de)activated; components added, destroyed, enabled or disabled; and
    // the settings that sort or hide what lies under a component (a canvas's
    // order or camera, a mask's graphic). A renderer keeps its drawing order
    // while the count stays, and works it out again when it moves.
    static std::uint64_t structureVersion();
    static void MarkStructureChanged();
};

}  // namespace engine
