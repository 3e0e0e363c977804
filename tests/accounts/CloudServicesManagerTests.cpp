/*
 * Checks how CloudServicesManager turns the back-end's dependency status into its ready flag, its
 * event, its log lines and a crash report key. Most tests use a scripted back-end that holds its
 * answer until Complete is called, so the state before and after can be compared. Start creates
 * the manager and runs the frames in which it begins the check. The last test leaves the manager
 * out and tries the desktop back-end directly on real folders.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "accounts/CloudServicesManager.h"
#include "core/AnalyticsManager.h"
#include "device/AnalyticsServices.h"
#include "device/CallRecorder.h"
#include "device/DesktopCloudServicesBackEnd.h"
#include "device/ScriptedCloudServicesBackEnd.h"
#include "device/Services.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"

namespace {

using Status = device::CloudServicesBackEnd::DependencyStatus;

class CloudServicesManagerTest : public testsupport::WorldTest {
protected:
    // The back-end is a reference member and has to be bound in the initializer list, so this work
    // is done here and not in SetUp. Recorders, back-end and event handler are all in place before
    // Start creates the manager.
    CloudServicesManagerTest()
        : sent(device::AnalyticsServices::InstallRecorders()),
          backEnd(device::Services::Use<device::CloudServicesBackEnd,
                                        device::ScriptedCloudServicesBackEnd>()) {
        AnalyticsManager::IsDataCollectionAllowed = true;
        CloudServicesManager::OnCloudServicesReady += [this] { ++readyEvents; };
    }
    // Call it before Start. Afterwards reach the back-end through Scripted(), which looks up the
    // current service; backEnd was bound in the constructor.
    void Script(Status status) {
        device::Services::Use<device::CloudServicesBackEnd, device::ScriptedCloudServicesBackEnd>(
            status);
    }
    // The cast holds only while a scripted back-end is the installed service.
    device::ScriptedCloudServicesBackEnd& Scripted() {
        return static_cast<device::ScriptedCloudServicesBackEnd&>(
            device::Services::Get<device::CloudServicesBackEnd>());
    }
    CloudServicesManager* Start() {
        auto* manager =
            engine::GameObject::Create("Managers")->AddComponent<CloudServicesManager>();
        world.RunFrames(2);
        return manager;
    }
    // Each entry has the form key=value, so a test can compare both parts in one string.
    std::vector<std::string> CustomKeys() const {
        std::vector<std::string> keys;
        for (const auto& call : sent.backEnd->Named("custom_key"))
            keys.push_back(call.at("key").get<std::string>() + "=" +
                           call.at("value").get<std::string>());
        return keys;
    }

    device::AnalyticsServices::Recorders sent;
    device::ScriptedCloudServicesBackEnd& backEnd;
    testsupport::LogRecorder log;
    int readyEvents = 0;
};

TEST_F(CloudServicesManagerTest, ReadyOnceTheBackEndReportsEverythingAvailable) {
    CloudServicesManager* manager = Start();
    EXPECT_EQ(backEnd.logLevel(), device::CloudServicesBackEnd::LogLevel::Info);
    EXPECT_EQ(backEnd.checksStarted(), 1);
    EXPECT_FALSE(CloudServicesManager::IsCloudServicesInitialized);
    EXPECT_EQ(manager->dependencyStatus(), Status::UnavailableOther);  // until the test ends

    // Read inside the handler, because after Complete returns the flag alone would not show
    // whether it was set before or after the event.
    bool flagSetBeforeEvent = false;
    CloudServicesManager::OnCloudServicesReady +=
        [&] { flagSetBeforeEvent = CloudServicesManager::IsCloudServicesInitialized; };
    // The answer is handled within this call: the checks below run without another frame.
    backEnd.Complete();
    EXPECT_TRUE(CloudServicesManager::IsCloudServicesInitialized);
    EXPECT_TRUE(flagSetBeforeEvent);
    EXPECT_EQ(readyEvents, 1);
    EXPECT_EQ(manager->dependencyStatus(), Status::Available);
    EXPECT_EQ(log.Count("Cloud services dependency status: Available"), 1);
    EXPECT_TRUE(CustomKeys().empty());
}

// A failed test names its status in an error line and in the crash report's
// key, and leaves the back-end off for the run: it is not tried again.
class FailedDependencyTest : public CloudServicesManagerTest,
                             public ::testing::WithParamInterface<Status> {};

TEST_P(FailedDependencyTest, LeavesTheBackEndOffForTheRun) {
    const Status status = GetParam();
    // The same text is expected twice, as the error line in the log and as the value of the crash
    // report's key.
    const std::string line =
        "Cloud services dependency status: " + device::CloudServicesBackEnd::StatusName(status);
    Script(status);
    CloudServicesManager* manager = Start();
    Scripted().Complete();
    // Ten more frames give a second check the chance to start; the count of 1 at the end shows
    // that none did.
    world.RunFrames(10);

    EXPECT_FALSE(CloudServicesManager::IsCloudServicesInitialized);
    EXPECT_EQ(readyEvents, 0);
    EXPECT_EQ(manager->dependencyStatus(), status);
    // Exactly one error, so the status is not reported again in the later frames.
    EXPECT_EQ(log.CountOfType(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains(line));
    EXPECT_EQ(CustomKeys(),
              std::vector<std::string>{std::string(CloudServicesManager::INIT_ERROR_CUSTOM_KEY) +
                                       "=" + line});
    EXPECT_EQ(Scripted().checksStarted(), 1);
}

INSTANTIATE_TEST_SUITE_P(Statuses, FailedDependencyTest,
                         ::testing::Values(Status::UnavailableMissing,
                                           Status::UnavailablePermission));

TEST_F(CloudServicesManagerTest, InTheEditorTheBackEndIsReadyAtOnceWithoutATest) {
    // Has to be set before Start, since the manager chooses between the check and the direct way
    // as it starts.
    engine::Application::set_platform(engine::RuntimePlatform::LinuxEditor);
    // Starts as true, so the false expected below proves that the handler ran and read the flag.
    bool flagWhenRaised = true;
    CloudServicesManager::OnCloudServicesReady +=
        [&] { flagWhenRaised = CloudServicesManager::IsCloudServicesInitialized; };
    Start();
    EXPECT_EQ(backEnd.checksStarted(), 0);
    EXPECT_EQ(readyEvents, 1);
    EXPECT_FALSE(flagWhenRaised);  // subscribers run before the flag is set
    EXPECT_TRUE(CloudServicesManager::IsCloudServicesInitialized);
}

// The desktop back-end answers in a later frame: available over a writable
// data folder, a permission failure where its folder cannot be made.
TEST_F(CloudServicesManagerTest, TheDesktopBackEndNeedsAWritableFolderAndAnswersLater) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::string folder;
        Status expected;
    };
    // A regular file used as a parent folder: "a-file/device" cannot be created because a-file is
    // not a folder.
    const fs::path blocker = fs::path(engine::Application::persistentDataPath()) / "a-file";
    { std::ofstream(blocker) << "not a folder"; }
    const Case cases[] = {
        {"writable", (fs::path(engine::Application::persistentDataPath()) / "device").string(),
         Status::Available},
        {"under a file", (blocker / "device").string(), Status::UnavailablePermission},
    };
    for (const Case& c : cases) {
        // Names the case in failure messages, as both share the same checks.
        SCOPED_TRACE(c.name);
        device::DesktopCloudServicesBackEnd desktop(c.folder);
        std::optional<Status> answer;
        desktop.CheckAndFixDependenciesAsync([&](Status status) { answer = status; });
        // The callback must not run inside the call, for the writable folder as well as the
        // blocked one.
        EXPECT_FALSE(answer.has_value());
        // One frame is enough for the answer to arrive.
        world.RunFrames(1);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, c.expected);
    }
}

}  // namespace
