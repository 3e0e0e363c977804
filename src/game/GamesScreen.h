#pragma once

#include "ui/UIScreen.h"

// The games list screen. So far only the type, opened by the daily challenge.
class GamesScreen : public UIScreen {};
