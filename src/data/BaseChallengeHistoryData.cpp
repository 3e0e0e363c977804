/*
 * Announces a row's animation once; the flag is set before listeners run, so a nested call
 * returns.
 */
#include "data/BaseChallengeHistoryData.h"

void BaseChallengeHistoryData::StartAnimations(bool instantAction) {
    if (IsAnimated)
        return;
    IsAnimated = true;
    OnAnimationStart.Invoke(this, instantAction);
}
