#pragma once

#include "ui/UIScreen.h"

// The list of the player's games. So far only the type, opened as the way
// back from screens that have no history.
class GamesScreen : public UIScreen {};
