/*
 * Small questions about the current screen and the visible popups, asked once or repeated through
 * the test world's patient wait until they hold or the time is up.
 */
#include "support/ScreenWaits.h"

#include <vector>

#include "toolkit/UIPopup.h"
#include "ui/GlobalUIManager.h"
#include "ui/UIScreen.h"

namespace testsupport {

bool CurrentScreenIs(const std::type_info& type) {
    UIScreen* current = GlobalUIManager::CurrentScreen();
    // typeid gives the object's real class, so a screen derived from the type does not match. Null
    // must be ruled out first, as typeid throws on it.
    return current != nullptr && typeid(*current) == type;
}

bool RunUntilScreen(TestWorld& world, const std::type_info& type, double maxSeconds) {
    return world.RunUntilPatiently([&] { return CurrentScreenIs(type); }, maxSeconds);
}

toolkit::UIPopup* TopPopupOf(const std::string& templateName) {
    std::vector<toolkit::UIPopup*> visible = toolkit::UIPopup::VisiblePopups();
    for (auto it = visible.rbegin(); it != visible.rend(); ++it)
        if ((*it)->templateName() == templateName)
            return *it;
    return nullptr;
}

toolkit::UIPopup* WaitForShownPopup(TestWorld& world, const std::string& templateName,
                                    double maxSeconds) {
    auto shown = [&]() -> toolkit::UIPopup* {
        toolkit::UIPopup* popup = TopPopupOf(templateName);
        return popup != nullptr && popup->visibility() == toolkit::VisibilityState::Visible
                   ? popup
                   : nullptr;
    };
    // A popup that follows an answer comes however slow the machine.
    world.RunUntilPatiently([&] { return shown() != nullptr; }, maxSeconds);
    // Looks again, so a wait that ran out gives null.
    return shown();
}

}  // namespace testsupport
