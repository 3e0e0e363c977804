#pragma once

#include "engine/Event.h"
#include "ui/BaseUserUIItem.h"

// A user item with a profile button. So far what the screen manager listens
// to; the item itself comes with the user-items work.
class UserUIItem : public BaseUserUIItem {
public:
    // Raised with the item whose profile button was pressed.
    static engine::Event<UserUIItem*> OnProfileSelect;

    // The profile button's handler.
    void SelectProfile();
};
