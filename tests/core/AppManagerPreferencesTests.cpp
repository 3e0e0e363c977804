/*
 * Writes the app root's stored counters and flags through their static accessors and reads them
 * back in two ways: from the running store, and from a second store opened on the same file. The
 * second one sees only what has been saved, which tells a flushed write from a pending one. A
 * flush saves everything pending, so the order of the writes in a test decides what the file
 * holds. Some tests write keys directly, to reach values the setters do not produce.
 */
#include <gtest/gtest.h>

#include "AppRootFixture.h"
#include "device/SqlitePreferenceStore.h"
#include "engine/Application.h"

namespace {

// The app root's counters and flags against the real store file.
class AppManagerPreferencesTest : public AppRootTest {
protected:
    void SetUp() override { BuildScene(); }
    // What another run of the app would find in the file now, had this one
    // ended without saving (a crash, or the phone killing the app).
    std::unique_ptr<device::SqlitePreferenceStore> FileAsAfterACrash() const {
        // A new store object reads the file afresh and shares no pending writes with the running
        // one. It shows the file as it was when opened, so the tests open another after further
        // writes.
        return std::make_unique<device::SqlitePreferenceStore>(
            engine::Application::persistentDataPath() + "/" + device::PreferenceStore::kFileName);
    }
};

TEST_F(AppManagerPreferencesTest, AFreshStoreReadsTheDefaults) {
    EXPECT_EQ(AppManager::CompletedGamesCounter(), 0);
    // A missing key means this is the first start; the getter also logs its answer, which the last
    // check here looks for.
    EXPECT_TRUE(AppManager::FirstAppStart());
    EXPECT_EQ(AppManager::PersonalizedAdsPopupCounter(), 0);
    EXPECT_FALSE(AppManager::NeedToProcessFirstGameCompletion());
    EXPECT_FALSE(AppManager::IsFirstGameStarted());
    EXPECT_TRUE(AppManager::CanShowPersonalizedAdsPopup());
    EXPECT_FALSE(AppManager::DisablePowerUpDialog());
    EXPECT_TRUE(log.Contains("App Manager :: Is first app start? True"));
}

TEST_F(AppManagerPreferencesTest, TheFlushedPropertiesSurviveARestartAndTheOthersWaitForQuit) {
    // The two setters that do not flush come first, so that the flushing ones after them carry
    // their values into the file.
    AppManager::set_FirstAppStart(true);
    AppManager::set_DisablePowerUpDialog(true);
    AppManager::set_CompletedGamesCounter(3);
    AppManager::set_PersonalizedAdsPopupCounter(2);
    AppManager::set_NeedToProcessFirstGameCompletion(true);
    AppManager::set_IsFirstGameStarted(true);

    auto crashed = FileAsAfterACrash();
    EXPECT_EQ(crashed->GetInt(AppManager::COMPLETED_GAMES_COUNTER), 3);
    EXPECT_EQ(crashed->GetInt(AppManager::PERSONALIZED_ADS_POPUP_COUNTER), 2);
    EXPECT_EQ(crashed->GetInt(AppManager::PROCESS_FIRST_GAME_COMPLETION), 1);
    EXPECT_EQ(crashed->GetInt(AppManager::IS_FIRST_GAME_STARTED_KEY), 1);
    // The two unflushed flags were saved along with the later flushes.
    EXPECT_TRUE(crashed->HasKey(AppManager::FIRST_START_KEY));
    EXPECT_TRUE(crashed->HasKey(AppManager::DISABLE_POWER_UP_DIALOG_KEY));

    // Now the flushing setter comes first, so the two writes after it stay pending until the app
    // quits.
    AppManager::set_NeedToProcessFirstGameCompletion(false);
    AppManager::set_FirstAppStart(false);
    AppManager::set_DisablePowerUpDialog(false);
    crashed = FileAsAfterACrash();
    // The fallback of -1 tells a stored 0 from a missing key: this setter writes 0 for false and
    // does not delete.
    EXPECT_EQ(crashed->GetInt(AppManager::PROCESS_FIRST_GAME_COMPLETION, -1), 0);
    EXPECT_TRUE(crashed->HasKey(AppManager::DISABLE_POWER_UP_DIALOG_KEY));  // not flushed yet

    world.world().Quit();  // the app quitting saves what is pending
    auto restarted = FileAsAfterACrash();
    // Writing false removed the key in memory earlier; quitting is what brings the removal to the
    // file.
    EXPECT_FALSE(restarted->HasKey(AppManager::DISABLE_POWER_UP_DIALOG_KEY));
    EXPECT_EQ(restarted->GetInt(AppManager::FIRST_START_KEY), 1);
    EXPECT_EQ(restarted->GetInt(AppManager::COMPLETED_GAMES_COUNTER), 3);
}

TEST_F(AppManagerPreferencesTest, AnUnflushedWriteIsLostWhenTheAppDiesBeforeSaving) {
    // No flushing setter follows these two writes, so nothing carries them to the file.
    AppManager::set_FirstAppStart(false);
    AppManager::set_DisablePowerUpDialog(true);
    auto crashed = FileAsAfterACrash();
    EXPECT_FALSE(crashed->HasKey(AppManager::FIRST_START_KEY));
    EXPECT_FALSE(crashed->HasKey(AppManager::DISABLE_POWER_UP_DIALOG_KEY));
}

TEST_F(AppManagerPreferencesTest, WritingFirstAppStartStoresOneWhateverIsWritten) {
    for (bool written : {false, true}) {
        // Back to a store without the key; otherwise the second round would begin with the 1
        // stored by the first and fail the assertion below.
        preferences().DeleteAll();
        ASSERT_TRUE(AppManager::FirstAppStart());
        AppManager::set_FirstAppStart(written);
        EXPECT_EQ(preferences().GetInt(AppManager::FIRST_START_KEY), 1) << written;
        // The meaning is turned round: a stored 1 reads as "not the first start", even when true
        // was written.
        EXPECT_FALSE(AppManager::FirstAppStart()) << written;
    }
    EXPECT_TRUE(log.Contains("App Manager :: Is first app start? False"));
}

TEST_F(AppManagerPreferencesTest, DisablingThePowerUpDialogIsTheKeysPresence) {
    // False deletes the key, so on a store that lacks it nothing must appear, not even a stored 0.
    AppManager::set_DisablePowerUpDialog(false);  // on a store without the key
    EXPECT_FALSE(preferences().HasKey(AppManager::DISABLE_POWER_UP_DIALOG_KEY));
    EXPECT_FALSE(AppManager::DisablePowerUpDialog());
    AppManager::set_DisablePowerUpDialog(true);
    EXPECT_EQ(preferences().GetInt(AppManager::DISABLE_POWER_UP_DIALOG_KEY), 1);
    EXPECT_TRUE(AppManager::DisablePowerUpDialog());
    AppManager::set_DisablePowerUpDialog(false);
    EXPECT_FALSE(preferences().HasKey(AppManager::DISABLE_POWER_UP_DIALOG_KEY));
}

TEST_F(AppManagerPreferencesTest, ThePersonalizedAdsPopupStaysAllowedWhileNobodyWritesItsKey) {
    // The counter climbs from 1 to 3 and the popup stays allowed, because the other condition, the
    // key's presence, is not met.
    for (int closings = 1; closings <= 3; ++closings) {
        AppManager::set_PersonalizedAdsPopupCounter(AppManager::PersonalizedAdsPopupCounter() + 1);
        EXPECT_TRUE(AppManager::CanShowPersonalizedAdsPopup()) << closings;
    }
    // With the key present (no code writes it) a counted closing forbids it.
    preferences().SetInt(AppManager::PERSONALIZED_ADS_POPUP_WAS_SHOWN, 1);
    // The counter still stands at 3 and the key now exists, so both conditions hold. Setting the
    // counter to 0 below allows the popup again although the key remains.
    EXPECT_FALSE(AppManager::CanShowPersonalizedAdsPopup());
    AppManager::set_PersonalizedAdsPopupCounter(0);
    EXPECT_TRUE(AppManager::CanShowPersonalizedAdsPopup());
}

TEST_F(AppManagerPreferencesTest, FlagsReadAsStoredValuesAboveZero) {
    // The test is "above zero", not "equal to one" or "not zero": 5 reads as true and -1 as false.
    preferences().SetInt(AppManager::IS_FIRST_GAME_STARTED_KEY, 5);
    preferences().SetInt(AppManager::PROCESS_FIRST_GAME_COMPLETION, -1);
    EXPECT_TRUE(AppManager::IsFirstGameStarted());
    EXPECT_FALSE(AppManager::NeedToProcessFirstGameCompletion());
    AppManager::set_IsFirstGameStarted(false);
    EXPECT_EQ(preferences().GetInt(AppManager::IS_FIRST_GAME_STARTED_KEY, -1), 0);
}

}  // namespace
