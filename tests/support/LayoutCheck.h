#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace toolkit {
class Text;
}

namespace testsupport {

// What a player would see wrong on a drawn screen. Kinds:
//   text-overflow     a text takes more room than its box (wider or taller)
//   text-cut          lines of a text were dropped without an ellipsis
//   text-clipped      a text is drawn partly outside the screen or a mask
//                     that is not a scroll list's viewport
//   text-overlap      two texts are drawn over each other with nothing
//                     opaque between them
//   text-contrast     a text's ink stands out too little from what it is
//                     drawn on to be read (white on gold)
//   control-offscreen an interactable control lies partly off the screen
//   control-covered   the raycast at a control's visible centre reaches
//                     another object
//   image-blank       an image with no picture drawn as a plain white block
//                     (a plain panel is meant when it has a colour of its own)
//   popup-empty-band  a shown popup's box has a band of bare box, between its
//                     parts or at an edge, taller than its parts need
struct LayoutViolation {
    std::string path;  // scene path of the object at fault
    std::string kind;
    std::string detail;
};

// The geometry the check works on, in screen pixels (bottom-left origin).
// Each line of the text as laid out in its box, where it is drawn.
std::vector<engine::Rect> DrawnLineBoxes(toolkit::Text& text);
// Whether the text, laid out as drawn, had lines dropped to fit its box.
bool TextIsCut(toolkit::Text& text);
// The size the text wants at its box's width (wrapping as it is set to).
engine::Vector2 TextSizeInBox(toolkit::Text& text);

// Checks what is drawn now under scope (the whole scene when null) after a
// layout pass. Overlaps are looked for among the texts under scope only.
std::vector<LayoutViolation> CheckLayout(engine::GameObject* scope = nullptr);

}  // namespace testsupport
