#pragma once

#include "ui/UIScreen.h"

// The screen for playing the opponent held in GameManager::Opponent. So far
// only the type; the screen itself comes with the friends work.
class FriendGamesScreen : public UIScreen {};
