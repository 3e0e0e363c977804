/*
 * Turns progress events into a bar width. The full width is measured once, on first need, and
 * kept, because later the target's rect holds the scaled width.
 */
#include "ui/ProgressController.h"

#include <sstream>

#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "toolkit/Canvas.h"

namespace {
std::string RectText(engine::Rect rect) {
    std::ostringstream out;
    out << "(x:" << rect.x << ", y:" << rect.y << ", width:" << rect.width
        << ", height:" << rect.height << ")";
    return out.str();
}
}  // namespace

void ProgressController::Start() {
    if (progressSource)
        progressSource->OnProgressChanged +=
            engine::Delegate<float>::Bind(this, &ProgressController::ProgressChanged);
}

void ProgressController::OnDestroy() {
    if (progressSource)
        progressSource->OnProgressChanged -=
            engine::Delegate<float>::Bind(this, &ProgressController::ProgressChanged);
}

float ProgressController::TargetInitialWidth() {
    // A width below 1 counts as not set. The forced canvas update lays the target out first, so
    // that its rect holds real numbers.
    if (targetInitialWidth < 1 && target) {
        toolkit::Canvas::ForceUpdateCanvases();
        targetInitialWidth = target->rect().width;
    }
    return targetInitialWidth;
}

void ProgressController::ProgressChanged(float progress) {
    if (!target)
        return;
    if (progressSourceDebug)
        engine::Debug::Log(
            engine::CompositeFormat("ProgressChanged. progress: {0}, Rect: {1}",
                                    {std::to_string(progress), RectText(target->rect())}));
    // The full width is fetched before the resize, so the first event measures the unscaled bar. A
    // width of 200 at progress 0.25 gives 50.
    target->SetSizeWithCurrentAnchors(toolkit::Axis::Horizontal, TargetInitialWidth() * progress);
}
