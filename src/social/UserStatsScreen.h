#pragma once

#include "ui/UIScreen.h"

// A player's statistics and profile screen. So far what the screen manager
// uses: the type, and the switch that opens it on top of the current screen
// (the social work completes it).
class UserStatsScreen : public UIScreen {
public:
    // Sets IsConcurrentWithScreens of the live statistics screen, so that the
    // next request opens it on top of the current screen.
    static void set_ShowAsConcurrentToScreen(bool value);

protected:
    void Start() override;
    void HideStarted() override;
};
