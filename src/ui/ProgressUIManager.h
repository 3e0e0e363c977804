#pragma once

#include "core/Singleton.h"

// The busy overlay. So far only the hide that the app root calls on a
// sign-out after an authorization error; the overlay itself comes with the
// busy-overlay work.
class ProgressUIManager : public Singleton<ProgressUIManager> {
public:
    static void Hide();
};
