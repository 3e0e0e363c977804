#pragma once

#include "engine/Math.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Tweens.h"

namespace toolkit {

class CanvasGroup;
class Graphic;
class LayoutElement;

// Tweens of widget properties. Each tween's target is the widget component, so
// it stops when the widget goes, and Tweens::Kill(widget) stops it; killing the
// widget's scene object stops these and its transform tweens together. Moves,
// scales and turns of a widget's transform are the Tweens ones on its object.
class WidgetTweens {
public:
    static TweenerPtr<engine::Vector2> AnchorPos(RectTransform* rect, engine::Vector2 to,
                                                 double duration);
    static TweenerPtr<float> AnchorPosX(RectTransform* rect, float to, double duration);
    static TweenerPtr<float> AnchorPosY(RectTransform* rect, float to, double duration);
    static TweenerPtr<engine::Vector2> SizeDelta(RectTransform* rect, engine::Vector2 to,
                                                 double duration);
    // The width or height, kept around the current anchors.
    static TweenerPtr<float> Size(RectTransform* rect, Axis axis, float to, double duration);
    static TweenerPtr<float> Fade(CanvasGroup* group, float alpha, double duration);
    // The alpha of a graphic's colour (image, raw image, text).
    static TweenerPtr<float> Fade(Graphic* graphic, float alpha, double duration);
    static TweenerPtr<engine::Color> Color(Graphic* graphic, engine::Color to, double duration);
    static TweenerPtr<float> PreferredSize(LayoutElement* element, Axis axis, float to,
                                           double duration);
};

}  // namespace toolkit
