#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/InternalResponse.h"
#include "device/AnalyticsServices.h"
#include "support/LogRecorder.h"
#include "support/LoopbackServer.h"
#include "support/UiTest.h"

class CurrenciesData;
class UserFullData;

// A world with a root canvas, the routine host, the analytics services
// recording and the API client talking to a fresh loopback HTTPS server.
class EconomyFixture : public testsupport::UiTest {
protected:
    using ServerAnswer = testsupport::ServerAnswer;
    using Internal = InternalResponse::InternalResult;

    void SetUp() override;

    // Signs a player in with this wallet (the broadcast is not raised).
    std::shared_ptr<UserFullData> SignIn(int coins = 1000, int fiftyFifties = 2,
                                         int timeExtensions = 3, bool adFree = false);
    // Each wallet change the player record raised, oldest first.
    const std::vector<std::shared_ptr<CurrenciesData>>& walletUpdates() const {
        return walletUpdates_;
    }

    // A catalogue answer: each group given as its JSON text, "{}"-like
    // defaults for the rest.
    struct Catalogue {
        std::string combos = R"({"iaps": [], "coins": []})";
        std::string fifty_fifties = R"({"iaps": [], "coins": []})";
        std::string time_extensions = R"({"iaps": [], "coins": []})";
        std::string coins = R"({"iaps": [], "coins": []})";
        std::string ad_removal = R"({"iaps": [], "coins": []})";
        std::string store_front = R"({"iaps": [], "coins": []})";
        std::string Json() const;
    };
    static std::string Pack(const std::string& id, bool popular, bool bestValue,
                            const std::string& extra = "");
    void ScriptCatalogue(const Catalogue& catalogue);
    void ScriptCatalogue() { ScriptCatalogue(Catalogue()); }
    // Loads the catalogue through the manager; false when it did not load.
    bool LoadCatalogue(const Catalogue& catalogue);
    bool LoadCatalogue() { return LoadCatalogue(Catalogue()); }

    std::vector<std::string> DesignEvents() const;
    void Settle(double seconds = 0.5);

    testsupport::LoopbackServer server;
    testsupport::LogRecorder log;
    device::AnalyticsServices::Recorders sent;
    std::shared_ptr<UserFullData> player;

private:
    std::vector<std::shared_ptr<CurrenciesData>> walletUpdates_;
};
