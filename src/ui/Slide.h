#pragma once

#include "engine/Object.h"
#include "toolkit/Canvas.h"
#include "toolkit/CanvasGroup.h"
#include "ui/UIScreen.h"

// A page of the slide carousel: a screen without a framework view that fades
// its own canvas group in and out and is never registered with the screen
// manager.
class Slide : public UIScreen {
public:
    void ShowSelf(bool instantAction) override;
    void HideSelf(bool instantAction) override;
    // Shown: its canvas is enabled.
    bool IsActive() const { return canvas_ && canvas_->enabled(); }
    bool IsCarouselSlide() const override { return true; }

    // Scene values.
    float fadeDuration = 0.3f;

protected:
    void Awake() override;
    void HideCompleted() override;

private:
    engine::Ref<toolkit::Canvas> canvas_;
    engine::Ref<toolkit::CanvasGroup> canvasGroup_;
};
