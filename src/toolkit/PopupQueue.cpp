/*
 * Keeps at most one popup current: both enqueue calls and Finished end in ShowNext, which does
 * nothing while current_ is alive, and Update moves on when the current popup died unfinished.
 */
#include "toolkit/PopupQueue.h"

#include <algorithm>

#include "toolkit/UIPopup.h"
#include "toolkit/WorldService.h"

namespace toolkit {

PopupQueue& PopupQueue::Instance() {
    return WorldService<PopupQueue>::Instance();
}

void PopupQueue::Enqueue(UIPopup* popup) {
    if (popup == nullptr || popup == current_.get())
        return;
    // A popup already waiting keeps its place in line.
    if (std::find(waiting_.begin(), waiting_.end(), engine::Ref<UIPopup>(popup)) != waiting_.end())
        return;
    waiting_.push_back(popup);
    ShowNext();
}

void PopupQueue::EnqueueNext(UIPopup* popup) {
    if (popup == nullptr || popup == current_.get())
        return;
    // Taking it out first moves a waiting popup to the front instead of listing it twice.
    std::erase(waiting_, engine::Ref<UIPopup>(popup));
    waiting_.push_front(popup);
    ShowNext();
}

void PopupQueue::Finished(UIPopup* popup) {
    if (popup != current_.get())
        return;
    // Cleared first, since ShowNext returns at once while current_ is set.
    current_.reset();
    ShowNext();
}

// Popups destroyed while waiting stay in the deque until ShowNext reaches them, so they are not
// counted.
std::size_t PopupQueue::waiting() const {
    return static_cast<std::size_t>(
        std::count_if(waiting_.begin(), waiting_.end(),
                      [](const engine::Ref<UIPopup>& p) { return static_cast<bool>(p); }));
}

void PopupQueue::ShowNext() {
    if (current_)
        return;
    while (!waiting_.empty()) {
        engine::Ref<UIPopup> next = waiting_.front();
        waiting_.pop_front();
        if (!next)
            continue;  // destroyed while it waited
        // Set before Show, so that a popup enqueued during that call waits.
        current_ = next;
        next->Show(false);
        return;
    }
}

void PopupQueue::Update() {
    // The popup on screen was destroyed without finishing its hide.
    if (!current_ && !waiting_.empty())
        ShowNext();
}

}  // namespace toolkit
