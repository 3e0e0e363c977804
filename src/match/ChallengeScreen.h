#pragma once

#include "ui/UIScreen.h"

// The question-turn screen; the screen manager plays the curtain before it.
// So far only the type; the turn itself comes with the match work.
class ChallengeScreen : public UIScreen {};
