#pragma once

#include "ui/UIScreen.h"

// The settings screen. So far only the type, opened by the home screen.
class SettingsScreen : public UIScreen {};
