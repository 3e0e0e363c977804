#pragma once

#include "data/BaseGameData.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class CharacterController;

// The exchange of blows between two fighters, shared by the fight replay and
// the developer fight scene: the attacker strikes, the defender reacts once
// the blow lands, and the exchange is over after a share of the reaction.
namespace FightExchange {

struct Blow {
    // The final blow: a special attack, and the defender goes down with it.
    bool finalBlow = false;
    // The last exchange of the fight: no fight idle is queued behind it.
    bool isLastTurn = false;
    // Replaces what the fighters play instead of queueing behind it.
    bool force = false;
};

// Waits for the attacker's impact event before the defender reacts, then for
// the reaction's length times durationMultiplier. Ends quietly when a
// fighter is gone.
engine::Routine Exchange(engine::Ref<CharacterController> attacker,
                         engine::Ref<CharacterController> defender, Blow blow,
                         float durationMultiplier);

// Whether the opponent strikes first when both players were right: a draw,
// except on the last turn, where the winner always lands the last blow. A
// tie keeps the draw.
bool OpponentHitsFirst(bool isLastTurn, BaseGameData::UserGameResult playerResult,
                       BaseGameData::UserGameResult opponentResult);

}  // namespace FightExchange
