#pragma once

#include <cstdint>
#include <string>

#include "data/JsonSchema.h"
#include "engine/Event.h"

// A fighting character of the roster, with whether the player owns and uses it.
class CharacterData {
public:
    std::string name;
    std::string description;
    std::string slug;
    std::int32_t price_coins = 0;
    bool unlocked = false;
    bool selected = false;

    // Client state.
    bool isPartOfBundle = false;
    engine::Event<CharacterData*> OnUnlock;
    engine::Event<CharacterData*, bool> OnSelect;

    void Unlock();
    void SetSelection(bool select);

    static const JsonSchema<CharacterData>& Schema();
};
