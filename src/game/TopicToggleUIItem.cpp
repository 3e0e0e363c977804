/*
 * Switches three optional views to match the selected state; the button works inversely, so
 * selecting a tile disables it and deselecting makes it tappable again.
 */
#include "game/TopicToggleUIItem.h"

#include "toolkit/Image.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIView.h"

void TopicToggleUIItem::SetToggle(bool selected, bool instant) {
    if (_selectionBorderImage)
        _selectionBorderImage->set_enabled(selected);
    if (_selectionFlagView) {
        if (selected)
            _selectionFlagView->Show(instant);
        else
            _selectionFlagView->Hide(instant);
    }
    if (_button)
        _button->set_interactable(!selected);
}
