/*
 * Checks that consent statuses reach a JSON file, survive into a new store and are announced to
 * listeners. The first test goes through the registered store, while the others build file stores
 * directly on the same path after preparing a bad file or folder there. That preparation has to
 * come before the store is constructed, since its starting statuses depend on what it finds.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/ConsentStore.h"
#include "device/FileConsentStore.h"
#include "device/Services.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"

namespace {

using device::ConsentStatus;

class ConsentStoreTest : public testsupport::WorldTest {
protected:
    std::string File() const { return world.dataPath() + "/device/consent.json"; }
};

TEST_F(ConsentStoreTest, StatusesPersistAndEachChangeIsAnnouncedOnce) {
    device::ConsentStore& store = device::Services::Get<device::ConsentStore>();
    std::vector<std::string> notices;
    store.OnGlobalConsentChanged +=
        [&](ConsentStatus s) { notices.push_back(std::string("global ") + device::ToString(s)); };
    store.OnPushConsentChanged +=
        [&](ConsentStatus s) { notices.push_back(std::string("push ") + device::ToString(s)); };
    store.GrantGlobalConsent();
    // Granting again changes nothing, so it must add no second notice to the list compared below.
    store.GrantGlobalConsent();
    store.RevokePushConsent();
    EXPECT_EQ(notices, (std::vector<std::string>{"global Granted", "push Revoked"}));
    ASSERT_TRUE(std::filesystem::exists(File()));

    // A second store on the same path shares no memory with the first, so its statuses can only
    // come from the file.
    device::FileConsentStore nextLaunch(File());
    EXPECT_EQ(nextLaunch.GlobalConsent(), ConsentStatus::Granted);
    EXPECT_EQ(nextLaunch.PushConsent(), ConsentStatus::Revoked);
}

TEST_F(ConsentStoreTest, UnreadableFileCountsAsAFreshInstallUntilTheNextChange) {
    std::filesystem::create_directories(world.dataPath() + "/device");
    std::ofstream(File()) << "{ broken";
    testsupport::LogRecorder log;
    device::FileConsentStore store(File());
    EXPECT_EQ(store.GlobalConsent(), ConsentStatus::Unknown);
    EXPECT_TRUE(log.Contains("unreadable file"));
    store.GrantPushConsent();
    // The grant replaced the broken text with a readable file. Global consent was not touched, so
    // it still reads back as Unknown.
    device::FileConsentStore reread(File());
    EXPECT_EQ(reread.PushConsent(), ConsentStatus::Granted);
    EXPECT_EQ(reread.GlobalConsent(), ConsentStatus::Unknown);
}

TEST_F(ConsentStoreTest, FailedWriteKeepsTheStatusInMemoryAndReportsIt) {
    // A folder where the file should be: the rename cannot replace it.
    std::filesystem::create_directories(File());
    testsupport::LogRecorder log;
    device::FileConsentStore store(File());
    store.GrantGlobalConsent();
    EXPECT_EQ(store.GlobalConsent(), ConsentStatus::Granted);
    // The constructor and the failed write together may log just one error.
    EXPECT_EQ(log.CountOfType(engine::LogType::Error), 1);
}

}  // namespace
