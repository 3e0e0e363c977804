#pragma once

#include "ui/UIScreen.h"

// The missions screen. So far only the type, opened by the home screen.
class MissionsScreen : public UIScreen {};
