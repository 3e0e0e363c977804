#pragma once

#include "engine/Event.h"
#include "toolkit/EventHandlers.h"
#include "toolkit/Selectable.h"

namespace toolkit {

// A control that runs its click listeners when tapped while interactable.
class Button : public Selectable,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    engine::Event<> onClick;

    // A tap from code: runs the listeners when the button is interactable.
    void Press();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace toolkit
