/*
 * Drives the country screen by taps, from the marked row of the active country to closing,
 * confirming and a refused change. Two states have to be kept apart throughout: the marked
 * country, which follows taps, and the active country, which changes after the server has accepted
 * it. The fixture signs in a player from Germany and opens the screen, so a test starts with "DE"
 * both marked and active and with an empty record of changes. Results are read from the visible
 * rows, CountriesManager, the recorded changes and the PATCH requests. The last test sets up a
 * single row item without any screen.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AccountScreensScene.h"
#include "accounts/AccountScreensFixture.h"
#include "accounts/CountriesManager.h"
#include "accounts/CountriesScrollAdapter.h"
#include "accounts/CountryScreen.h"
#include "accounts/CountryUIItem.h"
#include "accounts/LoginScreen.h"
#include "core/AppManager.h"
#include "data/CountryData.h"
#include "engine/World.h"
#include "support/UiTap.h"
#include "toolkit/Image.h"
#include "toolkit/Text.h"
#include "toolkit/UIPopup.h"
#include "ui/ProgressUIManager.h"

namespace {

// A signed-in player from Germany with the country screen open.
class CountryScreenTest : public AccountScreensFixture {
protected:
    // The country manager and the stored preferences come before BuildScreens, so the app's start
    // already finds them. The screen is opened last, when the player and the country list are
    // there to fill its rows.
    void SetUp() override {
        AccountScreensFixture::SetUp();
        countries = manager->gameObject()->AddComponent<CountriesManager>();
        SetUpCountries(countries, CLIENT_ASSETS_DIR);
        preferences().SetInt(AppManager::FIRST_START_KEY, 1);
        preferences().SetInt(TutorialScreen::AUTO_SKIP_KEY, 1);
        BuildScreens();
        // Signed out, the start ends on the sign-in choice; signing in only
        // then keeps the start's own screen changes out of the way.
        ASSERT_TRUE(RunUntilCurrent<LoginScreen>());
        screen = world.world().FindObjectOfType<CountryScreen>(true);
        ASSERT_NE(screen, nullptr);
        list = screen->_countriesScrollAdapter.get();
        CountriesManager::OnCountryChange += [this](CountriesManager::CountryPtr country) {
            changes.push_back(country ? country->Code : "(none)");
        };
        // The record names a country, so the manager has no default to store, and the PATCH
        // requests counted by the tests come from the screen alone.
        ScriptEmailLogin(200, R"({"user": {"id": "me-1", "name": "Ann", "username": "ann",
            "country": "DE"}, "access_token": "acc", "refresh_token": "ref"})");
        manager->LoginWithEmail("ann@mail.test", "pw");
        ASSERT_TRUE(RunUntilAttempts(1));
        // The sign-in's follow-up answers may move the screens: let them all in first.
        ASSERT_TRUE(world.RunUntilAnswered());
        // Drops the "DE" that the sign-in announced; from here on `changes` holds what the test
        // itself causes.
        changes.clear();
        GlobalUIManager::Instance()->TryShowObject<CountryScreen>(false);
        ASSERT_TRUE(RunUntilCurrent<CountryScreen>(3));
    }

    static CountriesManager::CountryPtr Find(const std::string& code) {
        for (const auto& country : CountriesManager::Countries())
            if (country->Code == code)
                return country;
        return nullptr;
    }
    // Gives null for a country scrolled out of view, as the list has row views for visible items.
    // The code must be on the country list, because the result of Find is used without a check.
    CountryUIItem* RowOf(const std::string& code) const {
        ItemViewHolder* row = list->GetItemViewsHolderIfVisible(Find(code)->Index);
        return row != nullptr ? row->item : nullptr;
    }
    // Works for rows in view and does not scroll. On opening, "DE" is the last visible row, and
    // "GE" is in view as well.
    void TapRow(const std::string& code) {
        CountryUIItem* row = RowOf(code);
        ASSERT_NE(row, nullptr) << code;
        ASSERT_TRUE(testsupport::TapObject(row->gameObject()));
        // Gives the tap two frames to take effect before the caller looks at the marks.
        world.RunFrames(2);
    }
    void TapButton(const char* name) {
        ASSERT_TRUE(testsupport::TapPath(std::string("UICanvas/Screens/CountryScreen/") + name));
    }

    CountriesManager* countries = nullptr;
    CountryScreen* screen = nullptr;
    CountriesScrollAdapter* list = nullptr;
    std::vector<std::string> changes;
};

TEST_F(CountryScreenTest, TheActiveCountryIsMarkedAndItsRowEndsAtTheBottomOfTheList) {
    CountryUIItem* germany = RowOf("DE");
    ASSERT_NE(germany, nullptr);
    // Places the active row by its index: nothing after it is visible when the screen opens.
    EXPECT_EQ(list->lastVisibleItemIndex(), Find("DE")->Index);
    EXPECT_EQ(germany->_countryLabel->text(), "Germany");
    EXPECT_EQ(germany->_selectedBg->color(), germany->_selectedColor);
    EXPECT_TRUE(germany->_iconImage->enabled());
    EXPECT_EQ(germany->_iconImage->sprite(), countries->GetSprite(*Find("DE")));
}

TEST_F(CountryScreenTest, ChoosingAnotherAndClosingLeavesTheActiveCountryMarked) {
    TapRow("GE");
    EXPECT_EQ(screen->selectedData(), Find("GE"));
    EXPECT_TRUE(Find("GE")->IsSelected);
    EXPECT_FALSE(Find("DE")->IsSelected);
    // The row is looked up again, and its colour shows that the visible view was refreshed, not
    // just the IsSelected flag of the data.
    EXPECT_EQ(RowOf("DE")->_selectedBg->color(), RowOf("DE")->_normalColor);
    // A tap on the active country is ignored even while another is marked.
    TapRow("DE");
    EXPECT_EQ(screen->selectedData(), Find("GE"));

    TapButton("CloseButton");
    ASSERT_TRUE(world.RunUntilPatiently([&] { return !screen->IsVisible(); }, 3));
    // Leaves time for a late request or change to turn up, so that the checks for their absence
    // below mean something.
    world.Settle(1.0);
    EXPECT_EQ(CountriesManager::ActiveCountryData(), Find("DE"));
    // Closing without confirming puts the mark back where the active country is, and does so
    // without announcing a change.
    EXPECT_TRUE(Find("DE")->IsSelected);
    EXPECT_FALSE(Find("GE")->IsSelected);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(server.RequestsTo("PATCH", "/users/me-1").empty());
    // Hidden, the list holds no rows.
    EXPECT_EQ(list->itemsCount(), 0);
}

TEST_F(CountryScreenTest, ConfirmingStoresTheChoiceOnTheServerThenMakesItActive) {
    TapRow("GE");
    TapButton("ConfirmButton");
    ASSERT_TRUE(world.RunUntilPatiently([&] { return !screen->IsVisible(); }, 10));
    ASSERT_TRUE(world.RunUntilAnswered());  // the choice is active once the server has it
    ASSERT_EQ(server.RequestsTo("PATCH", "/users/me-1").size(), 1u);
    EXPECT_EQ(server.RequestsTo("PATCH", "/users/me-1")[0].body, "{\n  \"country\": \"GE\"\n}");
    EXPECT_EQ(CountriesManager::ActiveCountryData(), Find("GE"));
    // One entry: the tap on the row announced nothing, and the change came with the confirmed
    // choice.
    EXPECT_EQ(changes, std::vector<std::string>{"GE"});
    world.Settle(1.0);
    // The progress display must be gone again, not left over the screens after the answer.
    EXPECT_FALSE(ProgressUIManager::Instance()->IsActive());
}

TEST_F(CountryScreenTest, ConfirmingWithoutAChoiceSendsTheActiveCodeAndChangesNothing) {
    TapButton("ConfirmButton");
    ASSERT_TRUE(world.RunUntilPatiently([&] { return !screen->IsVisible(); }, 10));
    ASSERT_TRUE(world.RunUntilAnswered());  // nothing changes, even with the answer in
    ASSERT_EQ(server.RequestsTo("PATCH", "/users/me-1").size(), 1u);
    // With nothing chosen, the code of the active country is sent. Making it active again is no
    // change, so `changes` stays empty even after the server has agreed.
    EXPECT_EQ(server.RequestsTo("PATCH", "/users/me-1")[0].body, "{\n  \"country\": \"DE\"\n}");
    EXPECT_TRUE(Find("DE")->IsSelected);
    EXPECT_TRUE(changes.empty());
}

TEST_F(CountryScreenTest, ARefusedChangeShowsTheServerErrorAndKeepsTheScreenWithItsMark) {
    // Scripted before the tap on confirm, so the request that follows meets the refusal.
    server.Script("PATCH", "/users/me-1", ServerAnswer::Json(400, R"({"error": "bad_country"})"));
    TapRow("GE");
    TapButton("ConfirmButton");
    ASSERT_TRUE(world.RunUntilPatiently([] { return !toolkit::UIPopup::VisiblePopups().empty(); }, 10));
    EXPECT_EQ(toolkit::UIPopup::VisiblePopups().back()->analyticsName(), "api_error_popup");
    EXPECT_TRUE(screen->IsVisible());
    // Marked and active differ at this point: "GE" keeps the mark on the open screen while "DE"
    // remains the active country.
    EXPECT_EQ(CountriesManager::ActiveCountryData(), Find("DE"));
    EXPECT_TRUE(Find("GE")->IsSelected);
    EXPECT_TRUE(changes.empty());
}

// No scene fills in the item's parts here, so the label, flag and background are created and
// assigned by hand before SetData writes to them.
TEST(CountryUIItemTest, WithoutDataTheItemReadsUnknownWithoutAFlag) {
    testsupport::TestWorld world;
    auto* item = engine::GameObject::Create("Item")->AddComponent<CountryUIItem>();
    item->_countryLabel = engine::GameObject::Create("Label")->AddComponent<toolkit::Text>();
    item->_iconImage = engine::GameObject::Create("Flag")->AddComponent<toolkit::Image>();
    item->_selectedBg = engine::GameObject::Create("Bg")->AddComponent<toolkit::Image>();
    item->SetData(nullptr);
    EXPECT_EQ(item->_countryLabel->text(), "Unknown");
    EXPECT_FALSE(item->_iconImage->enabled());
    EXPECT_EQ(item->_selectedBg->color(), item->_normalColor);
}

}  // namespace
