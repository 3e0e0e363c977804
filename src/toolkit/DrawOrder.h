#pragma once

#include <vector>

namespace toolkit {

class Canvas;
class Graphic;

// The graphics of every enabled canvas in the order they are drawn: by
// canvas sorting order, then depth first through the scene (later on top).
// The raycaster picks from its end; a renderer draws from its start.
// Inactive objects, disabled canvases and disabled graphics are left out.
class DrawOrder {
public:
    struct Entry {
        Graphic* graphic;
        int sortingOrder;
        // False under a canvas whose graphic raycaster is switched off.
        bool raycastable;
        // The nearest canvas at or above the graphic's object.
        Canvas* canvas;
    };
    static std::vector<Entry> Collect();
};

}  // namespace toolkit
