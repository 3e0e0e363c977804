#pragma once

#include "game/TurnUIItem.h"

// The row of a game in the server's awaiting-match group: only the common
// parts of a row.
class AwaitingMatchUIItem : public TurnUIItem {};
