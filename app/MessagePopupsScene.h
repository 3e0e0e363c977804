#pragma once

#include <functional>
#include <string>

namespace toolkit {
class UIPopup;
}

// Puts the push-message and reward popup scripts (with their user items,
// topic tiles and amount blocks) on the popup templates of the same names.
// Call after the templates are registered.
void AttachMessagePopupScripts();

// Re-registers the template so that each fresh popup gets its script: wire
// adds the script and its parts while the tree is inactive, so that the
// script wakes with its parts set.
void AttachPopupScript(const std::string& templateName,
                       std::function<void(toolkit::UIPopup*)> wire);
