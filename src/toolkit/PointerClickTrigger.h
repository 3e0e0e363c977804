#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "toolkit/EventHandlers.h"
#include "toolkit/EventSystem.h"
#include "toolkit/PointerEventData.h"

namespace toolkit {

// Raises onClick when its object (a background, an overlay) is tapped.
class PointerClickTrigger : public engine::Component, public IPointerClickHandler {
public:
    engine::Event<> onClick;
    // Scene value: a release as far from its press as a drag goes is a swipe
    // over the object, not a tap, and is not reported.
    bool ignoreSwipes = false;

    void OnPointerClick(PointerEventData& data) override {
        if (ignoreSwipes &&
            (data.position - data.pressPosition).magnitude() >= EventSystem::pixelDragThreshold())
            return;
        onClick.Invoke();
    }
};

}  // namespace toolkit
