#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/RenderTexture.h"
#include "engine/ScenePicture.h"

namespace engine {

class Texture;

// A camera of the scene. It draws what it sees (the UI canvases that name it
// as their camera) into its target texture, or onto the screen when it has
// none. The drawing itself is done by the painter the UI toolkit installs.
class Camera : public Component {
public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    // The first enabled camera marked as the main one, or none.
    static Camera* main();
    // Enabled cameras, lowest depth first (the order they draw the screen in).
    static std::vector<Camera*> allCameras();

    // Stands in for the engine's "MainCamera" tag.
    bool isMain() const { return isMain_; }
    void set_isMain(bool value) { isMain_ = value; }
    ClearFlags clearFlags() const { return clearFlags_; }
    void set_clearFlags(ClearFlags flags) {
        clearFlags_ = flags;
        ScenePicture::MarkChanged();
    }
    Color backgroundColor() const { return backgroundColor_; }
    void set_backgroundColor(Color color) {
        backgroundColor_ = color;
        ScenePicture::MarkChanged();
    }
    const RenderTexturePtr& targetTexture() const { return targetTexture_; }
    void set_targetTexture(RenderTexturePtr target) {
        targetTexture_ = std::move(target);
        ScenePicture::MarkChanged();
    }
    float depth() const { return depth_; }
    void set_depth(float depth) {
        depth_ = depth;
        ScenePicture::MarkChanged();
    }
    // The size drawn to: the target texture's, or the screen's.
    int pixelWidth() const;
    int pixelHeight() const;

    // Draws now into the target texture. Without one there is nothing to
    // keep: the screen is drawn whole each time it is shown or captured.
    void Render();
    // Clears to the background colour when the clear flags ask for it, then
    // draws what the camera sees on top.
    void RenderInto(Texture& target);

    using Painter = std::function<void(Camera& camera, Texture& target)>;
    static void SetPainter(Painter painter);

    // Enabled cameras keep themselves on a list, so that finding them costs
    // no walk through the scene.
    void OnEnable() override;
    void OnDisable() override;

private:
    bool isMain_ = false;
    ClearFlags clearFlags_ = ClearFlags::Skybox;
    Color backgroundColor_{0.19f, 0.30f, 0.47f, 0.0f};
    RenderTexturePtr targetTexture_;
    float depth_ = 0;
};

}  // namespace engine
