/*
 * Checks how CountriesManager loads its list, takes the active country from the signed-in player's
 * record and finds flag sprites, and then checks the generated flag sheet by itself. The fixture's
 * tests begin with a scripted sign-in, because the list stays empty until the first one. They read
 * the outcome from the manager's static accessors, from the codes its change event announced and
 * from the requests that reached the test server. The flag sheet tests need no player: they build
 * an atlas from a list of codes and compare names, rectangles and pixels.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AccountScreensScene.h"
#include "FlagAtlas.h"
#include "accounts/AccountsFixture.h"
#include "accounts/CountriesManager.h"
#include "data/CountryData.h"
#include "data/UserData.h"
#include "data/UserFullData.h"

namespace {

// The account manager's world with the country manager on the managers'
// object, set up from the app's own country file and generated flags.
class CountriesTest : public AccountsFixture {
protected:
    // The base set-up comes first, since the country manager goes on the game object of its
    // `manager`. The listener is in place before a test signs in, so the change caused by the
    // first sign-in is recorded too.
    void SetUp() override {
        AccountsFixture::SetUp();
        countries = manager->gameObject()->AddComponent<CountriesManager>();
        SetUpCountries(countries, CLIENT_ASSETS_DIR);
        // A null country is stored as "(none)", so clearing the choice leaves an entry that can be
        // compared like a code.
        CountriesManager::OnCountryChange += [this](CountriesManager::CountryPtr country) {
            changes.push_back(country ? country->Code : "(none)");
        };
    }

    // countryMember is pasted in as raw JSON. It has to be empty or a whole member with its
    // trailing comma, such as "country": "DE", because the email member follows directly and the
    // body would not parse without that comma.
    std::string PlayerFrom(const std::string& id, const std::string& countryMember) {
        return R"({"user": {"id": ")" + id + R"(", "name": "Ann", "username": "ann", )" +
               countryMember + R"("email": "ann@mail.test", "user_type": "email"},
                "access_token": "acc", "refresh_token": "ref"})";
    }

    // Can be called again within a test: it waits for one attempt more than there were before, so
    // attempts.back() is the answer to this sign-in. A failed ASSERT here leaves just this helper,
    // and the calling test goes on.
    void SignInWith(const std::string& countryMember) {
        ScriptEmailLogin(200, PlayerFrom("me-1", countryMember));
        const std::size_t before = attempts.size();
        manager->LoginWithEmail("ann@mail.test", "s3cret-pw");
        ASSERT_TRUE(RunUntilAttempts(before + 1));
        ASSERT_EQ(attempts.back().response.Result, Internal::Completed);
    }

    // Compares codes exactly, case included, and gives null for a code that is not on the list or
    // while the list is empty.
    static CountriesManager::CountryPtr Find(const std::string& code) {
        for (const auto& country : CountriesManager::Countries())
            if (country->Code == code)
                return country;
        return nullptr;
    }

    // The colour of a flag's top-left pixel (sprite rectangles count y from the bottom).
    static engine::Color TopLeftOf(const toolkit::Sprite& flag) {
        const engine::Rect rect = flag.rect();
        // GetPixel counts rows from the top, so the tile's upper edge has to be turned round: in a
        // sheet 100 high, a rectangle at y 58 with height 21 starts at row 100 - 79 = 21.
        const int top = flag.texture()->height() - static_cast<int>(rect.y + rect.height);
        return flag.texture()->GetPixel(static_cast<int>(rect.x), top);
    }

    CountriesManager* countries = nullptr;
    // Codes in the order they were announced, so a test sees both how many changes there were and
    // their order.
    std::vector<std::string> changes;
};

TEST_F(CountriesTest, TheListLoadsAtTheFirstSignInWithIndexesAndUpperCaseCodes) {
    // SetUp has already handed over the country file, yet nothing is loaded until a player signs
    // in.
    EXPECT_FALSE(CountriesManager::CountriesLoaded());
    EXPECT_TRUE(CountriesManager::Countries().empty());
    SignInWith(R"("country": "DE", )");
    const auto& list = CountriesManager::Countries();
    // A lower bound leaves room for the file to change a little. It is an ASSERT because the loop
    // below would pass without checking anything if the list were empty.
    ASSERT_GT(list.size(), 200u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Index must equal the position in the list, because the country screen's rows are looked
        // up by it.
        EXPECT_EQ(list[i]->Index, static_cast<int>(i));
        EXPECT_EQ(list[i]->Code.size(), 2u) << list[i]->Name;
    }
    ASSERT_NE(CountriesManager::ActiveCountryData(), nullptr);
    EXPECT_EQ(CountriesManager::ActiveCountryData()->Name, "Germany");
    EXPECT_TRUE(CountriesManager::ActiveCountryData()->IsSelected);
    EXPECT_EQ(changes, std::vector<std::string>{"DE"});
    // A country that came with the record is not sent back to the server; compare the next test,
    // where the manager fills in a missing one.
    EXPECT_TRUE(server.RequestsTo("PATCH", "/users/me-1").empty());
}

TEST_F(CountriesTest, APlayerWithoutACountryGetsUsOnTheRecordAndTheServer) {
    SignInWith("");
    ASSERT_NE(CountriesManager::ActiveCountryData(), nullptr);
    EXPECT_EQ(CountriesManager::ActiveCountryData()->Code, "US");
    EXPECT_EQ(UserManager::PlayerData()->user->country, "US");
    // The request may go out after the sign-in attempt has been reported, so it is waited for
    // before its body is read.
    ASSERT_TRUE(
        world.RunUntil([&] { return !server.RequestsTo("PATCH", "/users/me-1").empty(); }, 5));
    EXPECT_EQ(server.RequestsTo("PATCH", "/users/me-1")[0].body, "{\n  \"country\": \"US\"\n}");
}

TEST_F(CountriesTest, ALowerCaseOrUnknownRecordCountryLeavesNoActiveCountry) {
    // "de" fails although "DE" is on the list, since the lookup respects case. Neither code falls
    // back to US, which is reserved for a record with no country at all.
    for (const std::string code : {"de", "XX"}) {
        SignInWith(R"("country": ")" + code + R"(", )");
        EXPECT_EQ(CountriesManager::ActiveCountryData(), nullptr) << code;
        EXPECT_TRUE(log.Contains("Couldn't find country by user country code: <" + code + ">"))
            << code;
        // Ends this round's session so that the second code is read from a new sign-in.
        UserManager::ClientLogout(false);
    }
}

TEST_F(CountriesTest, ASecondSignInReusesTheListAndASignOutKeepsTheActiveCountry) {
    SignInWith(R"("country": "FR", )");
    // Holding the entry itself lets the test see later that this same object lost its mark.
    const CountriesManager::CountryPtr france = CountriesManager::ActiveCountryData();
    // Entries are compared by address because a list read again would have equal names and codes
    // and could not be told apart by content.
    const CountryData* first = CountriesManager::Countries().front().get();
    UserManager::ClientLogout(false);
    EXPECT_EQ(CountriesManager::ActiveCountryData(), france);

    SignInWith(R"("country": "IT", )");
    EXPECT_EQ(CountriesManager::Countries().front().get(), first);
    EXPECT_FALSE(france->IsSelected);
    EXPECT_TRUE(CountriesManager::ActiveCountryData()->IsSelected);
    // The sign-out between the two sign-ins announced nothing, or a third entry would stand here.
    EXPECT_EQ(changes, (std::vector<std::string>{"FR", "IT"}));
}

TEST_F(CountriesTest, SettingTheActiveCountryAgainChangesNothing) {
    SignInWith(R"("country": "FR", )");
    // The country is active already, so its mark stays and no second change is announced.
    CountriesManager::SetCountry(Find("FR"));
    EXPECT_TRUE(Find("FR")->IsSelected);
    EXPECT_EQ(changes.size(), 1u);
    // Null is a valid argument: it takes the mark off the active country and is announced as a
    // change.
    CountriesManager::SetCountry(nullptr);
    EXPECT_FALSE(Find("FR")->IsSelected);
    EXPECT_EQ(changes, (std::vector<std::string>{"FR", "(none)"}));
}

TEST_F(CountriesTest, EveryCountryHasAFlagUnderItsLowerCaseCodeAndTheActiveOneUnderItsOwn) {
    SignInWith(R"("country": "JP", )");
    for (const auto& country : CountriesManager::Countries()) {
        const toolkit::SpritePtr flag = countries->GetSprite(*country);
        ASSERT_NE(flag, nullptr) << country->Code;
        EXPECT_EQ(flag->size(), (engine::Vector2{30, 21}));
    }
    const toolkit::SpritePtr active = countries->GetSelectedCountrySprite();
    ASSERT_NE(active, nullptr);
    const toolkit::SpritePtr japan = countries->GetSprite(*Find("JP"));
    // The tile is identified by its sheet and its position there, which holds even if the two
    // calls return different sprite objects.
    EXPECT_EQ(active->texture(), japan->texture());
    EXPECT_EQ(active->rect().x, japan->rect().x);
    EXPECT_EQ(active->rect().y, japan->rect().y);
    // Tiles are painted, and two countries' tiles differ.
    EXPECT_NE(TopLeftOf(*japan), TopLeftOf(*countries->GetSprite(*Find("DE"))));
    // Full alpha tells a painted tile from the clear part of the sheet.
    EXPECT_EQ(TopLeftOf(*japan).a, 1.0f);
}

TEST_F(CountriesTest, ABrokenCountryFileIsReportedAndLeavesAnEmptyList) {
    // The text breaks off inside its first object, so it cannot be parsed. It must be swapped in
    // before the sign-in, which is when the list is read.
    countries->_countriesJsonAsset = "[{\"alpha2\": \"DE\", ";
    // SignInWith still asserts a completed attempt, so an unreadable country list must not make
    // the sign-in itself fail.
    SignInWith(R"("country": "DE", )");
    EXPECT_TRUE(CountriesManager::Countries().empty());
    EXPECT_EQ(CountriesManager::ActiveCountryData(), nullptr);
    EXPECT_TRUE(log.Contains("Country list could not be read"));
}

TEST(FlagAtlasTest, CodesInAnyCaseAreNamedLowerAndUpper) {
    // Three entries give two codes, as the one without "alpha2" is skipped, and each code gets two
    // names. The names come sorted by character value, which puts the capitals first: GB, NL, gb,
    // nl.
    const auto atlas = BuildFlagAtlas(CountryCodesOf(R"([{"alpha2": "gb", "Name": "UK"},
        {"Name": "no code"}, {"alpha2": "NL", "Name": "Netherlands"}])"));
    EXPECT_EQ(atlas->names(), (std::vector<std::string>{"GB", "NL", "gb", "nl"}));
    // Both names of a code show the one tile of the one sheet.
    const toolkit::SpritePtr lower = atlas->GetSprite("nl");
    const toolkit::SpritePtr upper = atlas->GetSprite("NL");
    ASSERT_TRUE(lower && upper);
    EXPECT_EQ(lower->texture(), upper->texture());
    EXPECT_EQ(lower->rect().x, upper->rect().x);
    EXPECT_EQ(lower->texture(), atlas->GetSprite("gb")->texture());
    EXPECT_EQ(lower->texture()->name(), "Flags");
}

// Every flag of the app's country list shows three stripes of one height,
// each plainly unlike the stripe beside it.
TEST(FlagAtlasTest, EveryFlagShowsThreeEvenStripesUnlikeTheirNeighbours) {
    std::ifstream file(std::string(CLIENT_ASSETS_DIR) + "/data/countries.json");
    // The extra parentheses round the first argument are needed: without them the line would
    // declare a function instead of reading the file.
    const std::string countries((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::vector<std::string> codes = CountryCodesOf(countries);
    // Guards the loop below, which would pass with nothing checked if the file had not been found.
    ASSERT_GT(codes.size(), 100u);
    const auto atlas = BuildFlagAtlas(codes);
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        const toolkit::SpritePtr flag = atlas->GetSprite(code);
        ASSERT_TRUE(flag && flag->texture());
        const engine::Rect rect = flag->rect();
        const int left = static_cast<int>(rect.x);
        const int top = flag->texture()->height() - static_cast<int>(rect.y + rect.height);
        const int height = static_cast<int>(rect.height);
        ASSERT_EQ(height % 3, 0);
        // With a flag 21 high a stripe is 7 rows: rows 0 to 6, 7 to 13 and 14 to 20.
        const int stripe = height / 3;
        engine::Color colours[3];
        for (int band = 0; band < 3; ++band) {
            // The colour is sampled at the left edge of the stripe's first row and compared with
            // the right edge of each of its rows, so a stripe of the wrong height or one that
            // stops short is noticed.
            colours[band] = flag->texture()->GetPixel(left, top + band * stripe);
            for (int y = band * stripe; y < (band + 1) * stripe; ++y)
                ASSERT_EQ(flag->texture()->GetPixel(left + static_cast<int>(rect.width) - 1, top + y),
                          colours[band])
                    << "row " << y;
        }
        for (int band = 1; band < 3; ++band) {
            const engine::Color& a = colours[band - 1];
            const engine::Color& b = colours[band];
            // Adds up the differences in red, green and blue, so the result lies between 0 and 3
            // for channels from 0 to 1. Red beside white gives 0 + 1 + 1 = 2 and passes; two greys
            // that differ by 0.1 give 0.3 and fail.
            const float apart = std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
            EXPECT_GT(apart, 0.5f) << "stripes " << band - 1 << " and " << band;
        }
    }
}

// The sheet takes memory only while a flag is shown; painted again, it holds
// the same pixels.
TEST(FlagAtlasTest, TheSheetIsPaintedWhileAFlagIsShownAndAlwaysAlike) {
    const auto atlas = BuildFlagAtlas(CountryCodesOf(R"([{"alpha2": "gb"}, {"alpha2": "nl"}])"));
    toolkit::SpritePtr flag = atlas->GetSprite("nl");
    ASSERT_TRUE(flag && flag->texture());
    // A weak pointer, because a shared one held by the test would itself keep the sheet alive and
    // make the expiry check below fail.
    const std::weak_ptr<engine::Texture> sheet = flag->texture();
    const int width = flag->texture()->width();
    const int height = flag->texture()->height();
    // The bytes are copied now, since the sheet is gone once the flag is released. A pixel takes
    // four bytes.
    const std::vector<std::uint8_t> pixels(flag->texture()->data(),
                                           flag->texture()->data() + width * height * 4);
    // Two painted tiles, the rest of the sheet clear.
    std::size_t painted = 0;
    // Alpha is the fourth byte of a pixel, so the walk starts at 3 and moves on by 4.
    for (std::size_t alpha = 3; alpha < pixels.size(); alpha += 4)
        painted += pixels[alpha] == 255 ? 1 : 0;
    EXPECT_EQ(painted, 2u * 30u * 21u);
    flag.reset();
    // The flag was the last owner; the atlas must not hold on to the sheet itself.
    EXPECT_TRUE(sheet.expired());
    // Asks for the other code on purpose: one flag brings back the whole sheet, not just its own
    // tile.
    const toolkit::SpritePtr again = atlas->GetSprite("GB");
    ASSERT_TRUE(again && again->texture());
    ASSERT_EQ(again->texture()->width(), width);
    ASSERT_EQ(again->texture()->height(), height);
    // This form of std::equal reads as many bytes from the new sheet as the old copy has, which is
    // why width and height are asserted first.
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), again->texture()->data()));
}

}  // namespace
