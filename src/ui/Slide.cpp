/*
 * Fades a page through its canvas group and switches its canvas on before showing and off after
 * hiding. Without a canvas group both happen at once.
 */
#include "ui/Slide.h"

#include "toolkit/WidgetTweens.h"

void Slide::Awake() {
    UIScreen::Awake();
    canvas_ = GetComponent<toolkit::Canvas>();
    canvasGroup_ = GetComponent<toolkit::CanvasGroup>();
}

void Slide::ShowSelf(bool instantAction) {
    if (canvas_)
        canvas_->set_enabled(true);
    if (!canvasGroup_)
        return;
    if (instantAction)
        canvasGroup_->set_alpha(1);
    else
        toolkit::WidgetTweens::Fade(canvasGroup_.get(), 1, fadeDuration);
}

void Slide::HideSelf(bool instantAction) {
    if (instantAction || !canvasGroup_) {
        if (canvasGroup_)
            canvasGroup_->set_alpha(0);
        HideCompleted();
        return;
    }
    const engine::Ref<Slide> self = this;
    // The fade outlasts this call, so the callback goes through a reference that it checks first,
    // in case the slide is destroyed meanwhile.
    toolkit::WidgetTweens::Fade(canvasGroup_.get(), 0, fadeDuration)->OnComplete([self] {
        if (self)
            self->HideCompleted();
    });
}

void Slide::HideCompleted() {
    UIScreen::HideCompleted();
    if (canvas_)
        canvas_->set_enabled(false);
}
