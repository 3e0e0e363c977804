#pragma once

#include <functional>
#include <string>

#include "api/InternalResponse.h"

// The screen manager's popup for an answer that failed, chosen by its kind:
// a connection error gets the connection popup (the first option, "Quit" with
// quitting the app unless told otherwise, and "Try again" with the retry), an
// internal error the internal-error popup with its back action, anything else
// the server-error popup for the answer's status with its action.
struct ResponseErrorPopup {
    using Action = std::function<void()>;

    static void Show(const InternalResponse& response, const Action& retry,
                     const Action& internalErrorAction, const Action& serverErrorAction);
    static void Show(const InternalResponse& response, const std::string& firstOption,
                     const Action& firstAction, const Action& retry,
                     const Action& internalErrorAction, const Action& serverErrorAction);
};
