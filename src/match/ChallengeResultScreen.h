#pragma once

#include "ui/UIScreen.h"

// The result screen of a decided game, where the prize is redeemed.
class ChallengeResultScreen : public UIScreen {};
