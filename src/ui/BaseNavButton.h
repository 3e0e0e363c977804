#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace toolkit {
class Toggle;
class UIToggle;
}  // namespace toolkit

// A navigation toggle button: selected while its toggle is on. A change of
// the toggle updates the look and, once the button has settled into its
// selected look, raises OnSelected. The look is set at once before the first
// frame; the toggle is followed from the frame after, so changes during the
// first frame go unhandled.
class BaseNavButton : public engine::Component {
public:
    engine::Event<BaseNavButton*> OnSelected;

    bool IsSelected() const;
    // The argument is only traced: the look follows the toggle.
    void Select(bool active);
    virtual void UpdateView(bool instantAction, bool triggerEvent);

    // Scene values.
    bool _debug = false;
    engine::Ref<toolkit::UIToggle> _uiToggle;  // for derived buttons
    engine::Ref<toolkit::Toggle> Toggle;       // on = selected

protected:
    void Start() override;
    void OnDestroy() override;

    virtual void ToggleHandler(bool isOn);
    // Raises OnSelected when the toggle is on.
    void TriggerOnSelected();
    void Trace(std::string_view text) const;

private:
    engine::Routine FollowToggleFromNextFrame();
    bool following_ = false;
};
