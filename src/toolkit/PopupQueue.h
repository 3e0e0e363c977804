#pragma once

#include <deque>

#include "engine/Object.h"

namespace toolkit {

class UIPopup;

// Popups waiting to be shown one at a time: the next one shows once the one
// on screen has finished hiding (or has gone).
class PopupQueue {
public:
    static PopupQueue& Instance();

    void Enqueue(UIPopup* popup);
    // The popup goes before those waiting: it follows up the one on screen
    // (the next step of a conversation the player is in), which those
    // queued meanwhile would otherwise interrupt.
    void EnqueueNext(UIPopup* popup);
    // The popup on screen has finished hiding.
    void Finished(UIPopup* popup);
    UIPopup* current() const { return current_.get(); }
    std::size_t waiting() const;
    void Update();

private:
    void ShowNext();

    engine::Ref<UIPopup> current_;
    std::deque<engine::Ref<UIPopup>> waiting_;
};

}  // namespace toolkit
