#pragma once

#include "ui/UIScreen.h"

// The sign-in choice (e-mail, Facebook, Apple). So far only the type that
// the preloader and the tutorial route to; the screen comes with the sign-in
// screens work.
class LoginScreen : public UIScreen {};
