#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"

namespace toolkit {

class Toggle;

// The framework's toggle: a named toggle that reports turning on and off
// separately, as navigation buttons follow it.
class UIToggle : public engine::Component {
public:
    engine::Event<> OnToggleOn;
    engine::Event<> OnToggleOff;
    engine::Event<bool> OnValueChanged;

    const std::string& toggleName() const { return toggleName_; }
    void set_toggleName(std::string name) { toggleName_ = std::move(name); }

    bool isOn() const;
    void SetIsOn(bool on, bool notify = true);
    bool interactable() const;
    void set_interactable(bool value);
    Toggle* toggle();

protected:
    void Awake() override;

private:
    void Changed(bool on);

    std::string toggleName_;
    Toggle* toggle_ = nullptr;
};

}  // namespace toolkit
