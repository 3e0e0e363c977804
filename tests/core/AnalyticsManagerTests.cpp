/*
 * Drives the analytics wrapper through the engine log, consent changes and sign-in, then reads
 * what the recording services were sent. The base fixture creates the wrapper and runs its first
 * frame, so its handlers are in place, and clears the recorders so that start-up calls do not
 * count. Consent gates the crash reports, while error and design events pass without it. The last
 * test builds its own world, because it needs a service that writes to the log while it is
 * handling an error event.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "accounts/CloudServicesManager.h"
#include "accounts/PermissionManager.h"
#include "accounts/UserManager.h"
#include "core/AnalyticsFixture.h"
#include "device/CallRecorder.h"
#include "device/DesktopGameplayAnalytics.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "engine/Debug.h"
#include "support/LogRecorder.h"

namespace {

using json = nlohmann::json;

// Adds nothing to the shared scene; it only gives these tests a suite name of their own.
class AnalyticsManagerTest : public AnalyticsSceneTest {};

TEST_F(AnalyticsManagerTest, AnEngineErrorBecomesOneErrorEventAndOneIssue) {
    engine::Debug::LogError("Texture missing");

    const auto errors = sent.gameplayAnalytics->Named("error");
    // An ASSERT, because reading the first element of an empty list below would be undefined.
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0]["severity"], "Error");
    EXPECT_EQ(errors[0]["message"], "Texture missing");

    // The same line reaches the remote log too, where the log type becomes the issue's title and
    // the text its body.
    const auto issues = sent.remoteLog->Named("issue");
    ASSERT_EQ(issues.size(), 1U);
    EXPECT_EQ(issues[0]["title"], "Error");
    EXPECT_EQ(issues[0]["markdown"], "Texture missing");
}

TEST_F(AnalyticsManagerTest, EachLogTypeMapsToItsSeverity) {
    struct Case {
        engine::LogType type;
        const char* severity;  // null: no event
    };
    // Three log types fall together into "Error", a warning keeps its own severity, and a plain
    // line sends nothing.
    const Case cases[] = {{engine::LogType::Error, "Error"},
                          {engine::LogType::Assert, "Error"},
                          {engine::LogType::Exception, "Error"},
                          {engine::LogType::Warning, "Warning"},
                          {engine::LogType::Log, nullptr}};
    for (const Case& c : cases) {
        // Each case starts from an empty recorder; otherwise the second one would find two events
        // and fail the size check.
        sent.gameplayAnalytics->Clear();
        engine::Debug::Write(c.type, "line");
        const auto errors = sent.gameplayAnalytics->Named("error");
        if (c.severity == nullptr) {
            EXPECT_TRUE(errors.empty()) << engine::ToString(c.type);
            continue;
        }
        ASSERT_EQ(errors.size(), 1U) << engine::ToString(c.type);
        EXPECT_EQ(errors[0]["severity"], c.severity);
    }
}

TEST_F(AnalyticsManagerTest, RevokedConsentSilencesTheCrashReporterOnly) {
    // Consent is granted first and one log line is seen to arrive, so the silence later can only
    // come from revoking it.
    PermissionManager::OnGeneralConsentChange(true);
    AnalyticsManager::CrashReports::Log("while allowed");
    ASSERT_EQ(sent.backEnd->Count("crash_log"), 1);

    PermissionManager::OnGeneralConsentChange(false);
    EXPECT_FALSE(AnalyticsManager::IsDataCollectionAllowed);
    // Drops the line recorded while allowed, so that the check for an empty list covers just the
    // four calls after it.
    sent.backEnd->Clear();
    AnalyticsManager::CrashReports::Log("after revoking");
    AnalyticsManager::CrashReports::LogException(std::runtime_error("boom"));
    AnalyticsManager::CrashReports::LogException("request failed");
    AnalyticsManager::CrashReports::SetCustomKey("k", "v");
    // Looks at calls of every name, so a leak from any of the four crash-report methods would
    // show.
    EXPECT_TRUE(sent.backEnd->calls().empty());

    // Design events and error events are not consent-gated.
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent("screen:home");
    engine::Debug::LogError("still reported");
    EXPECT_EQ(sent.gameplayAnalytics->Count("design"), 1);
    EXPECT_EQ(sent.gameplayAnalytics->Count("error"), 1);
}

TEST_F(AnalyticsManagerTest, CrashReportsCarryExceptionsAndKeysWhileAllowed) {
    PermissionManager::OnGeneralConsentChange(true);
    AnalyticsManager::CrashReports::LogException(std::runtime_error("boom"));
    AnalyticsManager::CrashReports::SetCustomKey("init_error", "UnavailableOther");
    const auto exceptions = sent.backEnd->Named("exception");
    ASSERT_EQ(exceptions.size(), 1U);
    // The exception's type is recorded under its readable C++ name, and its what() text becomes
    // the message.
    EXPECT_EQ(exceptions[0]["type"], "std::runtime_error");
    EXPECT_EQ(exceptions[0]["message"], "boom");
    // at(0) throws when no key was recorded, which fails the test cleanly instead of reading a
    // missing element.
    EXPECT_EQ(sent.backEnd->Named("custom_key").at(0)["value"], "UnavailableOther");
}

TEST_F(AnalyticsManagerTest, ConsentBeforeTheBackEndIsReadyOnlySetsTheFlag) {
    testsupport::LogRecorder log;
    PermissionManager::OnGeneralConsentChange(true);
    EXPECT_TRUE(AnalyticsManager::IsDataCollectionAllowed);
    EXPECT_TRUE(log.Contains("SetAnalyticsCollection. Status: Granted"));
    // The grant sets the flag and logs its status, but the back end's two collection switches are
    // not touched before it is ready. The flag alone is enough to let the crash line below
    // through.
    EXPECT_EQ(sent.backEnd->Count("analytics_collection"), 0);
    EXPECT_EQ(sent.backEnd->Count("crash_collection"), 0);
    AnalyticsManager::CrashReports::Log("forwarded");
    EXPECT_EQ(sent.backEnd->Count("crash_log"), 1);
}

TEST_F(AnalyticsManagerTest, AReadyBackEndFollowsTheConsent) {
    // Only the flag is set and no ready event is raised, so the calls compared below come from the
    // two consent changes alone.
    CloudServicesManager::IsCloudServicesInitialized = true;
    PermissionManager::OnGeneralConsentChange(true);
    PermissionManager::OnGeneralConsentChange(false);
    // The whole list is compared in order: each change switches analytics first and crash
    // collection second, which makes four calls for a grant and a revocation.
    const std::vector<json> expected = {{{"call", "analytics_collection"}, {"enabled", true}},
                                        {{"call", "crash_collection"}, {"enabled", true}},
                                        {{"call", "analytics_collection"}, {"enabled", false}},
                                        {{"call", "crash_collection"}, {"enabled", false}}};
    EXPECT_EQ(sent.backEnd->calls(), expected);
}

TEST_F(AnalyticsManagerTest, SignInSetsTheUserIdBeforeInitialising) {
    UserManager::OnUserAuthChange(Player("u-42"), true);
    // Order matters here: the id has to be known to the service before it initialises, so the list
    // is compared as a whole.
    const std::vector<json> expected = {{{"call", "user_id"}, {"id", "u-42"}},
                                        {{"call", "initialize"}}};
    EXPECT_EQ(sent.gameplayAnalytics->calls(), expected);

    sent.gameplayAnalytics->Clear();
    UserManager::OnUserAuthChange(Player("u-42"), false);
    EXPECT_TRUE(sent.gameplayAnalytics->calls().empty());  // the user id is not cleared
}

TEST_F(AnalyticsManagerTest, ADestroyedManagerHearsNoMore) {
    engine::Object::Destroy(analytics->gameObject());
    // A frame runs so that the destruction goes through, and the recorders are cleared after it,
    // so nothing sent on the way out is counted.
    world.RunFrames(1);
    ClearRecorders();
    engine::Debug::LogError("after destruction");
    UserManager::OnUserAuthChange(Player("u-1"), true);
    PermissionManager::OnGeneralConsentChange(true);
    EXPECT_TRUE(sent.gameplayAnalytics->calls().empty());
    // A grant sets this flag while the manager lives, so a false value shows that its consent
    // handler is gone.
    EXPECT_FALSE(AnalyticsManager::IsDataCollectionAllowed);
}

// A game-analytics service whose error events reach the engine log again,
// raised directly as a back-end with its own log hook would.
class EchoingGameplayAnalytics : public device::DesktopGameplayAnalytics {
public:
    using DesktopGameplayAnalytics::DesktopGameplayAnalytics;
    // Records the event first and then raises the log event itself. A manager that answered the
    // echo with another error event would come back here again and again, without end.
    void SendErrorEvent(ErrorSeverity severity, const std::string& message) override {
        DesktopGameplayAnalytics::SendErrorEvent(severity, message);
        engine::Debug::LogMessageReceived.Invoke("echo of " + message, "", engine::LogType::Error);
    }
};

TEST(AnalyticsManagerReentry, AnErrorEventThatReachesTheLogIsNotReportedAgain) {
    testsupport::TestWorld world;
    auto recorder = std::make_shared<device::CallRecorder>();
    // The echoing service is registered before the manager exists, so the manager cannot start
    // with another one.
    device::Services::Use<device::GameplayAnalytics, EchoingGameplayAnalytics>(recorder);
    world.world().CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    world.RunFrames(1);
    engine::Debug::LogError("once");
    // One record is the original "once"; a second, "echo of once", would mean the manager had
    // reported its own echo.
    EXPECT_EQ(recorder->Count("error"), 1);
}

}  // namespace
