#pragma once

#include <functional>
#include <string>

// The warning before a player removes and blocks another: "Remove now!"
// runs the block, "Cancel" only closes. Shown at once, not queued.
class BlockUserPopup {
public:
    static constexpr const char* TEMPLATE_NAME = "TwoOptionsRedButtonHighPopup";
    static constexpr const char* POPUP_NAME = "DeleteUserPopup";

    // The popup's analytics name comes from the opener's and the popup's name.
    static void Show(const std::string& openerAnalyticsName, std::function<void()> block);
};
