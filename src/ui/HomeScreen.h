#pragma once

#include "ui/UIScreen.h"

// The home dashboard, where back navigation without history lands. So far
// only the type; the dashboard comes with the home-screen work.
class HomeScreen : public UIScreen {};
