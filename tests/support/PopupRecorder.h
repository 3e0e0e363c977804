#pragma once

#include <string>
#include <vector>

#include "toolkit/UIPopup.h"

namespace testsupport {

// Records what happens to popups while it lives, so that a test can say
// "the popup TwoOptionsRedButtonPopup was shown with the labels [...]".
class PopupRecorder {
public:
    struct Entry {
        std::string templateName;
        toolkit::UIPopup::Action action;
        std::vector<std::string> labels;   // as they read at that moment
        std::vector<std::string> buttons;  // button names, in order
        std::string analyticsName;
    };

    PopupRecorder();
    ~PopupRecorder();
    PopupRecorder(const PopupRecorder&) = delete;
    PopupRecorder& operator=(const PopupRecorder&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    // Entries of one kind of action (Queued, ShowStarted ...), oldest first.
    std::vector<Entry> Of(toolkit::UIPopup::Action action) const;
    // The popups now visible, topmost last.
    static std::vector<toolkit::UIPopup*> Visible() { return toolkit::UIPopup::VisiblePopups(); }

private:
    void OnAction(toolkit::UIPopup* popup, toolkit::UIPopup::Action action);
    std::vector<Entry> entries_;
};

}  // namespace testsupport
