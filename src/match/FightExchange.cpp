/*
 * Runs one blow as a coroutine: it starts the attack, sleeps until the attacker reports its
 * impact, then starts the defender's reaction and sleeps for a share of its length. The order of
 * blows is settled separately, by a draw or by the results.
 */
#include "match/FightExchange.h"

#include <string>

#include "engine/Random.h"
#include "match/CharacterController.h"

namespace FightExchange {

engine::Routine Exchange(engine::Ref<CharacterController> attacker,
                         engine::Ref<CharacterController> defender, Blow blow,
                         float durationMultiplier) {
    if (!attacker || !defender)
        co_return;
    if (blow.finalBlow)
        attacker->SpecialAttack(blow.force);
    else
        attacker->Attack(blow.isLastTurn, blow.force);
    // A destroyed attacker also ends the wait, which would otherwise never finish.
    auto landed = [attacker] { return !attacker || attacker->IsFirstImpactReached; };
    co_await engine::WaitUntil(landed);
    if (!attacker || !defender)
        co_return;
    // Cleared so that this attacker's next blow waits for its own impact.
    attacker->IsFirstImpactReached = false;
    float reaction = 0;
    if (blow.finalBlow) {
        const CharacterAsset asset = attacker->CharacterAssetData();
        reaction = defender->SpecialDefeat(asset ? asset->SkinName : std::string());
    } else {
        reaction = defender->Hurt(blow.isLastTurn, blow.force);
    }
    co_await engine::WaitForSeconds(reaction * durationMultiplier);
}

bool OpponentHitsFirst(bool isLastTurn, BaseGameData::UserGameResult playerResult,
                       BaseGameData::UserGameResult opponentResult) {
    using Result = BaseGameData::UserGameResult;
    const bool drawn = engine::Random::value() > 0.5f;
    if (!isLastTurn)
        return drawn;
    // The winner must strike second, so a winning player means the opponent opens.
    if (playerResult == Result::win)
        return true;
    if (opponentResult == Result::win)
        return false;
    return drawn;
}

}  // namespace FightExchange
