#pragma once

#include "ui/UIScreen.h"

// The screen that starts a game against the opponent held by the game
// manager. So far only the type, opened by the chat's play button.
class FriendGamesScreen : public UIScreen {};
