#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "toolkit/RepeatingTimer.h"

namespace toolkit {
class Text;
}

// Developer component: a timer of one-second steps that shows the steps left
// as minutes and seconds in its label.
class TestTimer : public engine::Component {
public:
    // The add-time control: ten more steps.
    void AddTime();

    // Scene values.
    engine::Ref<toolkit::Text> _label;

protected:
    void Start() override;

private:
    void Tick();

    toolkit::TimerPtr _timer;
};
