/*
 * Builds tweens of widget properties, each from a getter, a setter, an end value, a duration and a
 * target. Nothing here keeps state or changes a widget directly: the lambdas hold the component's
 * raw pointer, and Tweens works through them. The component passed last as the target ties the
 * tween to its life, so it must be the same object that the lambdas use.
 */
#include "toolkit/WidgetTweens.h"

#include "toolkit/CanvasGroup.h"
#include "toolkit/Graphic.h"
#include "toolkit/LayoutElement.h"

namespace toolkit {

using engine::Vector2;

namespace {

// A move of one coordinate of the anchored position.
TweenerPtr<float> AnchorPosAlong(RectTransform* rect, float Vector2::*coordinate, float to,
                                 double duration) {
    // The member pointer picks x or y, so one body serves both AnchorPosX and AnchorPosY.
    return Tweens::To<float>([rect, coordinate] { return rect->anchoredPosition().*coordinate; },
                             [rect, coordinate](float value) {
                                 // Reads the position afresh at each write and changes one
                                 // coordinate, so an x tween and a y tween can run on one rect
                                 // together. A position captured once would keep putting the other
                                 // coordinate back.
                                 Vector2 p = rect->anchoredPosition();
                                 p.*coordinate = value;
                                 rect->set_anchoredPosition(p);
                             },
                             to, duration, rect);
}

}  // namespace

TweenerPtr<Vector2> WidgetTweens::AnchorPos(RectTransform* rect, Vector2 to, double duration) {
    return Tweens::To<Vector2>([rect] { return rect->anchoredPosition(); },
                               [rect](Vector2 p) { rect->set_anchoredPosition(p); }, to, duration,
                               rect);
}

TweenerPtr<float> WidgetTweens::AnchorPosX(RectTransform* rect, float to, double duration) {
    return AnchorPosAlong(rect, &Vector2::x, to, duration);
}

TweenerPtr<float> WidgetTweens::AnchorPosY(RectTransform* rect, float to, double duration) {
    return AnchorPosAlong(rect, &Vector2::y, to, duration);
}

TweenerPtr<Vector2> WidgetTweens::SizeDelta(RectTransform* rect, Vector2 to, double duration) {
    return Tweens::To<Vector2>([rect] { return rect->sizeDelta(); },
                               [rect](Vector2 s) { rect->set_sizeDelta(s); }, to, duration, rect);
}

TweenerPtr<float> WidgetTweens::Size(RectTransform* rect, Axis axis, float to, double duration) {
    return Tweens::To<float>(
        [rect, axis] {
            // Reads the resulting width or height, the measure the setter takes, while SizeDelta
            // above tweens the sizeDelta property itself.
            const engine::Rect r = rect->rect();
            return axis == Axis::Horizontal ? r.width : r.height;
        },
        [rect, axis](float size) { rect->SetSizeWithCurrentAnchors(axis, size); }, to, duration,
        rect);
}

TweenerPtr<float> WidgetTweens::Fade(CanvasGroup* group, float alpha, double duration) {
    return Tweens::To<float>([group] { return group->alpha(); },
                             [group](float a) { group->set_alpha(a); }, alpha, duration, group);
}

TweenerPtr<float> WidgetTweens::Fade(Graphic* graphic, float alpha, double duration) {
    return Tweens::To<float>([graphic] { return graphic->color().a; },
                             [graphic](float a) {
                                 // Replaces only the alpha of the current colour, so red, green
                                 // and blue set meanwhile are kept. A Color tween on the same
                                 // graphic writes alpha too, and the two would overwrite each
                                 // other.
                                 engine::Color c = graphic->color();
                                 c.a = a;
                                 graphic->set_color(c);
                             },
                             alpha, duration, graphic);
}

TweenerPtr<engine::Color> WidgetTweens::Color(Graphic* graphic, engine::Color to, double duration) {
    return Tweens::To<engine::Color>([graphic] { return graphic->color(); },
                                     [graphic](engine::Color c) { graphic->set_color(c); }, to,
                                     duration, graphic);
}

TweenerPtr<float> WidgetTweens::PreferredSize(LayoutElement* element, Axis axis, float to,
                                              double duration) {
    return Tweens::To<float>([element, axis] { return element->preferred(axis); },
                             [element, axis](float size) {
                                 // One getter serves both axes, but each axis has its own setter,
                                 // so the choice is made at each write.
                                 if (axis == Axis::Horizontal)
                                     element->set_preferredWidth(size);
                                 else
                                     element->set_preferredHeight(size);
                             },
                             to, duration, element);
}

}  // namespace toolkit
