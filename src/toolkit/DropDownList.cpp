/*
 * Keeps the items, the chosen index and the caption label in step, and sets index and label before
 * listeners hear of a choice.
 */
#include "toolkit/DropDownList.h"

namespace toolkit {

void DropDownList::AddItem(int id, std::string caption) {
    items_.push_back({id, std::move(caption)});
}

void DropDownList::ClearItems() {
    items_.clear();
    selected_ = -1;
    if (captionLabel)
        captionLabel->set_text("");
}

void DropDownList::Select(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size())
        return;
    selected_ = index;
    // A copy, since a listener may clear or grow the list while it still reads the item.
    const Item item = items_[static_cast<std::size_t>(index)];
    if (captionLabel)
        captionLabel->set_text(item.caption);
    OnItemSelected.Invoke(item);
}

}  // namespace toolkit
