/*
 * Runs the settings and help screens in their scene layout and checks what each control does to
 * the local settings, the player record, the server and the screen shown. The fixture installs a
 * recording URL opener and simulated native dialogs, builds the UI root and then looks up the
 * settings screen. Every test but the first opens that screen through ShowSettings, which signs in
 * "me-1". Server answers have to be scripted before the tap that sends the request. Much of the
 * work ends some frames after the tap, so tests wait for a record, request or popup before they
 * check the rest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "SettingsScreensScene.h"
#include "SignInScreensScene.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "accounts/AccountsFixture.h"
#include "accounts/HelpScreen.h"
#include "accounts/LoginScreen.h"
#include "accounts/NotificationManager.h"
#include "accounts/ProfileScreen.h"
#include "accounts/SettingsScreen.h"
#include "core/AppManager.h"
#include "core/Constants.h"
#include "core/SettingsManager.h"
#include "data/CurrenciesData.h"
#include "data/UserData.h"
#include "data/UserFullData.h"
#include "device/RecordingUrlOpener.h"
#include "device/ScriptedAdMediation.h"
#include "device/Services.h"
#include "device/SimulatedNativeDialogs.h"
#include "economy/EconomyScreens.h"
#include "economy/VirtualGoodsManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "support/UiTap.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/GlobalUIManager.h"
#include "ui/SlidingSwitch.h"
#include "ui/UserUIItem.h"

namespace {

// The settings and help screens as the scene lays them out, under the app's
// UI root, for a player signed in by e-mail against a loopback HTTPS server.
class SettingsScreenTest : public AccountsFixture {
protected:
    void SetUp() override {
        AccountsFixture::SetUp();
        // A fatal failure here keeps the test body from running, so no test works on a UI built
        // without its scene data.
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
        // Both services are swapped in before the UI is built and before anything is tapped, so
        // every link and alert of a test lands in them. The fixture keeps plain pointers and does
        // not own them.
        urls = &device::Services::Use<device::UrlOpener, device::RecordingUrlOpener>();
        dialogs = &device::Services::Use<device::NativeDialogs, device::SimulatedNativeDialogs>();
        BuildUiRoot(world.world(), [](engine::GameObject* screens) {
            BuildSettingsScreens(screens);
            BuildSignInScreens(screens);
        });
        settings = world.world().FindObjectOfType<SettingsScreen>();
        world.RunFrames(2);
    }

    // An ASSERT in a helper leaves the helper, not the test. Callers wrap this in
    // ASSERT_NO_FATAL_FAILURE so that they stop too instead of tapping a screen that never came
    // up. The sign-in goes first because the screen shows the signed-in player's record.
    void ShowSettings() {
        ASSERT_NO_FATAL_FAILURE(SignInByEmail("me-1"));
        GlobalUIManager::Instance()->TryShowObject<SettingsScreen>(true);
        ASSERT_TRUE(RunUntilCurrent<SettingsScreen>());
        Settle(0.5);
    }

    // Taps the switch's object as a player would instead of setting its value, so the screen's own
    // handler decides whether the switch moves. The result tells whether the tap worked.
    static bool TapSwitch(SlidingSwitch* sliding) {
        return testsupport::TapObject(sliding->gameObject());
    }
    // Looks at all visible popups, not at one by name, so an unexpected popup fails the check as
    // well.
    static bool AnyPopupShown() { return !toolkit::UIPopup::VisiblePopups().empty(); }
    // The live record, fetched anew on each call: tests write to it to set up a state and read it
    // to see a change. It needs a signed-in player, since PlayerData() is null after a sign-out.
    static std::shared_ptr<UserData> Record() { return UserManager::PlayerData()->user; }
    // The size of the result is also the number of updates sent for this player; an empty list
    // means the server was not asked.
    std::vector<std::string> PatchBodies() const {
        std::vector<std::string> bodies;
        for (const auto& request : server.RequestsTo("PATCH", "/users/me-1"))
            bodies.push_back(request.body);
        return bodies;
    }
    // Counts whole-string matches, so an event with a longer or shorter name does not count.
    int Count(const std::string& event) const {
        const auto events = DesignEvents();
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    SettingsScreen* settings = nullptr;
    device::RecordingUrlOpener* urls = nullptr;
    device::SimulatedNativeDialogs* dialogs = nullptr;
};

TEST_F(SettingsScreenTest, ShowingReadsEverySwitchFromItsSource) {
    // ShowSettings is not used here: the sources must differ from one another before the screen is
    // shown, and the player's record exists only after the sign-in. Music is off while sound is
    // on, and e-mail consent is on while personalised ads are off, so a switch wired to its
    // neighbour's source would be noticed.
    SettingsManager::SetMusicState(false);
    ASSERT_NO_FATAL_FAILURE(SignInByEmail("me-1"));
    Record()->email_consent = true;
    Record()->personalized_ads = false;
    GlobalUIManager::Instance()->TryShowObject<SettingsScreen>(true);
    ASSERT_TRUE(RunUntilCurrent<SettingsScreen>());
    EXPECT_TRUE(settings->_sfxToggle->IsOn());
    EXPECT_FALSE(settings->_musicToggle->IsOn());
    EXPECT_TRUE(settings->_emailNotificationToggle->IsOn());
    EXPECT_FALSE(settings->_adsToggle->IsOn());
    // Compared with the manager's own answer, not with a fixed value, so the check holds whichever
    // way the device reports.
    EXPECT_EQ(settings->_pushNotificationToggle->IsOn(),
              NotificationManager::IsDevicePushEnabled());
    EXPECT_EQ(settings->_userUiItem->Data, Record());
    EXPECT_EQ(settings->_versionTMP->text(), "Zembrio-" + engine::Application::version());
    EXPECT_TRUE(settings->_facebookConnectButton->interactable());
    EXPECT_TRUE(settings->_facebookCoinsContainer->activeSelf());
    // The popup permission is checked half a second after the screen has become current, not at
    // once.
    Settle(0.5);
    EXPECT_TRUE(settings->CanShowGamePopups);
}

TEST_F(SettingsScreenTest, LocalSwitchesStoreTheirSettings) {
    ASSERT_NO_FATAL_FAILURE(ShowSettings());
    ASSERT_TRUE(TapSwitch(settings->_sfxToggle.get()));
    ASSERT_TRUE(TapSwitch(settings->_vibrationToggle.get()));
    EXPECT_FALSE(SettingsManager::IsSfxEnabled());
    EXPECT_FALSE(SettingsManager::IsVibrationEnabled());
    // Vibration is kept in two places, the stored setting and AppManager's flag, and one tap has
    // to change both. Music was not tapped and has to stay on.
    EXPECT_FALSE(AppManager::IsVibrationEnabled);
    EXPECT_TRUE(SettingsManager::IsMusicEnabled());
}

TEST_F(SettingsScreenTest, ThePushSwitchOnlyOffersTheRedirect) {
    ASSERT_NO_FATAL_FAILURE(ShowSettings());
    const bool before = settings->_pushNotificationToggle->IsOn();
    ASSERT_TRUE(TapSwitch(settings->_pushNotificationToggle.get()));
    toolkit::UIPopup* popup = WaitForPopup("TwoOptionsPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->labelsTexts(),
              (std::vector<std::string>{
                  "Push Notifications", "NOTICE",
                  "You can change push notification only from app settings.\nRedirect?"}));
    // Read while the popup is still open, so it shows that the tap alone does not move the switch,
    // before any answer is given.
    EXPECT_EQ(settings->_pushNotificationToggle->IsOn(), before);
    ASSERT_TRUE(testsupport::TapObject(popup->GetButton(0)->gameObject()));  // NO
    Settle(1);
    EXPECT_FALSE(AnyPopupShown());
    // Answering NO sends nothing to the server either.
    EXPECT_TRUE(PatchBodies().empty());
}

// The app settings, from their button or the redirect's YES, say plainly that
// this device has no such page.
TEST_F(SettingsScreenTest, AppSettingsTellThatThereIsNoPageToOpen) {
    ASSERT_NO_FATAL_FAILURE(ShowSettings());
    // Used for both ways to the notice. It closes the notice and checks that no popup is left, so
    // the second use cannot find the first one's notice. Its ASSERTs leave only the lambda, hence
    // the wrapping at the calls.
    auto expectNotice = [&] {
        toolkit::UIPopup* notice = WaitForPopup("OneOptionNoSubtitleShortPopup");
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->labelsTexts(),
                  (std::vector<std::string>{SettingsScreen::NO_APP_SETTINGS_TITLE,
                                            SettingsScreen::NO_APP_SETTINGS_TEXT}));
        ASSERT_TRUE(testsupport::TapObject(notice->GetButton(0)->gameObject()));
        Settle(1);
        EXPECT_FALSE(AnyPopupShown());
    };
    ASSERT_TRUE(testsupport::TapPath("UICanvas/Screens/SettingsScreen/AppSettings"));
    ASSERT_NO_FATAL_FAILURE(expectNotice());
    ASSERT_TRUE(TapSwitch(settings->_pushNotificationToggle.get()));
    toolkit::UIPopup* redirect = WaitForPopup("TwoOptionsPopup");
    ASSERT_NE(redirect, nullptr);
    ASSERT_TRUE(testsupport::TapObject(redirect->GetButton(1)->gameObject()));  // YES
    // Gives the redirect popup time to close before the notice is looked for and the popups are
    // counted.
    Settle(1);
    ASSERT_NO_FATAL_FAILURE(expectNotice());
}

TEST_F(SettingsScreenTest, AnAcceptedEmailChangeMovesTheSwitchAndARefusedOneLeavesIt) {
    ASSERT_NO_FATAL_FAILURE(ShowSettings());
    server.Script("PATCH", "/users/me-1", ServerAnswer::Json(200, "{}"));
    ASSERT_TRUE(TapSwitch(settings->_emailNotificationToggle.get()));
    // The record changes once the server has accepted, so it is the sign to wait for; the request
    // count and the switch are checked after it.
    ASSERT_TRUE(world.RunUntil([] { return Record()->email_consent; }, 10));
    ASSERT_EQ(PatchBodies().size(), 1u);
    // Compared as parsed JSON, so spacing does not matter, while any extra field in the update
    // would fail.
    EXPECT_EQ(nlohmann::json::parse(PatchBodies()[0]), nlohmann::json({{"email_consent", true}}));
    EXPECT_TRUE(settings->_emailNotificationToggle->IsOn());
    EXPECT_EQ(Count("settings_screen:email_notifications_on"), 1);

    // This tap asks for the opposite, from on to off. After the 500 the record must still say
    // true, as the first change left it.
    server.Script("PATCH", "/users/me-1", ServerAnswer::Json(500, R"({"error": "down"})"));
    ASSERT_TRUE(TapSwitch(settings->_emailNotificationToggle.get()));
    // A refusal changes neither the record nor the switch, so the alert is the only visible sign
    // that the answer has been handled.
    ASSERT_TRUE(world.RunUntil([&] { return !dialogs->alerts().empty(); }, 10));
    EXPECT_EQ(dialogs->alerts().back().title, "InternalError");
    EXPECT_TRUE(Record()->email_consent);
    EXPECT_TRUE(settings->_emailNotificationToggle->IsOn());
}

// Turning personalised ads off offers the ad removal unless ads are already removed.
struct AdsCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // Written into the player's `ad_free` before the tap.
    bool adsRemoved;
    // Whether the "AdsPopup" offer is expected once the change is accepted.
    bool offersRemoval;
};

class PersonalizedAdsTest : public SettingsScreenTest,
                            public testing::WithParamInterface<AdsCase> {};

TEST_P(PersonalizedAdsTest, TurningThemOff) {
    ASSERT_NO_FATAL_FAILURE(ShowSettings());
    UserManager::PlayerData()->Currencies()->ad_free = GetParam().adsRemoved;
    Record()->personalized_ads = true;
    // Installed before the tap, so that the consent the tap leads to is recorded here.
    auto& mediation = device::Services::Use<device::AdMediation, device::ScriptedAdMediation>();
    server.Script("PATCH", "/users/me-1", ServerAnswer::Json(200, "{}"));
    ASSERT_TRUE(TapSwitch(settings->_adsToggle.get()));
    ASSERT_TRUE(world.RunUntil([] { return !Record()->personalized_ads; }, 10));
    Settle(1);
    // An optional holding false, not an empty one: the ad mediation must have been told about the
    // refusal, and silence would fail.
    EXPECT_EQ(mediation.consent(), std::optional<bool>(false));
    EXPECT_FALSE(settings->_adsToggle->IsOn());
    EXPECT_EQ(Count("settings_screen:personalized_ads_off"), 1);
    // Checked from two sides: the screen's own pointer to the offer, and the popup actually on
    // display. When no offer is expected, WaitForPopup uses up its whole limit, so that is kept at
    // 1.
    EXPECT_EQ(settings->adRemovePopup() != nullptr, GetParam().offersRemoval);
    EXPECT_EQ(WaitForPopup("AdsPopup", 1) != nullptr, GetParam().offersRemoval);
    // Expected in both rows, whether or not the offer was opened.
    EXPECT_FALSE(settings->CanShowGamePopups);
}

// The last argument names each run after its row, for example
// "Wallets/PersonalizedAdsTest.TurningThemOff/AdsRemoved" for the player whose ads are already
// gone.
INSTANTIATE_TEST_SUITE_P(Wallets, PersonalizedAdsTest,
                         testing::Values(AdsCase{"AdsShown", false, true},
                                         AdsCase{"AdsRemoved", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsScreenTest, ARefusedAdsChangeShowsTheSwitchOff) {
    ASSERT_NO_FATAL_FAILURE(ShowSettings());
    Record()->personalized_ads = false;
    server.Script("PATCH", "/users/me-1", ServerAnswer::Json(400, R"({"error": "bad"})"));
    ASSERT_TRUE(TapSwitch(settings->_adsToggle.get()));
    // The record is false before and after, so it cannot show progress; the arrival of the request
    // can. The server sees the request before the app sees the 400, and the Settle that follows
    // leaves time for the answer to be handled.
    ASSERT_TRUE(world.RunUntil([&] { return PatchBodies().size() == 1; }, 10));
    Settle(1);
    EXPECT_FALSE(Record()->personalized_ads);
    EXPECT_FALSE(settings->_adsToggle->IsOn());
    EXPECT_FALSE(AnyPopupShown());
}

TEST_F(SettingsScreenTest, AdRemovalResultsCloseTheOfferAndOnlyASuccessHidesTheAdsSwitch) {
    ASSERT_NO_FATAL_FAILURE(ShowSettings());
    // Opens the offer and presses its purchase button, which starts a real purchase attempt. The
    // label ends after "for " with nothing behind it.
    auto buy = [&] {
        settings->ShowAdRemovePopup();
        toolkit::UIPopup* popup = WaitForPopup("AdsPopup");
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetButton(0)->labelText(), "Remove ads for ");
        ASSERT_TRUE(testsupport::TapObject(popup->GetButton(0)->gameObject()));
    };
    // Raises the purchase event by hand with a completed result, so the listeners run before it
    // returns. That is why the first checks after it need no frames in between. Only the product
    // id differs between its two uses.
    auto finish = [](const char* productId) {
        VirtualGoodsManager::PurchaseDataContainer purchase;
        purchase.product.definition.id = productId;
        InternalResponse response;
        response.Result = InternalResponse::InternalResult::Completed;
        response.Data = purchase;
        VirtualGoodsManager::OnPurchaseAttemptComplete.Invoke(response);
    };

    ASSERT_NO_FATAL_FAILURE(buy());
    finish("com.game.ad_removal");
    EXPECT_FALSE(settings->_adsToggle->gameObject()->activeSelf());
    // The screen lets go of its pointer at once, while the popup itself gets the Settle below to
    // leave the display.
    EXPECT_EQ(settings->adRemovePopup(), nullptr);
    Settle(1);
    EXPECT_FALSE(AnyPopupShown());  // the store's own later answer reaches nobody

    // Without a store the purchase is not available, and the player is told so.
    ASSERT_NO_FATAL_FAILURE(buy());
    toolkit::UIPopup* notice = WaitForPopup("OneOptionNoSubtitleShortPopup");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->labelsTexts(),
              (std::vector<std::string>{EconomyScreens::PURCHASE_UNAVAILABLE_TITLE,
                                        EconomyScreens::PURCHASE_UNAVAILABLE_TEXT}));
    EXPECT_EQ(settings->adRemovePopup(), nullptr);
    ASSERT_TRUE(testsupport::TapObject(notice->GetButton(0)->gameObject()));
    Settle(1);

    // Another purchase's result is not the ad removal's.
    ASSERT_NO_FATAL_FAILURE(buy());
    // A completed purchase, but of coins: the offer must stay open because the product id does not
    // match.
    finish("com.game.coins_100");
    EXPECT_NE(settings->adRemovePopup(), nullptr);
}

TEST_F(SettingsScreenTest, AFacebookAccountOfAnotherPlayerCannotBeConnected) {
    ASSERT_NO_FATAL_FAILURE(ShowSettings());
    server.Script("POST", "/users/facebook/connect", ServerAnswer::Json(409, "{}"));
    // The Facebook login itself succeeds, with a token valid for two more hours, so the refusal
    // can only come from the server's 409.
    facebook->ScriptLoginSuccess(
        {"fb-access-tok", "fb-user-9", std::chrono::system_clock::now() + std::chrono::hours(2)});
    ASSERT_TRUE(testsupport::TapObject(settings->_facebookConnectButton->gameObject()));
    toolkit::UIPopup* popup = WaitForPopup("OneOptionNoSubtitleShortPopup", 20);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(
        popup->labelsTexts(),
        (std::vector<std::string>{"Can't connect to Facebook",
                                  "Either there is already a user with this Facebook account."}));
    // The button stays usable after the refusal, so the player can try another account.
    EXPECT_TRUE(settings->_facebookConnectButton->interactable());
}

TEST_F(SettingsScreenTest, SigningOutEndsOnTheSignInChoiceWithoutHistory) {
    ASSERT_NO_FATAL_FAILURE(ShowSettings());
    ASSERT_TRUE(testsupport::TapPath("UICanvas/Screens/SettingsScreen/SignOut"));
    ASSERT_TRUE(RunUntilCurrent<LoginScreen>(20));
    EXPECT_EQ(UserManager::PlayerData(), nullptr);
    // With no earlier screens kept, going back cannot lead a signed-out player to the settings
    // again.
    EXPECT_TRUE(GlobalUIManager::CurrentScreen()->previousScreens.empty());
}

TEST_F(SettingsScreenTest, LinksOpenTheirPages) {
    ASSERT_NO_FATAL_FAILURE(ShowSettings());
    ASSERT_TRUE(testsupport::TapPath("UICanvas/Screens/SettingsScreen/Terms"));
    ASSERT_TRUE(testsupport::TapPath("UICanvas/Screens/SettingsScreen/Privacy"));
    // Comparing the whole list checks the order of the taps as well, and that each tap opened
    // exactly one page.
    EXPECT_EQ(urls->opened(),
              (std::vector<std::string>{Constants::TERMS_URL(), Constants::PRIVACY_URL()}));
}

// Each help entry on screen does something: an article in a popup, the
// support mail, or a page in the browser.
TEST_F(SettingsScreenTest, HelpEntriesOpenTheirArticlesMailAndPages) {
    ASSERT_NO_FATAL_FAILURE(ShowSettings());
    ASSERT_TRUE(testsupport::TapPath("UICanvas/Screens/SettingsScreen/Help"));
    ASSERT_TRUE(RunUntilCurrent<HelpScreen>());
    Settle(0.5);
    EXPECT_TRUE(GlobalUIManager::CurrentScreen()->CanShowGamePopups);
    const std::string help = "UICanvas/Screens/HelpScreen/";
    // Each name serves three times: as the object to tap, as the expected title of the article,
    // and as the trace in a failure message.
    for (const char* entry : {"Rule book", "How to play", "About"}) {
        SCOPED_TRACE(entry);
        ASSERT_TRUE(testsupport::TapPath(help + entry));
        toolkit::UIPopup* article = WaitForPopup(HelpScreen::ARTICLE_POPUP);
        ASSERT_NE(article, nullptr);
        const std::vector<std::string> texts = article->labelsTexts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0], entry);
        // More than 20 characters tells an article from a blank or a stub, without tying the test
        // to its wording. A leftover "{0}" would mean that a placeholder was not filled in.
        EXPECT_GT(texts[1].size(), 20u);
        EXPECT_EQ(texts[1].find("{0}"), std::string::npos);
        // Closed before the next round, because all three articles use the same popup template and
        // WaitForPopup could otherwise find the old one.
        ASSERT_TRUE(testsupport::TapObject(article->GetButton(0)->gameObject()));
        Settle(1);
        EXPECT_FALSE(AnyPopupShown());
    }
    ASSERT_TRUE(testsupport::TapPath(help + "Terms of use"));
    ASSERT_TRUE(testsupport::TapPath(help + "Privacy policy"));
    ASSERT_TRUE(testsupport::TapPath(help + "Support"));
    // Exactly three also shows that the articles above opened no page. It is an ASSERT because the
    // next lines index into the list.
    ASSERT_EQ(urls->opened().size(), 3u);
    EXPECT_EQ(urls->opened()[0], Constants::TERMS_URL());
    EXPECT_EQ(urls->opened()[1], Constants::PRIVACY_URL());
    // `rfind` with position 0 is a starts-with test: the address must come first, and whatever
    // follows it is left open.
    EXPECT_EQ(urls->opened()[2].rfind("mailto:" + Constants::SUPPORT_EMAIL(), 0), 0u);
    // There are no other games to list.
    EXPECT_EQ(world.world().Find(help + "Other games"), nullptr);
}

// The back controls of help and profile return to the settings they were opened from.
TEST_F(SettingsScreenTest, BackControlsReturnToTheSettings) {
    ASSERT_NO_FATAL_FAILURE(ShowSettings());
    // The name gives both paths: "Help" is tapped at "SettingsScreen/Help" and left at
    // "HelpScreen/Back".
    for (const char* page : {"Help", "Profile"}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(testsupport::TapPath(std::string("UICanvas/Screens/SettingsScreen/") + page));
        ASSERT_TRUE(world.RunUntil(
            [] {
                // The two pages have different screen types, so the wait is for any screen other
                // than the settings. The null check must come first, because `typeid` on a
                // dereferenced null pointer throws.
                UIScreen* current = GlobalUIManager::CurrentScreen();
                return current != nullptr && typeid(*current) != typeid(SettingsScreen);
            },
            10));
        Settle(0.5);
        ASSERT_TRUE(testsupport::TapPath(std::string("UICanvas/Screens/") + page +
                                         "Screen/Back"));
        ASSERT_TRUE(RunUntilCurrent<SettingsScreen>());
        Settle(0.5);
    }
}

}  // namespace
