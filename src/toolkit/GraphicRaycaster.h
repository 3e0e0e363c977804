#pragma once

#include "engine/Component.h"

namespace toolkit {

// Placed on a canvas: while disabled, no graphic of that canvas (nested
// canvases with a raycaster of their own aside) takes pointer rays. A canvas
// without one takes rays as its parent canvas does.
class GraphicRaycaster : public engine::Component {};

}  // namespace toolkit
