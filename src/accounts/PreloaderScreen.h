#pragma once

#include "engine/Component.h"

// The first screen: waits for the social-login client and tries the silent
// sign-in. So far only the type that the app root returns to after a
// sign-out; the screen comes with the preloader work.
class PreloaderScreen : public engine::Component {};
