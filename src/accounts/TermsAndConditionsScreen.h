#pragma once

#include "ui/UIScreen.h"

// The terms as a screen; its content is set on the scene and nothing opens
// it, since the terms are opened as a web page.
class TermsAndConditionsScreen : public UIScreen {};
