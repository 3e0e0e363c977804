#pragma once

#include "ui/UIScreen.h"

// The history of games with the current opponent. So far only the type,
// opened from the friend-games screen.
class HistoryScreen : public UIScreen {};
