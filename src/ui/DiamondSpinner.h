#pragma once

#include "engine/Component.h"

// A decoration that spins endlessly, one turn every 3 to 5 seconds in a random
// direction, while it grows in; Hide shrinks it away and stops it.
class DiamondSpinner : public engine::Component {
public:
    void Show();
    void Hide();
    void OnTweenComplete();
};
