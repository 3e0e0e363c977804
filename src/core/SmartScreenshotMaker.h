#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Texture.h"

namespace toolkit {
class RectTransform;
}

// A plain picture (no transparency) of the finished screen, cropped to an
// area: some objects are hidden for the frame, the screen is taken at its
// end and the area's block is copied out.
class SmartScreenshotMaker : public engine::Component {
public:
    using TextureReady = std::function<void(engine::TexturePtr texture)>;

    // Keeps callback as the completion and starts a capture.
    void Capture(TextureReady callback);
    // Starts a capture with the completion kept from before.
    void Capture();

    void set_areaRectTransform(toolkit::RectTransform* area);
    void set_objectsToHide(std::vector<engine::GameObject*> objects);

    TextureReady OnTextureReady;

private:
    engine::Routine CaptureRoutine();

    engine::Ref<toolkit::RectTransform> _areaRectTransform;
    std::vector<engine::Ref<engine::GameObject>> _objectsToHide;
};
