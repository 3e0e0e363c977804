#pragma once

#include "engine/Event.h"
#include "toolkit/EventHandlers.h"
#include "toolkit/Selectable.h"

namespace toolkit {

class Graphic;
class ToggleGroup;

// An on/off control. In a group, turning one on turns the others off; a group
// that does not allow all off keeps its last toggle on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    engine::Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void set_isOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const { return group_; }
    void set_group(ToggleGroup* group);
    // The check mark, shown while on.
    Graphic* graphic() const { return graphic_; }
    void set_graphic(Graphic* graphic);

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowState();

    bool isOn_ = false;
    ToggleGroup* group_ = nullptr;
    Graphic* graphic_ = nullptr;
};

}  // namespace toolkit
