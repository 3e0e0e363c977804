/*
 * Fills, shows, hides and clears one grid cell, and raises OnSelect with the cell itself when
 * chosen.
 */
#include "match/BaseCharacterPreviewUIItem.h"

#include "toolkit/Image.h"
#include "toolkit/UIView.h"

void BaseCharacterPreviewUIItem::SetData(toolkit::SpritePtr preview,
                                         std::shared_ptr<CharacterData> data) {
    // The entry is stored before UpdateView runs, so an override there reads the new one.
    Data = std::move(data);
    if (_previewImage)
        _previewImage->set_sprite(std::move(preview));
    UpdateView();
}

void BaseCharacterPreviewUIItem::Show() {
    if (_imageUIView)
        _imageUIView->Show(false);
    if (_labelUiView)
        _labelUiView->Show(false);
}

void BaseCharacterPreviewUIItem::Hide() {
    if (_imageUIView)
        _imageUIView->Hide(false);
    if (_labelUiView)
        _labelUiView->Hide(false);
}

// Only the picture is let go; Data keeps its entry.
void BaseCharacterPreviewUIItem::Dispose() {
    if (_previewImage)
        _previewImage->set_sprite(nullptr);
}

void BaseCharacterPreviewUIItem::Select() { OnSelect(this); }
