#pragma once

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ScenePicture.h"

namespace engine {
class GameObject;
}

namespace toolkit {

// The root of a tree of widgets. A root canvas in screen-space overlay mode
// covers the screen: its world space is screen pixels, origin bottom-left,
// and its rectangle is the screen divided by the scale factor. Nested
// canvases only group and sort. A disabled canvas hides everything under it.
class Canvas : public engine::Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    RenderMode renderMode() const { return renderMode_; }
    void set_renderMode(RenderMode mode) {
        renderMode_ = mode;
        engine::ScenePicture::MarkStructureChanged();
        MarkLayoutChanged();
    }
    int sortingOrder() const { return sortingOrder_; }
    void set_sortingOrder(int order) {
        sortingOrder_ = order;
        engine::ScenePicture::MarkStructureChanged();
        MarkPictureChanged();
    }
    bool overrideSorting() const { return overrideSorting_; }
    void set_overrideSorting(bool value) {
        overrideSorting_ = value;
        engine::ScenePicture::MarkStructureChanged();
        MarkPictureChanged();
    }
    // The camera that draws the canvas in camera mode; without one the
    // canvas is drawn over everything, as in overlay mode.
    engine::Camera* worldCamera() const { return worldCamera_.get(); }
    void set_worldCamera(engine::Camera* camera) {
        worldCamera_ = camera;
        engine::ScenePicture::MarkStructureChanged();
        MarkPictureChanged();
    }
    // Canvas units to screen pixels.
    float scaleFactor() const { return scaleFactor_; }
    void set_scaleFactor(float factor);

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The order this canvas sorts by: its own when it is a root or overrides, else its root's.
    int EffectiveSortingOrder();

    // Lays out what changed under every root canvas now, as the engine does
    // once a frame before drawing. Canvases register themselves when they
    // wake, so finding them costs no walk through the scene.
    static void ForceUpdateCanvases();
    // False when a disabled canvas lies above the object (itself included).
    static bool IsShownUnderCanvases(const engine::GameObject* object);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class CanvasUpdater;
    void FitScreen();
    // Fits the screen and lays out what changed, when this is a root canvas.
    void UpdateLayout(bool screenResized);

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1;
    bool registered_ = false;
    engine::Ref<engine::Camera> worldCamera_;
};

}  // namespace toolkit
