/*
 * Maps a roster character and announces changes to its two player-dependent flags.
 */
#include "data/CharacterData.h"

const JsonSchema<CharacterData>& CharacterData::Schema() {
    static const JsonSchema<CharacterData> schema =
        JsonSchema<CharacterData>()
            .Member("name", &CharacterData::name)
            .Member("description", &CharacterData::description)
            .Member("slug", &CharacterData::slug)
            .Member("price_coins", &CharacterData::price_coins)
            .Member("unlocked", &CharacterData::unlocked)
            .Member("selected", &CharacterData::selected);
    return schema;
}

void CharacterData::Unlock() {
    // Changed before the event, so listeners already see the character as unlocked.
    unlocked = true;
    OnUnlock.Invoke(this);
}

// Fires even when the value stays the same, and leaves other characters' selection alone.
void CharacterData::SetSelection(bool select) {
    selected = select;
    OnSelect.Invoke(this, select);
}
