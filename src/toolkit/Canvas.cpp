#include "toolkit/Canvas.h"

#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/StaticState.h"
#include "engine/World.h"
#include "toolkit/CanvasRenderer.h"
#include "toolkit/CanvasScaler.h"
#include "toolkit/LayoutRebuilder.h"
#include "toolkit/RectTransform.h"

namespace toolkit {

namespace {
// One layout pass per frame, after LateUpdate and before drawing and the
// end-of-frame routines, registered with the first canvas of each world.
engine::World* registeredWorld = nullptr;
// Every canvas that has woken and is not destroyed, in the order they woke.
std::vector<Canvas*> canvases;
// The screen size the root canvases were last fitted to.
int fittedWidth = 0;
int fittedHeight = 0;
engine::StaticReset resetRegistration{[] {
    registeredWorld = nullptr;
    canvases.clear();
    fittedWidth = fittedHeight = 0;
}};

void EnsureFrameLayout() {
    engine::World* world = engine::World::Current();
    if (world == nullptr || world == registeredWorld)
        return;
    registeredWorld = world;
    world->AddTicker(engine::World::Phase::Render, [] { Canvas::ForceUpdateCanvases(); });
}
}  // namespace

void Canvas::Awake() {
    RectTransform::Of(gameObject());
    CanvasRenderer::Install();
    EnsureFrameLayout();
    canvases.push_back(this);
    registered_ = true;
    if (isRootCanvas())
        FitScreen();
}

void Canvas::OnDestroy() {
    if (registered_)
        std::erase(canvases, this);
    registered_ = false;
}

void Canvas::set_scaleFactor(float factor) {
    scaleFactor_ = factor > 0 ? factor : 1;
    MarkLayoutChanged();
    if (isRootCanvas())
        FitScreen();
}

bool Canvas::isRootCanvas() const {
    engine::GameObject* parent = gameObject()->parent();
    return parent == nullptr || parent->GetComponentInParent<Canvas>() == nullptr;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (engine::GameObject* go = gameObject()->parent(); go != nullptr; go = go->parent())
        if (auto* c = go->GetComponent<Canvas>())
            root = c;
    return root;
}

int Canvas::EffectiveSortingOrder() {
    return isRootCanvas() || overrideSorting_ ? sortingOrder_ : rootCanvas()->sortingOrder_;
}

void Canvas::FitScreen() {
    if (renderMode_ == RenderMode::WorldSpace)
        return;
    // A canvas inside a rectangle is a nested one even while its tree stands
    // on its own (a template copy built before it is placed): fitting it to
    // the screen would undo the size its layout gave it.
    if (engine::GameObject* parent = gameObject()->parent();
        parent != nullptr && parent->GetComponent<RectTransform>() != nullptr)
        return;
    RectTransform* rt = RectTransform::Of(gameObject());
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler != nullptr && scaler->enabled())
        scaleFactor_ = scaler->ScaleFactorFor({width, height});
    rt->set_anchors({0, 0}, {0, 0});
    rt->set_sizeDelta({width / scaleFactor_, height / scaleFactor_});
    const engine::Vector2 pivot = rt->pivot();
    transform().set_localScale({scaleFactor_, scaleFactor_, 1});
    transform().set_localRotation(0);
    transform().set_localPosition({pivot.x * width, pivot.y * height, 0});
}

void Canvas::UpdateLayout(bool screenResized) {
    if (IsDestroyed())
        return;
    engine::GameObject* object = gameObject();
    if ((!screenResized && !object->layoutPending()) || !object->activeInHierarchy() ||
        !isRootCanvas())
        return;
    FitScreen();
    LayoutRebuilder::RebuildChanged(object);
}

void Canvas::ForceUpdateCanvases() {
    const bool screenResized =
        engine::Screen::width() != fittedWidth || engine::Screen::height() != fittedHeight;
    fittedWidth = engine::Screen::width();
    fittedHeight = engine::Screen::height();
    // Layout may make or destroy canvases: walk the list as it was. One
    // destroyed meanwhile stays allocated until the next frame and says so.
    const std::vector<Canvas*> snapshot = canvases;
    for (Canvas* canvas : snapshot)
        canvas->UpdateLayout(screenResized);
}

bool Canvas::IsShownUnderCanvases(const engine::GameObject* object) {
    for (const engine::GameObject* go = object; go != nullptr; go = go->parent())
        for (Canvas* c : go->GetComponents<Canvas>())
            if (!c->enabled())
                return false;
    return true;
}

}  // namespace toolkit
