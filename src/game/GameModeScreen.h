#pragma once

#include "ui/UIScreen.h"

// The choice between the fight and the classic replay of a decided game. So
// far only the type, which the question screen opens when both have played.
class GameModeScreen : public UIScreen {};
