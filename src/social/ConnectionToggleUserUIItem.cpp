/*
 * Switches a row between chosen and not chosen through a border and a flag view, either of which
 * the scene may leave out.
 */
#include "social/ConnectionToggleUserUIItem.h"

#include "toolkit/Image.h"
#include "toolkit/UIView.h"

void ConnectionToggleUserUIItem::SetToggle(bool select, bool force) {
    if (_selectionBorderImage)
        _selectionBorderImage->set_enabled(select);
    if (!_selectionFlagUIView)
        return;
    if (select)
        _selectionFlagUIView->Show(force);
    else
        _selectionFlagUIView->Hide(force);
}
