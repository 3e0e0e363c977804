#include "engine/Camera.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/StaticState.h"
#include "engine/Texture.h"
#include "engine/World.h"

namespace engine {

namespace {
Camera::Painter& ThePainter() {
    static Camera::Painter painter;
    return painter;
}
// The UI toolkit installs the painter again in every world that has a canvas.
StaticReset resetPainter{[] { ThePainter() = nullptr; }};

// The cameras whose objects are active and which are enabled themselves.
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> live;
    return live;
}
StaticReset resetLive{[] { LiveCameras().clear(); }};

// Where a camera comes in a walk through the scene, which meets an
// object's own components before its children: its object's place among
// its siblings from the root down (counted from 1), then 0, then its own
// place among the object's components.
std::vector<std::size_t> ScenePlace(const Camera* camera) {
    std::vector<std::size_t> place;
    const GameObject* object = camera->gameObject();
    const auto& components = object->components();
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i].get() == camera)
            place.push_back(i);
    place.push_back(0);
    for (const GameObject* go = object; go != nullptr; go = go->parent())
        place.push_back(go->siblingIndex() + 1);
    std::reverse(place.begin(), place.end());
    return place;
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
    if (World::Current() == nullptr)
        return {};
    // By depth; cameras of one depth in the order a walk through the scene
    // meets them.
    std::vector<std::pair<Camera*, std::vector<std::size_t>>> placed;
    placed.reserve(LiveCameras().size());
    for (Camera* camera : LiveCameras())
        placed.emplace_back(camera, ScenePlace(camera));
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        if (a.first->depth() != b.first->depth())
            return a.first->depth() < b.first->depth();
        return a.second < b.second;
    });
    std::vector<Camera*> cameras;
    cameras.reserve(placed.size());
    for (const auto& entry : placed)
        cameras.push_back(entry.first);
    return cameras;
}

void Camera::OnEnable() {
    LiveCameras().push_back(this);
}

void Camera::OnDisable() {
    std::erase(LiveCameras(), this);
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
