#pragma once

#include "engine/Event.h"
#include "ui/UIScreen.h"

// The characters screen. So far the type and its hide notice; the screen
// comes with the characters work.
class CharacterScreen : public UIScreen {
public:
    // Raised when the screen starts to hide.
    static engine::Event<> OnScreenHideStart;
};
