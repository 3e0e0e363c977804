#pragma once

#include "ui/UIScreen.h"

// The daily-challenge screen. So far only the type, opened by the home screen.
class DailyChallengeScreen : public UIScreen {};
