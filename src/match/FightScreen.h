#pragma once

#include "ui/UIScreen.h"

// The animated fight replay of a decided game. So far only the type; the
// replay itself comes with the match work.
class FightScreen : public UIScreen {};
