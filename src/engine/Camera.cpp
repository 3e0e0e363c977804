#include "engine/Camera.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/Texture.h"
#include "engine/World.h"

namespace engine {

namespace {
Camera::Painter& ThePainter() {
    static Camera::Painter painter;
    return painter;
}
}  // namespace

void Camera::SetPainter(Painter painter) {
    ThePainter() = std::move(painter);
}

Camera* Camera::main() {
    for (Camera* camera : allCameras())
        if (camera->isMain())
            return camera;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    World* world = World::Current();
    if (world == nullptr)
        return {};
    std::vector<Camera*> cameras;
    for (Camera* camera : world->FindObjectsOfType<Camera>())
        if (camera->enabled())
            cameras.push_back(camera);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return cameras;
}

int Camera::pixelWidth() const {
    return targetTexture_ ? targetTexture_->width() : Screen::width();
}
int Camera::pixelHeight() const {
    return targetTexture_ ? targetTexture_->height() : Screen::height();
}

void Camera::Render() {
    if (targetTexture_)
        RenderInto(targetTexture_->colorBuffer());
}

void Camera::RenderInto(Texture& target) {
    // Skybox has no sky in a UI-only scene: it clears to the background colour too.
    if (clearFlags_ == ClearFlags::SolidColor || clearFlags_ == ClearFlags::Skybox)
        target.Fill(backgroundColor_);
    if (ThePainter())
        ThePainter()(*this, target);
}

}  // namespace engine
