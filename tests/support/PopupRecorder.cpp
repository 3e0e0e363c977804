/*
 * Subscribes to the toolkit's static popup event for as long as the recorder lives and copies each
 * popup's name, labels and button names at every action, so that a test can still read them after
 * the popup has changed.
 */
#include "support/PopupRecorder.h"

#include "toolkit/UIButton.h"

namespace testsupport {

using Handler = engine::Event<toolkit::UIPopup*, toolkit::UIPopup::Action>::Handler;

PopupRecorder::PopupRecorder() {
    toolkit::UIPopup::OnPopupAction.Add(Handler::Bind(this, &PopupRecorder::OnAction));
}

PopupRecorder::~PopupRecorder() {
    toolkit::UIPopup::OnPopupAction.Remove(Handler::Bind(this, &PopupRecorder::OnAction));
}

void PopupRecorder::OnAction(toolkit::UIPopup* popup, toolkit::UIPopup::Action action) {
    Entry entry{popup->templateName(), action, popup->labelsTexts(), {}, popup->analyticsName()};
    for (const toolkit::UIButton* button : popup->buttons())
        entry.buttons.push_back(button->buttonName());
    entries_.push_back(std::move(entry));
}

// Hands out copies, so actions recorded later do not disturb a result.
std::vector<PopupRecorder::Entry> PopupRecorder::Of(toolkit::UIPopup::Action action) const {
    std::vector<Entry> found;
    for (const Entry& e : entries_)
        if (e.action == action)
            found.push_back(e);
    return found;
}

}  // namespace testsupport
