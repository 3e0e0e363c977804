#pragma once

#include "ui/UIScreen.h"

// The player's account editor. So far only the type, opened by the settings screen.
class ProfileScreen : public UIScreen {};
