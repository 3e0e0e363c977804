#pragma once

#include "ui/UIScreen.h"

// The chat screen. So far only the type, opened by the home screen.
class ChatScreen : public UIScreen {};
