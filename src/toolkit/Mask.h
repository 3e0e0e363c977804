#pragma once

#include "engine/Component.h"
#include "engine/ScenePicture.h"
#include "toolkit/EventHandlers.h"

namespace toolkit {

// Clips what lies under it to its own rectangle, for drawing and for rays.
// A Mask clips to its graphic's shape (drawn or not, as showMaskGraphic
// says); the renderer treats both kinds as the rectangle.
class Mask : public engine::Component, public IRaycastFilter {
public:
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void set_showMaskGraphic(bool value) {
        showMaskGraphic_ = value;
        engine::ScenePicture::MarkStructureChanged();
        MarkPictureChanged();
    }
    bool IsRaycastLocationValid(engine::Vector2 screenPoint) override;

private:
    bool showMaskGraphic_ = true;
};

}  // namespace toolkit
