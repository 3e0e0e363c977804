#pragma once

#include "ui/UIScreen.h"

// The classic question-by-question replay of a decided game. So far only the
// type; the replay itself comes with the match work.
class ChallengeHistoryScreen : public UIScreen {};
