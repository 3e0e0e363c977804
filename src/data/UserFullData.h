#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/CurrenciesData.h"
#include "data/DashboardData.h"
#include "data/LeaderboardUserData.h"
#include "data/ScoreData.h"
#include "data/UserData.h"
#include "engine/Event.h"

// The signed-in player: the account, the tokens, and the wallet, score and
// dashboard that their own requests load after sign-in.
class UserFullData {
public:
    std::shared_ptr<UserData> user;
    std::string access_token;
    std::string refresh_token;
    // The sign-in answer was HTTP 201.
    bool IsNewUser = false;

    engine::Event<std::shared_ptr<CurrenciesData>> OnCurrenciesUpdate;
    engine::Event<std::shared_ptr<ScoreData>> OnScoreUpdate;

    const std::shared_ptr<CurrenciesData>& Currencies() const { return currencies_; }
    void set_Currencies(std::shared_ptr<CurrenciesData> currencies);
    const std::shared_ptr<ScoreData>& Score() const { return score_; }
    void set_Score(std::shared_ptr<ScoreData> score);
    const std::shared_ptr<::DashboardData>& Dashboard() const { return dashboard_; }
    void set_Dashboard(std::shared_ptr<::DashboardData> dashboard) {
        dashboard_ = std::move(dashboard);
    }

    // Credits (or debits) the wallet in memory and notes the four amounts as
    // its last difference. Without a wallet nothing changes.
    void AddCurrencies(int fiftyFifties, int timeExtensions, int coins, int leaguePoints);
    void AddScore(int wins, int losses, int ties);
    // The player as a leaderboard row (rank 0).
    std::shared_ptr<LeaderboardUserData> ToLeaderboardUserData() const;

    void Dispose();
    std::string ToString() const;

    static const JsonSchema<UserFullData>& Schema();

private:
    std::shared_ptr<CurrenciesData> currencies_;
    std::shared_ptr<ScoreData> score_;
    std::shared_ptr<::DashboardData> dashboard_;
};
