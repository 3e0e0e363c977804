#pragma once

#include "core/Singleton.h"

// The screen manager. So far only what the app root calls on a sign-out after
// an authorization error; showing screens, the history and the error popups
// come with the screen-manager work.
class GlobalUIManager : public Singleton<GlobalUIManager> {
public:
    // Closes the error popup on screen at once, without running its actions.
    static void ForceHideErrorNotification();

    // Shows the registered screen of exactly this type, optionally clearing
    // the history.
    template <typename Screen>
    static void TryShowObject(bool clearHistory) {
        TryShowScreenOfType(engine::TypeName<Screen>(), clearHistory);
    }

private:
    static void TryShowScreenOfType(const std::string& typeName, bool clearHistory);
};
