#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "toolkit/EventHandlers.h"

namespace toolkit {

// Raises onClick when its object (a background, an overlay) is tapped.
class PointerClickTrigger : public engine::Component, public IPointerClickHandler {
public:
    engine::Event<> onClick;
    void OnPointerClick(PointerEventData&) override { onClick.Invoke(); }
};

}  // namespace toolkit
