#pragma once

#include "game/TurnUIItem.h"

// The row of a random game still waiting for an opponent: only the common
// parts of a row.
class PendingMatchUIItem : public TurnUIItem {};
