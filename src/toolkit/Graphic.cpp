/*
 * Works out a graphic's canvas, visibility and final colour on request, from its own fields and
 * its game object's place in the hierarchy, caching none of it.
 */
#include "toolkit/Graphic.h"

#include "engine/GameObject.h"
#include "toolkit/Canvas.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/RectTransform.h"

namespace toolkit {

void Graphic::Awake() {
    RectTransform::Of(gameObject());
}

RectTransform* Graphic::rectTransform() {
    return RectTransform::Of(gameObject());
}

Canvas* Graphic::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

bool Graphic::IsDrawn() const {
    return isActiveAndEnabled() && Canvas::IsShownUnderCanvases(gameObject());
}

engine::Color Graphic::tintedColor() const {
    return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b,
            color_.a * stateTint_.a};
}

float Graphic::EffectiveAlpha() const {
    // A colour alpha of 0.5, a tint alpha of 0.5 and a group alpha of 0.8 give 0.2.
    return color_.a * stateTint_.a * CanvasGroup::EffectiveAlpha(gameObject());
}

}  // namespace toolkit
