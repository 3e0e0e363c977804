/*
 * Checks the manager of the catalogue and the wallet without any screen, calling its static
 * functions against scripted server answers. Loads report through OnInitialized, which the fixture
 * collects in order, while exchanges and refreshes report through the callback they are given.
 * Wallet changes are read back from the counts and from the recorded wallet updates. Tests that
 * need a wallet sign a player in first, and answers are scripted before the call that fetches
 * them.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "api/ApiManager.h"
#include "data/CurrenciesData.h"
#include "data/CurrencyMap.h"
#include "data/FullShopData.h"
#include "data/IAPData.h"
#include "data/UserFullData.h"
#include "economy/EconomyFixture.h"
#include "economy/VirtualGoodsManager.h"
#include "engine/GameObject.h"

namespace {

using IAPType = VirtualGoodsManager::IAPType;

// Collects every answer OnInitialized raises, so a test can check how many came as well as what
// they held.
class VirtualGoodsManagerTest : public EconomyFixture {
protected:
    // The base set-up comes first, so the handler is added to an environment that is already
    // prepared. It writes into this object, so it relies on the fixture being alive whenever the
    // event is raised.
    void SetUp() override {
        EconomyFixture::SetUp();
        VirtualGoodsManager::OnInitialized +=
            [this](InternalResponse response) { raised.push_back(std::move(response)); };
    }
    // Stops at the count or beyond it, so it cannot notice an answer too many. Tests that care run
    // some more frames and compare the exact size.
    bool RunUntilRaised(std::size_t count) {
        return world.RunUntil([&] { return raised.size() >= count; }, 20);
    }
    std::size_t StoreRequests() const { return server.RequestsTo("GET", "/store").size(); }

    std::vector<InternalResponse> raised;
};

TEST_F(VirtualGoodsManagerTest, TheFirstLoadFillsTheCatalogueAndALaterOneSendsNothing) {
    ScriptCatalogue();
    VirtualGoodsManager::Initialize();
    ASSERT_TRUE(RunUntilRaised(1));
    EXPECT_EQ(raised[0].Result, Internal::Completed);
    EXPECT_EQ(raised[0].MessageInReadableFormat, "Shop data loaded and initialized!");
    ASSERT_NE(VirtualGoodsManager::ShopData, nullptr);
    // Both sides are shared pointers, so this compares identity: the answer carries the very
    // catalogue the manager keeps. The any_cast needs this exact type and throws on another.
    EXPECT_EQ(std::any_cast<std::shared_ptr<FullShopData>>(raised[0].Data),
              VirtualGoodsManager::ShopData);
    EXPECT_TRUE(VirtualGoodsManager::IsInitialized());

    VirtualGoodsManager::Initialize();
    ASSERT_TRUE(RunUntilRaised(2));
    // Undefined with neither data nor message is how a run answers when it had nothing to load; it
    // does not mean that the catalogue was lost.
    EXPECT_EQ(raised[1].Result, Internal::Undefined);
    EXPECT_FALSE(raised[1].Data.has_value());
    EXPECT_FALSE(raised[1].MessageInReadableFormat.has_value());
    EXPECT_EQ(StoreRequests(), 1u);
}

// The run that sent the request raises its answer; a run that only waited
// for it raises an empty one. The waiting run sees the finished load in the
// frame the answer arrives, the sending run polls again one frame later, so
// the order tells the two runs apart.
TEST_F(VirtualGoodsManagerTest, TwoRunsDuringOneLoadSendOneRequestAndEachRaisesOnce) {
    // The answer is held until Open(), which leaves time to start a second run while the first is
    // still loading.
    auto load = server.ScriptHeld("GET", "/store", ServerAnswer::Json(200, Catalogue().Json()));
    VirtualGoodsManager::Initialize();
    // The second run may start only once the request is waiting at the server; before that, the
    // test would not be about two runs sharing one load.
    ASSERT_TRUE(world.RunUntil([&] { return load->waiting() == 1; }));
    VirtualGoodsManager::Initialize();
    world.RunFrames(3);
    EXPECT_TRUE(raised.empty());
    load->Open();
    ASSERT_TRUE(RunUntilRaised(2));
    // A few more frames give a surplus third answer the chance to appear before the exact count is
    // checked.
    world.RunFrames(3);
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(StoreRequests(), 1u);
    EXPECT_EQ(raised[0].Result, Internal::Undefined);
    EXPECT_FALSE(raised[0].Data.has_value());
    EXPECT_FALSE(raised[0].MessageInReadableFormat.has_value());
    EXPECT_EQ(raised[1].Result, Internal::Completed);
    EXPECT_EQ(raised[1].MessageInReadableFormat, "Shop data loaded and initialized!");
    EXPECT_EQ(std::any_cast<std::shared_ptr<FullShopData>>(raised[1].Data), VirtualGoodsManager::ShopData);
}

TEST_F(VirtualGoodsManagerTest, AFailedLoadAnswersByItsKindAndTheNextRunTriesAgain) {
    ServerAnswer silent = ServerAnswer::Json(200, "{}");
    silent.gate = std::make_shared<testsupport::AnswerGate>();  // never let through
    // One kind of failure and the answer it must lead to. A code of 0 marks a row whose server
    // code is not compared.
    struct Case {
        const char* name;
        ServerAnswer answer;
        Internal result;
        const char* message;
        long long code;
    };
    // An empty object is valid JSON but holds no catalogue, and it is treated just like a body
    // that cannot be parsed. A server error gives Undefined, and only the time-out counts as a
    // connection error.
    const Case cases[] = {
        {"server error", ServerAnswer::Json(500, R"({"error": "boom"})"), Internal::Undefined,
         "Couldn't get shop data from API", 500},
        {"broken body", ServerAnswer::Json(200, "{not json"), Internal::InternalError,
         "Couldn't parse shop data", 200},
        {"no catalogue", ServerAnswer::Json(200, "{}"), Internal::InternalError,
         "Couldn't parse shop data", 200},
        {"time-out", silent, Internal::NetworkError, "Couldn't connect API. Bad connection...", 0},
    };
    std::size_t sentBefore = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each round, so that waiting for one answer means this round's answer.
        raised.clear();
        server.Script("GET", "/store", c.answer);
        VirtualGoodsManager::Initialize();
        ASSERT_TRUE(RunUntilRaised(1));
        // Each round adds exactly one request, taking the total from 0 to 1, then 2, and so on: a
        // failed load neither retries by itself nor blocks the next run.
        EXPECT_EQ(StoreRequests(), sentBefore + 1);
        sentBefore = StoreRequests();
        EXPECT_EQ(raised[0].Result, c.result);
        EXPECT_EQ(raised[0].MessageInReadableFormat, c.message);
        EXPECT_EQ(raised[0].HasConnectionError(), c.result == Internal::NetworkError);
        if (c.code != 0) {
            EXPECT_EQ(raised[0].ServerResponse.ResponseApiData.Code, c.code);
        }
        // Staying uninitialised is what lets the next Initialize send a request again.
        EXPECT_FALSE(VirtualGoodsManager::IsInitialized());
        EXPECT_EQ(VirtualGoodsManager::ShopData, nullptr);
    }
    EXPECT_TRUE(LoadCatalogue());
}

TEST_F(VirtualGoodsManagerTest, BestPacksAreThePopularOnesFirstAndTheBestValueOnesLast) {
    Catalogue catalogue;
    // The two flags of a pack are popular and best value, so A is popular, B best value, C neither
    // and D both.
    catalogue.coins = R"({"iaps": [)" + Pack("A", true, false) + ", " + Pack("B", false, true) +
                      ", " + Pack("C", false, false) + ", " + Pack("D", true, true) +
                      R"(], "coins": []})";
    ASSERT_TRUE(LoadCatalogue(catalogue));
    std::vector<std::string> ids;
    for (const auto& pack : VirtualGoodsManager::GetBestDatasByType(IAPType::coins))
        ids.push_back(pack->id);
    // C has no flag and drops out. B and D are best value and go last in their catalogue order, so
    // D stands behind B although it is popular too.
    EXPECT_EQ(ids, (std::vector<std::string>{"A", "B", "D"}));
    // The catalogue keeps its own order.
    EXPECT_EQ(VirtualGoodsManager::ShopData->Collection.at(IAPType::coins)->iaps[1]->id, "B");
    // A type that has no packs gives an empty list, not an error.
    EXPECT_TRUE(VirtualGoodsManager::GetBestDatasByType(IAPType::characters).empty());
    // No phone-store listing gives a price yet.
    EXPECT_EQ(VirtualGoodsManager::GetAdRemovePrice(), "");
}

TEST_F(VirtualGoodsManagerTest, ADifferenceIsCompletedWithTheWalletCurrenciesAndApplied) {
    SignIn(1000, 2, 3);
    CurrencyMap coinsOnly;
    // Only coins are given; the other two are filled in as zero. The applied difference therefore
    // has three entries, and the wallet goes from 1000 to 1100 coins with the rest unchanged.
    coinsOnly.Add(IAPType::coins, 100);
    std::optional<CurrencyMap> applied = VirtualGoodsManager::AddOrRemoveCurrency(coinsOnly);
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->size(), 3u);
    EXPECT_EQ(applied->Amount(IAPType::fifty_fifties), 0);
    EXPECT_EQ(applied->Amount(IAPType::time_extensions), 0);
    EXPECT_EQ(VirtualGoodsManager::CoinsCount(), 1100);
    EXPECT_EQ(VirtualGoodsManager::FiftyFiftiesCount(), 2);
    EXPECT_EQ(VirtualGoodsManager::TimeExtensionsCount(), 3);
    EXPECT_EQ(walletUpdates().size(), 1u);

    // What an empty server list reads as: every type, no amount.
    CurrencyMap empty;
    // The entries exist but hold no amount, which differs from a zero. Such a difference is turned
    // down: nothing is returned, the balance stays and no wallet update is raised.
    for (IAPType type : {IAPType::fifty_fifties, IAPType::time_extensions, IAPType::coins})
        empty.Add(type, std::monostate{});
    EXPECT_FALSE(VirtualGoodsManager::AddOrRemoveCurrency(empty));
    EXPECT_EQ(VirtualGoodsManager::CoinsCount(), 1100);
    EXPECT_EQ(walletUpdates().size(), 1u);
}

TEST_F(VirtualGoodsManagerTest, LocalAmountsWithoutAPlayerChangeNothing) {
    // The arguments are fifty-fifties, time extensions and coins, in that order. With nobody
    // signed in there is no wallet to change, and the counts read as 0.
    VirtualGoodsManager::AddOrRemoveCurrency(1, 0, -3);
    EXPECT_EQ(VirtualGoodsManager::CoinsCount(), 0);
    EXPECT_FALSE(VirtualGoodsManager::IsAdsRemoved());

    SignIn(60);
    VirtualGoodsManager::AddOrRemoveCurrency(-1, 0, -50);
    EXPECT_EQ(VirtualGoodsManager::CoinsCount(), 10);
    EXPECT_EQ(VirtualGoodsManager::FiftyFiftiesCount(), 1);
    // One update in all: the call after signing in raised it, taking 60 coins to 10, and the call
    // without a player raised none.
    ASSERT_EQ(walletUpdates().size(), 1u);
    EXPECT_EQ(walletUpdates()[0]->currencyDiff->Amount(IAPType::coins), -50);
}

TEST_F(VirtualGoodsManagerTest, ADifferenceIsInvalidOnlyWhenAllThreeCurrenciesGainNothing) {
    struct Case {
        std::vector<std::pair<IAPType, int>> entries;
        bool valid;
    };
    // The first row has only zeros but no coins entry, and still counts as valid. Only the second,
    // with all three present and zero, is refused.
    const Case cases[] = {
        {{{IAPType::fifty_fifties, 0}, {IAPType::time_extensions, 0}}, true},
        {{{IAPType::fifty_fifties, 0}, {IAPType::time_extensions, 0}, {IAPType::coins, 0}}, false},
        {{{IAPType::fifty_fifties, -1}, {IAPType::time_extensions, 0}, {IAPType::coins, 5}}, true},
    };
    for (const Case& c : cases) {
        CurrencyMap diff;
        for (auto [type, amount] : c.entries)
            diff.Add(type, amount);
        EXPECT_EQ(VirtualGoodsManager::IsCurrencyDiffValid(diff), c.valid) << diff.size();
    }
}

TEST_F(VirtualGoodsManagerTest, AnExchangeAppliesOnlyTheServersDifference) {
    SignIn(1000, 2, 3);
    // The totals in this answer disagree with its diff on purpose. Applying the diff gives 1000 -
    // 150 = 850 coins, 2 + 3 = 5 fifty-fifties and 3 time extensions; taking the totals would give
    // 5, 50 and 50.
    server.Script(
        "POST", "/store/exchange/coins",
        ServerAnswer::Json(200, R"({"coins": 5, "fifty_fifties": 50, "time_extensions": 50,
                      "diff": [{"type": "coins", "amount": -150},
                               {"type": "fifty_fifties", "amount": 3}]})"));
    std::vector<InternalResponse> answers;
    std::optional<int> coinsSeen;
    VirtualGoodsManager::ExchangeCoins(
        {{"id", "exchange-1"}, {"fifty_fifties", 3}}, [&](InternalResponse response) {
            // The amount has to be read inside the callback. The map is shared with the manager
            // and is empty once the exchange is over, as the check on the kept answer shows.
            auto map = std::any_cast<std::shared_ptr<CurrencyMap>>(response.Data);
            coinsSeen = map->Amount(IAPType::coins);
            answers.push_back(std::move(response));
        });
    ASSERT_TRUE(world.RunUntil([&] { return !answers.empty(); }, 10));
    EXPECT_EQ(answers[0].Result, Internal::Completed);
    EXPECT_EQ(coinsSeen, -150);
    EXPECT_TRUE(std::any_cast<std::shared_ptr<CurrencyMap>>(answers[0].Data)->empty());
    EXPECT_EQ(VirtualGoodsManager::CoinsCount(), 850);
    EXPECT_EQ(VirtualGoodsManager::FiftyFiftiesCount(), 5);
    EXPECT_EQ(VirtualGoodsManager::TimeExtensionsCount(), 3);
    const auto requests = server.RequestsTo("POST", "/store/exchange/coins");
    ASSERT_EQ(requests.size(), 1u);
    // Compared as parsed JSON, so the order of keys and the spacing of the body do not matter.
    EXPECT_EQ(nlohmann::json::parse(requests[0].body),
              nlohmann::json({{"id", "exchange-1"}, {"fifty_fifties", 3}}));
}

TEST_F(VirtualGoodsManagerTest, AFailedExchangeLeavesTheWalletAsItWas) {
    struct Case {
        const char* name;
        ServerAnswer answer;
        Internal result;
        const char* message;
        long long code;
    };
    // A refusal with status 400 is reported as NetworkError even though the server did answer. A
    // missing diff and an empty one both count as unreadable currency data, whatever the status
    // says.
    const Case cases[] = {
        {"not enough coins", ServerAnswer::Json(400, R"({"error": "not_enough_coins"})"),
         Internal::NetworkError, "Couldn't execute API request", 400},
        {"empty difference", ServerAnswer::Json(200, R"({"coins": 0, "diff": []})"),
         Internal::InternalError, "Couldn't parse currency data", 200},
        {"no difference", ServerAnswer::Json(200, R"({"coins": 0})"), Internal::InternalError,
         "Couldn't parse currency data", 200},
        {"broken body", ServerAnswer::Json(200, "[1,"), Internal::InternalError,
         "Couldn't parse currency data", 200},
    };
    // Signed in once for all rows, so a change made by one failure would also show in the rows
    // after it.
    SignIn(100, 2, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Script("POST", "/store/exchange/coins", c.answer);
        std::vector<InternalResponse> answers;
        VirtualGoodsManager::ExchangeCoins({{"fifty_fifties", 3}}, [&](InternalResponse response) {
            answers.push_back(response);
        });
        ASSERT_TRUE(world.RunUntil([&] { return !answers.empty(); }, 10));
        // Runs on a little after the first answer, so that a callback called twice would be caught
        // by the exact count.
        Settle(0.2);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].Result, c.result);
        EXPECT_EQ(answers[0].MessageInReadableFormat, c.message);
        EXPECT_EQ(answers[0].ServerResponse.ResponseApiData.Code, c.code);
        EXPECT_EQ(VirtualGoodsManager::CoinsCount(), 100);
        EXPECT_EQ(VirtualGoodsManager::FiftyFiftiesCount(), 2);
        EXPECT_TRUE(walletUpdates().empty());
    }
}

TEST_F(VirtualGoodsManagerTest, AWalletRefreshReplacesTheWholeRecordAdFreeIncluded) {
    SignIn(1000, 2, 3);
    // The path is scripted as a pattern, while the recorded request holds the signed-in player's
    // id.
    server.Script("GET", "/users/{id}/state",
                  ServerAnswer::Json(200, R"({"coins": 7, "fifty_fifties": 1, "time_extensions": 0,
                      "ad_free": true})"));
    std::vector<InternalResponse> answers;
    VirtualGoodsManager::UpdateUserBalance(
        [&](InternalResponse response) { answers.push_back(response); });
    ASSERT_TRUE(world.RunUntil([&] { return !answers.empty(); }, 10));
    EXPECT_EQ(answers[0].Result, Internal::Completed);
    EXPECT_TRUE(VirtualGoodsManager::IsAdsRemoved());
    // The answer replaces the balance and is not added to it: 7 coins, not 1007.
    EXPECT_EQ(VirtualGoodsManager::CoinsCount(), 7);
    EXPECT_EQ(VirtualGoodsManager::TimeExtensionsCount(), 0);
    EXPECT_EQ(server.RequestsTo("GET", "/users/me-1/state").size(), 1u);

    // Without a callback the refresh still happens; a broken answer keeps the wallet.
    server.Script("GET", "/users/{id}/state", ServerAnswer::Json(200, "oops"));
    VirtualGoodsManager::UpdateUserBalance(nullptr);
    // Without a callback there is nothing to wait on, so the test first waits for the second
    // request and then for its answer to be handled. Checking earlier would pass before the broken
    // body had been read.
    ASSERT_TRUE(world.RunUntil(
        [&] { return server.RequestsTo("GET", "/users/me-1/state").size() == 2; }, 10));
    ASSERT_TRUE(world.RunUntilAnswered());
    EXPECT_EQ(VirtualGoodsManager::CoinsCount(), 7);
}

TEST_F(VirtualGoodsManagerTest, AWalletRefreshWithNobodySignedInAnswersWithoutSending) {
    std::vector<InternalResponse> answers;
    VirtualGoodsManager::UpdateUserBalance(
        [&](InternalResponse response) { answers.push_back(response); });
    // The world has not run yet, so the callback must have been called within UpdateUserBalance
    // itself.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].Result, Internal::InternalError);
    // A request sent after it arrives: had the refresh gone out, it would have come first.
    std::vector<ServerResponse> later;
    ApiManager::RequestShopItems([&](ServerResponse answer) { later.push_back(answer); });
    ASSERT_TRUE(world.RunUntil([&] { return !later.empty(); }, 10));
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/store");
}

TEST_F(VirtualGoodsManagerTest, TheDebugLogWritesOnlyWhileItsSwitchIsOn) {
    // DebugLog is static but its switch lives on the component, so one has to exist in the scene
    // before logging can be turned on.
    auto* manager = engine::GameObject::Create("Economy")->AddComponent<VirtualGoodsManager>();
    VirtualGoodsManager::DebugLog("quiet");
    manager->_debug = true;
    VirtualGoodsManager::DebugLog("loud");
    EXPECT_FALSE(log.Contains("quiet"));
    EXPECT_TRUE(log.Contains("IAP Manager :: loud"));
}

TEST_F(VirtualGoodsManagerTest, TheDeveloperSamplesApplyAndDescribeTheirDifferences) {
    SignIn(1000, 2, 3);
    // The sample difference takes 500 coins and adds two of each other good: 1000 to 500, 2 to 4
    // and 3 to 5.
    VirtualGoodsManager::TestExchange();
    EXPECT_EQ(VirtualGoodsManager::CoinsCount(), 500);
    EXPECT_EQ(VirtualGoodsManager::FiftyFiftiesCount(), 4);
    EXPECT_EQ(VirtualGoodsManager::TimeExtensionsCount(), 5);
    VirtualGoodsManager::TestParsingPlayerCurrencies();
    EXPECT_TRUE(log.Contains("Characters array length: 3 and 1st character name is: Grandpa"));
}

}  // namespace
