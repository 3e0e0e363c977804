/*
 * Keeps the signed-in player's state and announces changes to the wallet and score through events.
 * The setters replace the shared objects, while AddCurrencies and AddScore change them in place;
 * both ways end by raising the matching event with the current pointer.
 */
#include "data/UserFullData.h"

#include "engine/Debug.h"

const JsonSchema<UserFullData>& UserFullData::Schema() {
    // The wallet, score, dashboard and IsNewUser have no entry, so an answer read through this
    // schema fills just the account and the tokens.
    static const JsonSchema<UserFullData> schema =
        JsonSchema<UserFullData>()
            .Member("user", &UserFullData::user)
            .Member("access_token", &UserFullData::access_token)
            .Member("refresh_token", &UserFullData::refresh_token);
    return schema;
}

void UserFullData::set_Currencies(std::shared_ptr<CurrenciesData> currencies) {
    currencies_ = std::move(currencies);
    // Raised for a null wallet as well, so listeners have to accept null.
    OnCurrenciesUpdate.Invoke(currencies_);
}

void UserFullData::set_Score(std::shared_ptr<ScoreData> score) {
    score_ = std::move(score);
    OnScoreUpdate.Invoke(score_);
}

void UserFullData::AddCurrencies(int fiftyFifties, int timeExtensions, int coins,
                                 int leaguePoints) {
    if (!currencies_) {
        // A reward that arrives before the wallet has loaded cannot be shown in
        // it; the next wallet request brings the server's balance.
        engine::Debug::LogWarning("Currencies can't be added to player data: no wallet loaded.");
        return;
    }
    CurrenciesData& wallet = *currencies_;
    // Logged ahead of the additions, since the text quotes the balances before them.
    engine::Debug::Log(
        "Currencies added to player data:\nFiftyFifties: " + std::to_string(fiftyFifties) +
        ", balance before: " + std::to_string(wallet.fifty_fifties) +
        ";\nTimeExtensions: " + std::to_string(timeExtensions) +
        ", balance before: " + std::to_string(wallet.time_extensions) +
        ";\nCoins: " + std::to_string(coins) + ", balance before: " + std::to_string(wallet.coins) +
        ";\nLeaguePoints: " + std::to_string(leaguePoints) +
        ", balance before: " + std::to_string(wallet.league_points));
    // Negative amounts debit and nothing stops at zero: coins of -30 on a balance of 100 leave 70,
    // on 20 they leave -10.
    wallet.fifty_fifties += fiftyFifties;
    wallet.time_extensions += timeExtensions;
    wallet.coins += coins;
    wallet.league_points += leaguePoints;
    if (!wallet.currencyDiff)
        wallet.currencyDiff = CurrencyMap();
    wallet.currencyDiff->Set(IAPType::coins, coins);
    wallet.currencyDiff->Set(IAPType::fifty_fifties, fiftyFifties);
    wallet.currencyDiff->Set(IAPType::time_extensions, timeExtensions);
    wallet.currencyDiff->Set(IAPType::league_points, leaguePoints);
    OnCurrenciesUpdate.Invoke(currencies_);
}

void UserFullData::AddScore(int wins, int losses, int ties) {
    // The setter raises OnScoreUpdate for the fresh zero score, so listeners hear twice on this
    // path.
    if (!score_)
        set_Score(std::make_shared<ScoreData>());
    // One call counts as one finished game, whatever the three amounts are.
    score_->games_finished += 1;
    score_->wins += wins;
    score_->losses += losses;
    score_->ties += ties;
    OnScoreUpdate.Invoke(score_);
}

std::shared_ptr<LeaderboardUserData> UserFullData::ToLeaderboardUserData() const {
    // Builds a new row on each call; without an account or a wallet the matching fields keep their
    // initial values.
    auto row = std::make_shared<LeaderboardUserData>();
    if (user) {
        row->id = user->id;
        row->username = user->username;
        row->profile_picture = user->profile_picture;
    }
    if (currencies_)
        row->league_points = currencies_->league_points;
    return row;
}

void UserFullData::Dispose() {
    // Goes through the setter so that listeners learn the wallet is gone, while user is still set.
    set_Currencies(nullptr);
    user.reset();
}

std::string UserFullData::ToString() const {
    if (!user)
        return "Empty full user data";
    return "Full user data. ID: " + user->id;
}
