#pragma once

#include "ui/UIScreen.h"

// The fight replay of the game in play and its outcomes. So far only the
// type; the replay comes with the match work.
class FightScreen : public UIScreen {};
