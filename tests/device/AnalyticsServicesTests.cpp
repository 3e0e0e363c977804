/*
 * Exercises the device services for analytics, attribution and remote logging, through files on
 * disk and through recorders in memory. Calls go to a service, which turns each into a JSON object
 * and hands it to its sink; the tests read the sink back and compare. Services are looked up in a
 * registry tied to the test world, so installing has to come before the lookup. The remote log
 * also needs a successful Init before it passes calls on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device/AnalyticsServices.h"
#include "device/AttributionService.h"
#include "device/CallRecorder.h"
#include "device/DesktopGameplayAnalytics.h"
#include "device/DesktopRemoteLogService.h"
#include "device/GameplayAnalytics.h"
#include "device/JsonLinesFile.h"
#include "device/RemoteLogService.h"
#include "device/Services.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"

namespace {

using json = nlohmann::json;
using testsupport::WorldTest;

// Expects one JSON value per line; a malformed or blank line throws and fails the test. A file
// that cannot be opened reads as no lines, which is why callers check the count.
std::vector<json> ReadLines(const std::string& path) {
    std::vector<json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(json::parse(line));
    return lines;
}

class AnalyticsServicesTest : public WorldTest {};

TEST_F(AnalyticsServicesTest, DesktopServicesWriteJsonLinesUnderTheDataFolder) {
    const std::string folder = world.dataPath() + "/device";
    // Has to run before the lookups below, since a fresh world starts with services that record in
    // memory.
    device::AnalyticsServices::InstallDesktop(folder);
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent("screen:home");
    // The text holds a valid two-byte character followed by 0xFF, a byte that cannot occur in
    // UTF-8. The event must still be written, with only the bad byte replaced.
    device::Services::Get<device::GameplayAnalytics>().SendErrorEvent(
        device::GameplayAnalytics::ErrorSeverity::Warning, "caf\xC3\xA9 \xFF");
    device::Services::Get<device::AttributionService>().TrackEvent("xu7mde");
    std::string error;
    auto& remote = device::Services::Get<device::RemoteLogService>();
    ASSERT_TRUE(remote.Init("key", false, error));
    remote.SendIssue("Error", "text");

    const auto analytics = ReadLines(folder + "/game_analytics.jsonl");
    ASSERT_EQ(analytics.size(), 2U);
    EXPECT_EQ(analytics[0]["call"], "design");
    EXPECT_EQ(analytics[0]["event"], "screen:home");
    EXPECT_TRUE(analytics[0].contains("at"));
    EXPECT_EQ(analytics[1]["message"], "caf\xC3\xA9 \xEF\xBF\xBD");  // bad byte kept as U+FFFD
    EXPECT_EQ(ReadLines(folder + "/attribution.jsonl").at(0)["token"], "xu7mde");
    const auto remoteLines = ReadLines(folder + "/remote_log.jsonl");
    // Init writes a line of its own, so the issue is the second one and the key is searched for in
    // the first.
    ASSERT_EQ(remoteLines.size(), 2U);
    EXPECT_EQ(remoteLines[1]["call"], "issue");
    EXPECT_EQ(remoteLines[0].dump().find("key"), std::string::npos);  // the app key is not logged
}

TEST_F(AnalyticsServicesTest, AnUnwritableFileIsReportedOnceAndRecovers) {
    testsupport::LogRecorder log;
    const std::string blocked = world.dataPath() + "/blocked";
    // A plain file takes the place of the parent folder, so opening calls.jsonl beneath it must
    // fail. The temporary stream closes at the end of this statement, before the writes begin.
    std::ofstream(blocked) << "a file where a folder should be";
    device::JsonLinesFile file(blocked + "/calls.jsonl");
    file.Write({{"call", "a"}});
    file.Write({{"call", "b"}});
    // Two writes fail but the error is logged once, so a lasting fault does not flood the log.
    EXPECT_EQ(log.CountOfType(engine::LogType::Error), 1);

    std::filesystem::remove(blocked);
    file.Write({{"call", "c"}});
    // Only "c" arrives: the failed calls are dropped, not queued. The write also creates the
    // folder, now that nothing blocks its name.
    EXPECT_EQ(ReadLines(blocked + "/calls.jsonl").size(), 1U);
    EXPECT_EQ(log.CountOfType(engine::LogType::Error), 1);
}

TEST(Services, EachWorldStartsWithFreshDefaults) {
    device::GameplayAnalytics* first = nullptr;
    {
        testsupport::TestWorld world;
        // Replaces services inside the first world only; the scope ends that world before the next
        // one is made.
        auto recorders = device::AnalyticsServices::InstallRecorders();
        first = &device::Services::Get<device::GameplayAnalytics>();
        first->SendDesignEvent("x");
        EXPECT_EQ(recorders.gameplayAnalytics->Count("design"), 1);
    }
    testsupport::TestWorld next;
    // Casting to a reference throws on a mismatch, so this line and the recorder cast below also
    // check the default types.
    auto& fresh =
        dynamic_cast<device::DesktopGameplayAnalytics&>(device::Services::Get<device::GameplayAnalytics>());
    auto& recorder = dynamic_cast<device::CallRecorder&>(fresh.sink());
    EXPECT_TRUE(recorder.calls().empty());
}

class GameplayAnalyticsTimersTest : public WorldTest {};

TEST_F(GameplayAnalyticsTimersTest, TimersCountRealTimeWithoutPauses) {
    auto recorder = std::make_shared<device::CallRecorder>();
    device::DesktopGameplayAnalytics analytics(recorder);
    analytics.StartTimer("ad");
    world.RunFor(1.0);
    analytics.PauseTimer("ad");
    world.RunFor(5.0);
    analytics.ResumeTimer("ad");
    world.RunFor(0.5);
    // 1.0 s before the pause and 0.5 s after it make 1500 ms; the paused 5.0 s are left out. The
    // margin of 40 ms allows for inexact real time.
    EXPECT_NEAR(analytics.StopTimer("ad"), 1500, 40);
    EXPECT_EQ(analytics.StopTimer("never"), 0);
    // Stopping an unknown timer returns 0 but is still recorded, hence two calls.
    EXPECT_EQ(recorder->Count("stop_timer"), 2);
}

TEST(GameplayAnalyticsEvents, EveryKindIsRecordedWithItsArguments) {
    using GA = device::GameplayAnalytics;
    auto recorder = std::make_shared<device::CallRecorder>();
    device::DesktopGameplayAnalytics analytics(recorder);
    analytics.SendProgressionEvent(GA::ProgressionStatus::Complete, "rate_dialog_result");
    analytics.SendResourceEvent(GA::ResourceFlowType::Source, "Coins", 50, "Exchange", "pack");
    // The last argument is absent and leaves no key in the recorded call, not even a null.
    analytics.SendAdEvent({GA::AdAction::FailedShow, GA::AdType::RewardedVideo, "mediation", "shop",
                          GA::AdError::NoFill, std::nullopt});
    analytics.SetCustomDimension(2, "global");
    const std::vector<json> expected = {
        {{"call", "progression"}, {"status", "Complete"}, {"progression", "rate_dialog_result"}},
        {{"call", "resource"},
         {"flow", "Source"},
         {"currency", "Coins"},
         {"amount", 50.0},
         {"item_type", "Exchange"},
         {"item_id", "pack"}},
        {{"call", "ad"},
         {"action", "FailedShow"},
         {"ad_type", "RewardedVideo"},
         {"sdk_name", "mediation"},
         {"placement", "shop"},
         {"error", "NoFill"}},
        {{"call", "custom_dimension"}, {"index", 2}, {"value", "global"}}};
    // Compares whole objects, so an extra or missing key fails. The order of calls counts; the
    // order of keys within one does not.
    EXPECT_EQ(recorder->calls(), expected);
}

TEST(RemoteLogService, RefusesCallsUntilBound) {
    auto recorder = std::make_shared<device::CallRecorder>();
    device::DesktopRemoteLogService service(recorder);
    // Before Init succeeds, a log call is dropped without reaching the recorder.
    service.Log(0, "", "", device::RemoteLogService::Level::Debug, "", "early");
    EXPECT_TRUE(recorder->calls().empty());
    std::string error;
    // An empty key is refused with a reason in error, and the same service can still be bound
    // afterwards.
    EXPECT_FALSE(service.Init("", false, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(service.Init("key", false, error));
    EXPECT_EQ(device::RemoteLogService::LevelNamed("Warning"),
              device::RemoteLogService::Level::Warning);
    // An unknown name gives an empty result, not a fallback level, so callers have to handle it.
    EXPECT_FALSE(device::RemoteLogService::LevelNamed("Verbose").has_value());
}

}  // namespace
