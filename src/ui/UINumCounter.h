#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "toolkit/Text.h"

// A number that runs towards a target at a steady speed and shows its whole part.
class UINumCounter : public engine::Component {
public:
    enum class COUNT_TYPE { INCREASE = 0, DECREASE = 1 };

    // Only with a label: shows startValue and runs towards endValue at speed a second.
    void StartCounter(int startValue, int endValue, float speed);

    // Scene values.
    COUNT_TYPE countType = COUNT_TYPE::INCREASE;
    float displayedNumber = 0;
    float destinationNumber = 0;
    float countSpeed = 50;
    engine::Ref<toolkit::Text> label;

protected:
    void Awake() override;
    void Update() override;

private:
    void Show();
};
