#pragma once

#include "ui/UIScreen.h"

// The turn-done screen, shown once the player has answered every question
// of a turn and the opponent still has to play.
class ChallengeCompleteScreen : public UIScreen {};
