#pragma once

#include "ui/UIScreen.h"

// The per-topic leaderboard screen. So far only the type, which the screen
// manager tests for (the social work completes it).
class TopicStatsScreen : public UIScreen {};
