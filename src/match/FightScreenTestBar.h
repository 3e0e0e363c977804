#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"
#include "toolkit/UIProgressor.h"
#include "ui/UIScreen.h"

// A developer screen for trying the fight's turn indicator.
class FightScreenTestBar : public UIScreen {
public:
    // Steps the indicator by one, back to 1 after its maximum.
    void Switch();
    void StartNew();
    int Counter() const { return _counter; }

    // Scene values.
    engine::Ref<toolkit::UIProgressor> _turnProgressor;
    // Seconds between two steps of the counting routine.
    float _stepSeconds = 3;

protected:
    void Start() override;
    void ShowStarted() override;

private:
    engine::Routine CountTurns();

    int _counter = 0;
};
