#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "toolkit/Toggle.h"

// A toggle (a tab) that shows one object while off and another while on, and
// announces itself when turned on.
class ObjectSwitcherToggleWrapper : public engine::Component {
public:
    engine::Event<ObjectSwitcherToggleWrapper*> ToggleIsOn;

    void UpdateView();
    void ToggleSwitched(bool isOn);

    toolkit::Toggle* Toggle() const { return toggle.get(); }

    // Set by the owner.
    int Index = 0;

    // Scene values.
    engine::Ref<engine::GameObject> normalObject;
    engine::Ref<engine::GameObject> selectedObject;
    engine::Ref<toolkit::Toggle> toggle;

protected:
    void Start() override;
    void OnDestroy() override;
};
