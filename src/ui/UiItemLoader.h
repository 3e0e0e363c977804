#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace toolkit {
class Image;
class RectTransform;
}  // namespace toolkit

// A small spinner placed on a single item, bound to it in the scene. Its
// object carries a framework view.
class UiItemLoader : public engine::Component {
public:
    // `force` has no effect; it is there for the scene's bindings.
    void Show(bool force);
    void Hide(bool force);

    // Scene values.
    engine::Ref<toolkit::Image> _image;
    engine::Ref<toolkit::RectTransform> _spinner;

protected:
    void Awake() override;
};
