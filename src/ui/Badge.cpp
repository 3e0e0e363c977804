/*
 * Keeps a count and writes it to the label, leaving visibility to the view.
 */
#include "ui/Badge.h"

#include <string>

#include "toolkit/Text.h"
#include "toolkit/UIView.h"

void Badge::Show() {
    // A value below 1 does not take down a badge already up; that needs Hide.
    if (value_ >= 1 && view)
        view->Show();
}

void Badge::Hide(bool instantAction) {
    if (view)
        view->Hide(instantAction);
}

void Badge::SetValue(int val) {
    value_ = val;
    if (label)
        label->set_text(std::to_string(val));
}
