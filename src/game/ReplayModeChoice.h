#pragma once

#include <string>

// The "GameModePopup" that asks how to watch the current game again: its
// "fight_mode" button opens the fight replay, its "classic_mode" button the
// classic replay, each after sending the opener's design event. Both keep
// the screen history, so leaving the replay comes back to the opener.
struct ReplayModeChoice {
    static constexpr const char* TEMPLATE_NAME = "GameModePopup";

    static void Show(const std::string& openerAnalyticsName, const std::string& designEvent);
};
