/*
 * Ties one gallery cell to a character entry and mirrors the entry's selection on screen. Binding
 * first releases the previous entry, so a reused cell listens to one entry at a time, and disposal
 * and destruction both end in the same detach.
 */
#include "match/CharacterPreviewUIItem.h"

#include "toolkit/Text.h"
#include "ui/GlowAnimator.h"

void CharacterPreviewUIItem::SetData(toolkit::SpritePtr preview,
                                     std::shared_ptr<CharacterData> data) {
    // Detaching needs the old entry, so this runs before the base class takes the new one.
    Dispose();
    BaseCharacterPreviewUIItem::SetData(std::move(preview), std::move(data));
    // The parameter has been moved from, so the null test reads the member. An empty place
    // subscribes to nothing.
    if (!Data)
        return;
    Data->OnSelect += engine::Delegate<CharacterData*, bool>::Bind(
        this, &CharacterPreviewUIItem::DataSelected);
    Data->OnUnlock +=
        engine::Delegate<CharacterData*>::Bind(this, &CharacterPreviewUIItem::DataUnlocked);
}

void CharacterPreviewUIItem::UpdateView() {
    if (!Data)
        return;
    if (_label)
        _label->set_text(Data->name);
    for (const engine::Ref<engine::GameObject>& badge : {_freeBadge, _unlockedBadge, _lockedBadge})
        if (badge)
            badge->SetActive(false);
    // Price is tested before the unlocked flag: price 0 shows the free badge even when unlocked,
    // while price 50 and not unlocked shows the locked one.
    const engine::Ref<engine::GameObject>& shown = Data->price_coins <= 0 ? _freeBadge
                                                   : Data->unlocked       ? _unlockedBadge
                                                                          : _lockedBadge;
    if (shown)
        shown->SetActive(true);
    // Puts glow and contour in line with the present state, without waiting for a selection event.
    DataSelected(Data.get(), Data->selected);
}

void CharacterPreviewUIItem::DataSelected(CharacterData* /*entry*/, bool selected) {
    if (_glowAnimator) {
        if (selected)
            _glowAnimator->StartGlow();
        else
            _glowAnimator->StopGlow();
    }
    if (_selectionContour)
        _selectionContour->SetActive(selected);
}

// The cell's picture stays as it was until the gallery is built again.
void CharacterPreviewUIItem::DataUnlocked(CharacterData* /*entry*/) {}

void CharacterPreviewUIItem::Dispose() {
    BaseCharacterPreviewUIItem::Dispose();
    Detach();
    // Released last, because Detach reaches the entry's events through it.
    Data.reset();
}

void CharacterPreviewUIItem::OnDestroy() { Detach(); }

void CharacterPreviewUIItem::Detach() {
    if (!Data)
        return;
    Data->OnSelect -= engine::Delegate<CharacterData*, bool>::Bind(
        this, &CharacterPreviewUIItem::DataSelected);
    Data->OnUnlock -=
        engine::Delegate<CharacterData*>::Bind(this, &CharacterPreviewUIItem::DataUnlocked);
}
