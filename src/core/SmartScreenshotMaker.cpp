/*
 * Capture starts a routine that hides the listed objects, waits until the frame is drawn, copies
 * the area's block of the screen into a new texture, passes it to OnTextureReady and shows the
 * objects again. The area must be set before a capture runs; empty references among the objects
 * are skipped.
 */
#include "core/SmartScreenshotMaker.h"

#include "core/Helper.h"
#include "engine/GameObject.h"
#include "engine/ScreenCapture.h"
#include "toolkit/RectTransform.h"

void SmartScreenshotMaker::set_areaRectTransform(toolkit::RectTransform* area) {
    _areaRectTransform = area;
}

void SmartScreenshotMaker::set_objectsToHide(std::vector<engine::GameObject*> objects) {
    _objectsToHide.assign(objects.begin(), objects.end());
}

void SmartScreenshotMaker::Capture(TextureReady callback) {
    OnTextureReady = std::move(callback);
    Capture();
}

void SmartScreenshotMaker::Capture() {
    StartRoutine(CaptureRoutine());
}

engine::Routine SmartScreenshotMaker::CaptureRoutine() {
    for (const auto& object : _objectsToHide)
        if (object)
            object->SetActive(false);
    // The objects leave the picture only once a frame is drawn without them, so the screen is read
    // at this frame's end.
    co_await engine::WaitForEndOfFrame{};

    engine::TexturePtr screen = engine::ScreenCapture::CaptureScreenshotAsTexture();
    toolkit::RectTransform* area = _areaRectTransform.get();
    const engine::Rect rect = area->rect();
    const engine::Rect box = Helper::RectTransformToScreenSpace(
        {rect.width, rect.height}, area->transform().lossyScale(), area->transform().position(), 1);
    const engine::Bounds bounds = Helper::GetRectTransformBounds(area->GetWorldCorners());
    // The casts cut fractions toward zero, so a corner at 10.7 is read from pixel 10.
    const engine::Rect block{static_cast<float>(static_cast<int>(bounds.min().x)),
                             static_cast<float>(static_cast<int>(bounds.min().y)),
                             static_cast<float>(static_cast<int>(bounds.size.x)),
                             static_cast<float>(static_cast<int>(bounds.size.y))};
    // A picture without transparency: every pixel is opaque.
    auto picture = std::make_shared<engine::Texture>(
        static_cast<int>(box.width), static_cast<int>(box.height), engine::Color::black());
    picture->CopyBlock(*screen, block, 0, 0);
    // The copied block replaces the opaque black fill, alpha included, so alpha is set to 1 after
    // the copy, not before it.
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x) {
            engine::Color c = picture->GetPixel(x, y);
            c.a = 1;
            picture->SetPixel(x, y, c);
        }
    picture->Apply();
    screen.reset();
    if (OnTextureReady)
        OnTextureReady(picture);

    for (const auto& object : _objectsToHide)
        if (object)
            object->SetActive(true);
}
