/*
 * Extends a leaderboard row with its prize, which passes through TournamentPriceConverter, so an
 * empty prize list leaves the member without a value.
 */
#include "data/TournamentUserData.h"

#include "data/JsonRecord.h"
#include "data/TournamentPriceConverter.h"

const JsonSchema<TournamentUserData>& TournamentUserData::Schema() {
    static const JsonSchema<TournamentUserData> schema =
        JsonSchema<TournamentUserData>()
            .Inherit<LeaderboardUserData>()
            .Member<TournamentPriceConverter>("prize", &TournamentUserData::prize);
    return schema;
}

Json TournamentUserData::ToJson() const {
    return JsonRecord::ToJson(*this);
}
