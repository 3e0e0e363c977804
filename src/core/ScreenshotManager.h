#pragma once

#include <functional>
#include <vector>

#include "core/Helper.h"
#include "core/Singleton.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Texture.h"

namespace engine {
class Camera;
}
namespace toolkit {
class Canvas;
class RectTransform;
}  // namespace toolkit

// Pictures of a piece of UI with its transparency, for share cards: the
// subtree is moved onto this manager's own canvas, drawn through the main
// camera twice (over black and over white), and the two pictures give each
// pixel's alpha and its plain colour. Sits on its own canvas.
class ScreenshotManager : public Singleton<ScreenshotManager> {
public:
    using TextureReady = std::function<void(engine::TexturePtr texture)>;

    // Captures rt cropped to areaRectTransform and calls onComplete with the
    // picture at the end of the frame; the caller owns the texture. offset is
    // accepted and not used, and the picture always has its transparency.
    // Without a main camera onComplete is never called.
    void CreateScreenshot(toolkit::RectTransform* rt, toolkit::RectTransform* areaRectTransform,
                          Helper::Padding offset, bool transparentBackground,
                          TextureReady onComplete);

    // The canvases switched off during a capture (the rest of the UI).
    void set_canvasesToHide(std::vector<toolkit::Canvas*> canvases);

protected:
    void Awake() override;

private:
    engine::Routine CaptureRoutine();
    void TakePicture(float pixelsPerUnit);
    void Restore();

    std::vector<engine::Ref<toolkit::Canvas>> _canvasesToHide;
    engine::Ref<toolkit::Canvas> _canvas;
    engine::Ref<toolkit::RectTransform> _canvasRectTransform;
    engine::Ref<toolkit::RectTransform> _targetRT;
    engine::Ref<toolkit::RectTransform> _areaRectTransform;
    engine::Ref<engine::GameObject> _initialParent;
    engine::Vector3 _initialLocalPos;
    bool _transparentBackground = true;
    TextureReady _onTextureReady;
};
