#pragma once

#include <string>
#include <typeinfo>

#include "support/TestWorld.h"

namespace toolkit {
class UIPopup;
}

namespace testsupport {

// Whether the screen manager's current screen is exactly of the type.
bool CurrentScreenIs(const std::type_info& type);
template <typename Screen>
bool CurrentScreenIs() {
    return CurrentScreenIs(typeid(Screen));
}

// Runs until the current screen is of the type. A screen that waits for an
// answer comes however slow the machine, so the wait is a patient one.
bool RunUntilScreen(TestWorld& world, const std::type_info& type, double maxSeconds);

// The topmost visible popup made from the template; null when none is.
toolkit::UIPopup* TopPopupOf(const std::string& templateName);
// That popup once it has finished showing; null when none has within the time.
toolkit::UIPopup* WaitForShownPopup(TestWorld& world, const std::string& templateName,
                                    double maxSeconds);

}  // namespace testsupport
