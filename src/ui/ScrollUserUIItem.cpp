/*
 * Adds an eligibility tint after the base row has updated; without Data the button keeps its
 * current colour.
 */
#include "ui/ScrollUserUIItem.h"

#include "toolkit/Image.h"

void ScrollUserUIItem::UpdateView() {
    UserUIItem::UpdateView();
    if (buttonImage && Data)
        buttonImage->set_color(Data->IsEligible ? engine::Color::white() : disabledButtonColor);
}

void ScrollUserUIItem::UserInvite() {
    if (UserInviteDelegate)
        UserInviteDelegate(Data);
}
