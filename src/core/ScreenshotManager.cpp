/*
 * Pictures a UI subtree with its transparency, in steps around the end of a frame.
 * CreateScreenshot remembers where the subtree belongs, moves it under this manager's canvas and
 * starts the routine. The routine hides the other canvases, scales the subtree to fit and puts the
 * canvas on the main camera; at the end of the frame TakePicture renders and reports, and Restore
 * undoes the changes. The target, its old place and the callback are single members, so one
 * capture must finish before the next begins.
 */
#include "core/ScreenshotManager.h"

#include <array>
#include <cmath>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/RenderTexture.h"
#include "toolkit/Canvas.h"
#include "toolkit/RectTransform.h"

namespace {
// Rounds to the nearest whole number, halves to even.
int RoundEven(float value) {
    // Relies on the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}
}  // namespace

void ScreenshotManager::Awake() {
    _canvas = gameObject()->GetComponent<toolkit::Canvas>();
    if (!_canvas)
        _canvas = gameObject()->AddComponent<toolkit::Canvas>();
    _canvasRectTransform = toolkit::RectTransform::Of(gameObject());
}

void ScreenshotManager::set_canvasesToHide(std::vector<toolkit::Canvas*> canvases) {
    // Replaces the former list. The references are checked before use, as a canvas may be gone by
    // the time of a capture.
    _canvasesToHide.assign(canvases.begin(), canvases.end());
}

void ScreenshotManager::CreateScreenshot(toolkit::RectTransform* rt,
                                         toolkit::RectTransform* areaRectTransform,
                                         Helper::Padding /*offset*/, bool transparentBackground,
                                         TextureReady onComplete) {
    _targetRT = rt;
    _areaRectTransform = areaRectTransform;
    // The parent and local position must be read before SetParent below changes them; Restore
    // needs the old ones.
    _initialParent = rt->gameObject()->parent();
    _initialLocalPos = rt->transform().localPosition();
    _transparentBackground = transparentBackground;
    _onTextureReady = std::move(onComplete);
    rt->gameObject()->SetParent(gameObject(), true);
    StartRoutine(CaptureRoutine());
}

engine::Routine ScreenshotManager::CaptureRoutine() {
    for (const auto& canvas : _canvasesToHide)
        if (canvas)
            canvas->set_enabled(false);

    // The whole area must fit the canvas: shrink by the larger overflow.
    const engine::Rect canvasRect = _canvasRectTransform->rect();
    const engine::Rect area = _areaRectTransform->rect();
    // Starting at 1 means the subtree is only ever shrunk. For a 1000 x 500 canvas and a 2000 x
    // 2000 area, the width gives 0.5 and the height 0.25, and the smaller, 0.25, fits both.
    float scale = 1;
    if (area.width > canvasRect.width)
        scale = canvasRect.width / area.width;
    if (area.height > canvasRect.height)
        scale = std::min(scale, canvasRect.height / area.height);
    _targetRT->set_localScale({scale, scale, scale});

    // The canvas has to be drawn by the main camera, because the picture comes from that camera's
    // Render calls.
    _canvas->set_renderMode(toolkit::Canvas::RenderMode::ScreenSpaceCamera);
    _canvas->set_worldCamera(engine::Camera::main());
    co_await engine::WaitForEndOfFrame{};

    // Pixels per canvas unit: a 1920 pixel wide screen over a 960 unit wide canvas gives 2.
    TakePicture(static_cast<float>(engine::Screen::width()) / _canvasRectTransform->rect().width);
    Restore();
}

void ScreenshotManager::TakePicture(float k) {
    engine::Camera* camera = engine::Camera::main();
    // Leaves before any camera setting is touched; the routine still goes on to Restore.
    if (camera == nullptr)
        return;

    const int screenWidth = engine::Screen::width();
    const int screenHeight = engine::Screen::height();
    // The area's box in the canvas's own space (origin at its centre).
    std::array<engine::Vector3, 4> corners = _areaRectTransform->GetWorldCorners();
    for (engine::Vector3& corner : corners)
        corner = _canvasRectTransform->transform().InverseTransformPoint(corner);
    const engine::Bounds b = Helper::GetRectTransformBounds(corners);
    const engine::Rect canvasRect = _canvasRectTransform->rect();
    const float cw = canvasRect.width;
    const float ch = canvasRect.height;
    // Adding half the canvas moves the origin from the centre to the corner, and k turns units
    // into pixels. With cw 1000, k 2 and x from -200 to 300, x0 is 600 and x1 is 1600, so w is
    // 1000. The edges are rounded first and the size is their difference, so block always has
    // whole-pixel borders.
    const int x0 = RoundEven((cw / 2 + b.min().x) * k);
    const int x1 = RoundEven((cw / 2 + b.max().x) * k);
    const int y0 = RoundEven((ch / 2 + b.min().y) * k);
    const int y1 = RoundEven((ch / 2 + b.max().y) * k);
    const int w = x1 - x0;
    const int h = y1 - y0;
    const engine::Rect block{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(w),
                             static_cast<float>(h)};

    // The main camera is shared with the scene, so its settings are saved here and put back after
    // the two renders.
    const engine::Camera::ClearFlags clearFlags = camera->clearFlags();
    const engine::Color background = camera->backgroundColor();
    camera->set_clearFlags(engine::Camera::ClearFlags::SolidColor);
    auto target = std::make_shared<engine::RenderTexture>(screenWidth, screenHeight, 32);
    engine::RenderTexture::set_active(target.get());
    camera->set_targetTexture(target);

    camera->set_backgroundColor(engine::Color::black());
    camera->Render();
    auto overBlack = std::make_shared<engine::Texture>(w, h);
    // The pixels must be copied out before the second Render draws over the same target.
    overBlack->ReadPixels(block, 0, 0);
    overBlack->Apply();
    camera->set_backgroundColor(engine::Color::white());
    camera->Render();
    auto overWhite = std::make_shared<engine::Texture>(w, h);
    overWhite->ReadPixels(block, 0, 0);
    overWhite->Apply();

    // Over black the picture is colour * a, over white colour * a + (1 - a):
    // the red channels give a, and dividing by a gives the plain colour back.
    auto result = std::make_shared<engine::Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const engine::Color black = overBlack->GetPixel(x, y);
            const engine::Color white = overWhite->GetPixel(x, y);
            // For red 0.5 at alpha 0.5, black reads 0.25 and white 0.75: a is 0.25 - 0.75 + 1 =
            // 0.5, and 0.25 / 0.5 gives back 0.5. Where nothing was drawn a is 0, and the pixel is
            // set clear instead of dividing by zero.
            const float a = black.r - white.r + 1;
            result->SetPixel(x, y,
                             a != 0 ? engine::Color{black.r / a, black.g / a, black.b / a, a}
                                    : engine::Color::clear());
        }
    result->Apply();

    // The camera is taken off the target before the target is released below.
    camera->set_targetTexture(nullptr);
    camera->set_clearFlags(clearFlags);
    camera->set_backgroundColor(background);
    engine::RenderTexture::set_active(nullptr);
    overBlack.reset();
    overWhite.reset();
    target.reset();

    // The callback leaves the member before it runs, so the manager no longer holds what it
    // captured. The explicit null is needed because a moved-from std::function has no specified
    // state. It runs before Restore, while the subtree is still on this canvas.
    TextureReady onComplete = std::move(_onTextureReady);
    _onTextureReady = nullptr;
    if (onComplete)
        onComplete(result);
}

void ScreenshotManager::Restore() {
    for (const auto& canvas : _canvasesToHide)
        if (canvas)
            canvas->set_enabled(true);
    _canvas->set_renderMode(toolkit::Canvas::RenderMode::ScreenSpaceOverlay);
    // The target may have been destroyed during the wait; then only the canvases are put back.
    if (toolkit::RectTransform* rt = _targetRT.get()) {
        // The parent comes first, since the saved position is relative to it.
        rt->gameObject()->SetParent(_initialParent.get(), false);
        rt->transform().set_localPosition(_initialLocalPos);
        rt->set_localScale({1, 1, 1});
    }
    _targetRT.reset();
}
