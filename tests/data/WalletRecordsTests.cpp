/*
 * Covers the wallet and what surrounds it: balances, the map of currency differences, tournament
 * prizes, the player's credit and score calls, and the shop catalogue. Differences and prizes both
 * end up in maps keyed by IAPType, but separate readers fill them, with different rules for empty
 * lists and value types. The tests parse literal answers or build records by hand, then check
 * values, entry order, raised events and logged messages. A member that cannot be read is logged
 * and left empty while the rest of its record still loads, so many checks pair a value with a
 * message count.
 */
#include <gtest/gtest.h>

#include "data/CurrenciesData.h"
#include "data/FullShopData.h"
#include "data/JsonRecord.h"
#include "data/TournamentLeaderboardPage.h"
#include "data/UserFullData.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"

namespace {

class WalletRecordsTest : public testsupport::WorldTest {};

// The difference list mixes both entry shapes: plain currencies carry "amount", characters carry a
// list under "value". The zero coins amount is deliberate input, as it must still make an entry.
constexpr const char* kWallet = R"({
    "coins": 46142, "time_extensions": 9, "fifty_fifties": 12, "league_points": 1020,
    "ad_free": true,
    "diff": [{"type": "coins", "amount": 0}, {"type": "fifty_fifties", "amount": 8},
             {"type": "characters", "value": [{"id": "c1", "slug": "girl-scientist",
                                               "price_coins": 500}]}],
    "consume_status": {"a": "done"}
})";

// Maps hold their first entries in place and move to the heap beyond: every
// length reads, copies, moves and compares alike.
TEST_F(WalletRecordsTest, DifferenceListsOfAnyLengthCopyAndMoveWhole) {
    const char* const types[] = {"coins", "league_points", "combos", "fifty_fifties",
                                 "time_extensions"};
    for (std::size_t length = 0; length <= 5; ++length) {
        SCOPED_TRACE(length);
        Json list = Json::array();
        // Gives amounts -7, 3, 13, 23 and 33. They are all distinct and one is negative, so a
        // swapped entry or a lost sign would show.
        for (std::size_t i = 0; i < length; ++i)
            list.push_back({{"type", types[i]}, {"amount", static_cast<int>(10 * i) - 7}});
        const JsonDocument document = JsonText::Parse(JsonText::Compact(list));
        JsonReadContext context;
        const CurrencyMap read = CurrencyMap::ReadDifferenceList(document.Root(), context);
        ASSERT_EQ(read.size(), length);

        CurrencyMap copy = read;
        EXPECT_EQ(copy, read);
        CurrencyMap moved = std::move(copy);
        EXPECT_EQ(moved, read);
        CurrencyMap assigned;
        // The target holds an entry beforehand, so the comparison after the assignment fails if
        // old content survives.
        assigned.Set(IAPType::bundles, 1);
        assigned = moved;
        EXPECT_EQ(assigned, read);
        // Changing this map must leave the one assigned from it alone; the loop below still
        // expects the original entries there.
        moved.Add(IAPType::bundles, 3);
        EXPECT_NE(moved, read);

        std::size_t i = 0;
        for (const auto& [type, value] : assigned) {
            // Iteration follows the order of the list that was read, not the order of the enum
            // values.
            EXPECT_EQ(EnumName(type), types[i]);
            EXPECT_EQ(std::get<std::int32_t>(value), static_cast<int>(10 * i) - 7);
            ++i;
        }
    }
}

TEST_F(WalletRecordsTest, WalletAnswerReadsBalancesAndDifferences) {
    auto wallet = JsonRecord::Parse<CurrenciesData>(kWallet);
    EXPECT_EQ(wallet->coins, 46142);
    EXPECT_EQ(wallet->fifty_fifties, 12);
    EXPECT_EQ(wallet->time_extensions, 9);
    EXPECT_EQ(wallet->league_points, 1020);
    EXPECT_TRUE(wallet->ad_free);
    ASSERT_TRUE(wallet->currencyDiff);
    // Three entries, because the coins difference of 0 is kept and not dropped.
    ASSERT_EQ(wallet->currencyDiff->size(), 3u);
    EXPECT_EQ(wallet->currencyDiff->Amount(IAPType::coins), 0);
    EXPECT_EQ(wallet->currencyDiff->Amount(IAPType::fifty_fifties), 8);
    const auto* characters = wallet->currencyDiff->Find(IAPType::characters);
    ASSERT_NE(characters, nullptr);
    // The characters entry holds a list of shop records where the currencies hold an integer, so
    // callers have to pick the alternative by type.
    const auto& offers = std::get<std::vector<std::shared_ptr<CharacterShopData>>>(*characters);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0]->slug, "girl-scientist");
    EXPECT_EQ(offers[0]->price_coins, 500);
}

TEST_F(WalletRecordsTest, MissingScalarsReadAsZeroNotAsBefore) {
    CurrenciesData wallet;
    wallet.league_points = 300;
    wallet.ad_free = true;
    // The text omits league_points and ad_free, and reading into the existing wallet resets them
    // to 0 and false. A user record read this way keeps its omitted members, so the two must not
    // be treated alike.
    JsonRecord::PopulateFromText(R"({"coins": 10, "fifty_fifties": 1, "time_extensions": 2})",
                                 wallet);
    EXPECT_EQ(wallet.league_points, 0);
    EXPECT_FALSE(wallet.ad_free);
    EXPECT_EQ(wallet.coins, 10);
}

TEST_F(WalletRecordsTest, DifferenceListsReadByTheirReaders) {
    struct Case {
        const char* name;
        const char* diff;
        bool readable;
        std::size_t entries;
    };
    // An unreadable entry spoils the whole list: the repeated coins are neither summed to 15 nor
    // cut to the first 10, and no map results. An empty list, or an entry with no value, still
    // gives a map with no entries.
    const Case cases[] = {
        {"empty list holds no entries", "[]", true, 0},
        {"entry without a value adds nothing", R"([{"type": "coins"}])", true, 0},
        {"type by number", R"([{"type": 3, "amount": 5}])", true, 1},
        {"negative amount", R"([{"type": "league_points", "amount": -500}])", true, 1},
        {"repeated type", R"([{"type": "coins", "amount": 10}, {"type": "coins", "amount": 5}])",
         false, 0},
        {"not a list", R"({"coins": 1})", false, 0},
        {"unknown type", R"([{"type": "gems", "amount": 1}])", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each case, so messages from an earlier case do not add to the count.
        testsupport::LogRecorder log;
        auto wallet = JsonRecord::Parse<CurrenciesData>(std::string(R"({"diff": )") + c.diff + "}");
        EXPECT_EQ(log.Count("Member: <diff>"), c.readable ? 0 : 1);
        // The parse still returns a wallet after a bad list; only this member stays empty.
        EXPECT_EQ(wallet->currencyDiff.has_value(), c.readable);
        if (wallet->currencyDiff) {
            EXPECT_EQ(wallet->currencyDiff->size(), c.entries);
        }
    }
}

TEST_F(WalletRecordsTest, TournamentPrizesReadSplitOrTogether) {
    auto split = JsonRecord::Parse<TournamentLeaderboardPage>(
        R"({"player_expected_prize": [{"coins": 100}, {"league_points": 20}]})");
    auto together = JsonRecord::Parse<TournamentLeaderboardPage>(
        R"({"player_expected_prize": [{"coins": 100, "league_points": 20}]})");
    ASSERT_TRUE(split->player_expected_prize);
    // One object per currency or one object with both gives equal maps.
    EXPECT_EQ(split->player_expected_prize, together->player_expected_prize);
    EXPECT_EQ(std::get<Json>(*split->player_expected_prize->Find(IAPType::coins)), Json(100));

    auto none = JsonRecord::Parse<TournamentLeaderboardPage>(R"({"player_expected_prize": []})");
    // An empty prize list leaves the member unset, while an empty "diff" list gives an empty map.
    EXPECT_FALSE(none->player_expected_prize);

    testsupport::LogRecorder log;
    // Currency names match by exact case, so "Coins" is refused with one message, and the rank
    // that follows is still read.
    auto wrongCase = JsonRecord::Parse<TournamentLeaderboardPage>(
        R"({"player_expected_prize": [{"Coins": 100}], "player_rank": 4})");
    EXPECT_EQ(log.Count("Member: <player_expected_prize>"), 1);
    EXPECT_EQ(wrongCase->player_rank, 4);
}

TEST_F(WalletRecordsTest, SubstractAndToString) {
    CurrenciesData a;
    a.coins = 10;
    a.fifty_fifties = 3;
    CurrenciesData b;
    b.coins = 4;
    b.league_points = 5;
    // Subtracts b from a for each currency: coins 10 - 4 = 6, fifty_fifties 3 - 0 = 3,
    // time_extensions 0 - 0 = 0, league_points 0 - 5 = -5. Zero and negative results stay in the
    // map.
    CurrencyMap difference = a.Substract(b);
    std::vector<IAPType> order;
    for (const auto& [type, value] : difference)
        order.push_back(type);
    // The order is fixed and matters, since ToString lists the differences in the same sequence.
    EXPECT_EQ(order, (std::vector<IAPType>{IAPType::coins, IAPType::fifty_fifties,
                                           IAPType::time_extensions, IAPType::league_points}));
    EXPECT_EQ(difference.Amount(IAPType::coins), 6);
    EXPECT_EQ(difference.Amount(IAPType::league_points), -5);
    EXPECT_EQ(a.Substract(a).Amount(IAPType::coins), 0);

    a.currencyDiff = difference;
    EXPECT_EQ(a.ToString(),
              "coins: 10, fifty_fifties: 3, time_extensions: 0, league_points: 0, ad_free: False, "
              "\nCurrency difference: \ncoins : 6\nfifty_fifties : 3\ntime_extensions : 0"
              "\nleague_points : -5");
}

TEST_F(WalletRecordsTest, AddCurrenciesCreditsTheWalletAndNotesTheDifference) {
    UserFullData player;
    auto wallet = JsonRecord::Parse<CurrenciesData>(kWallet);
    // The player shares this wallet object, so the credit below is visible through the local
    // pointer.
    player.set_Currencies(wallet);
    int updates = 0;
    player.OnCurrenciesUpdate += [&updates](std::shared_ptr<CurrenciesData>) { ++updates; };

    // The third argument is the coins: 46142 + 50 = 46192.
    player.AddCurrencies(0, 0, 50, 0);
    EXPECT_EQ(wallet->coins, 46192);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(wallet->currencyDiff->Amount(IAPType::coins), 50);
    // The list from the server said 8 here. Each call replaces the four currency amounts, zeros
    // included, and does not add to them.
    EXPECT_EQ(wallet->currencyDiff->Amount(IAPType::fifty_fifties), 0);
    EXPECT_EQ(wallet->currencyDiff->Amount(IAPType::time_extensions), 0);
    EXPECT_EQ(wallet->currencyDiff->Amount(IAPType::league_points), 0);
    EXPECT_TRUE(wallet->currencyDiff->Contains(IAPType::characters)) << "other entries stay";
}

TEST_F(WalletRecordsTest, AddCurrenciesWithoutAWalletIsLoggedAndIgnored) {
    testsupport::LogRecorder log;
    UserFullData player;
    int updates = 0;
    player.OnCurrenciesUpdate += [&updates](std::shared_ptr<CurrenciesData>) { ++updates; };
    // With no wallet to credit, the call makes none and raises no event; a single warning is the
    // only trace.
    player.AddCurrencies(1, 1, 1, 1);
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(player.Currencies());
    EXPECT_EQ(log.CountOfType(engine::LogType::Warning), 1);
}

TEST_F(WalletRecordsTest, AddScoreMakesTheRecordThenCounts) {
    UserFullData player;
    int updates = 0;
    player.OnScoreUpdate += [&updates](std::shared_ptr<ScoreData>) { ++updates; };
    player.AddScore(1, 0, 0);
    // One update comes from creating the missing score record and a second from counting the game.
    EXPECT_EQ(updates, 2);
    // The single 1 passed as first argument raises both wins and games_finished.
    EXPECT_EQ(player.Score()->games_finished, 1);
    EXPECT_EQ(player.Score()->wins, 1);
}

TEST_F(WalletRecordsTest, CatalogueFilesSixTaggedGroups) {
    auto shop = JsonRecord::Parse<FullShopData>(R"({
        "combos": {"iaps": [{"id": "i1", "product_id": "combo_1", "coins": 100,
                             "characters": [{"slug": "ninja"}]}]},
        "fifty_fifties": {"coins": [{"id": "c1", "price": 40, "fifty_fifties": 3}]},
        "time_extensions": {}, "coins": {}, "ad_removal": {}, "store_front": {}})");
    EXPECT_EQ(shop->Collection.size(), 6u);
    // The key and the Group tag can differ: combos are filed under their own type but tagged as
    // coins.
    EXPECT_EQ(shop->Collection.at(IAPType::combos)->Group, IAPType::coins);
    // The map shares the store_front object and does not copy it; its key is bundles.
    EXPECT_EQ(shop->Collection.at(IAPType::bundles), shop->store_front);
    EXPECT_EQ(shop->Collection.at(IAPType::bundles)->Group, IAPType::bundles);
    EXPECT_EQ(shop->combos->iaps[0]->characters[0]->slug, "ninja");
    EXPECT_EQ(shop->fifty_fifties->coins[0]->price, 40);

    testsupport::LogRecorder log;
    auto partial = JsonRecord::Parse<FullShopData>(R"({"coins": {}})");
    EXPECT_EQ(partial->Collection.size(), 1u);
    // One of six groups is present, so one is filed and the other 6 - 1 = 5 each log a warning.
    EXPECT_EQ(log.CountOfType(engine::LogType::Warning), 5);
}

}  // namespace
