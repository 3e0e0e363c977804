/*
 * Shows a title and relays button taps to the owner's callbacks; a tap with no callback set does
 * nothing.
 */
#include "ui/ScreenHeaderUIItem.h"

#include "toolkit/Text.h"

// Null data is accepted and empties the title. Dispose also drops the data but keeps the
// callbacks.
void ScreenHeaderUIItem::SetData(std::shared_ptr<ScreenHeaderData> data) {
    data_ = std::move(data);
    if (titleLabel)
        titleLabel->set_text(data_ ? data_->Title : std::string());
}

void ScreenHeaderUIItem::Dispose() {
    if (titleLabel)
        titleLabel->set_text(std::string());
    data_.reset();
}

void ScreenHeaderUIItem::BackClickHandler() {
    if (BackButtonClickDelegate)
        BackButtonClickDelegate();
}

void ScreenHeaderUIItem::AdditionalClickHandler() {
    if (AdditionalButtonClickDelegate)
        AdditionalButtonClickDelegate();
}
