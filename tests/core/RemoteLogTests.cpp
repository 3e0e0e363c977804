/*
 * Checks the link between the engine's log and a remote logging service. The remote log component
 * binds the service in its first frame, then listens to the engine's log event and passes each
 * line on with a level and a tag; errors and exceptions also file an issue. DDebug skips the
 * engine's log and writes to the service directly. Recorders keep the service calls as JSON, so
 * tests can compare whole calls, while the tests for binding and re-entry build their own world to
 * control what happens before that first frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "accounts/UserManager.h"
#include "core/AnalyticsFixture.h"
#include "core/DDebug.h"
#include "device/CallRecorder.h"
#include "device/DesktopRemoteLogService.h"
#include "device/Services.h"
#include "engine/Debug.h"
#include "support/LogRecorder.h"

namespace {

using json = nlohmann::json;

class RemoteLogTest : public AnalyticsSceneTest {};

// Builds the full JSON of one recorded log call. Whole objects are compared, so the line number 0
// and the empty method and file names are part of what is expected.
json LogCall(const std::string& level, const std::string& tag, const std::string& message) {
    return {{"call", "log"},  {"line", 0},  {"method", ""},      {"file", ""},
            {"level", level}, {"tag", tag}, {"message", message}};
}

TEST(RemoteLogStart, BindsWithTheAppKeyAndSwitchesOnCrashReporting) {
    testsupport::TestWorld fresh;
    // The recorders go in before the component exists, so that its very first call to the service
    // is caught.
    auto recorders = device::AnalyticsServices::InstallRecorders();
    testsupport::LogRecorder log;
    fresh.world().CreateObject("Log")->AddComponent<RemoteLog>();
    fresh.RunFrames(1);
    EXPECT_TRUE(RemoteLog::IsBound());
    // Later checks index the first two calls, so fewer must stop the test; more are allowed.
    ASSERT_GE(recorders.remoteLog->calls().size(), 2U);
    EXPECT_EQ(recorders.remoteLog->calls()[0], (json{{"call", "init"}, {"flag", false}}));
    EXPECT_EQ(recorders.remoteLog->calls()[1], (json{{"call", "crash_reporting"}}));
    EXPECT_TRUE(log.Contains("the remote log is initialised"));
    // A second remote log in the scene finds the service bound already.
    recorders.remoteLog->Clear();
    fresh.world().CreateObject("Second")->AddComponent<RemoteLog>();
    fresh.RunFrames(1);
    EXPECT_EQ(recorders.remoteLog->Count("init"), 0);
}

TEST_F(RemoteLogTest, EveryLogTypeIsForwardedWithItsLevelAndTag) {
    engine::Debug::Log("plain");
    engine::Debug::LogWarning("careful");
    engine::Debug::LogError("broken");
    const std::vector<json> expected = {LogCall("Debug", "default", "plain"),
                                        LogCall("Warning", "warning", "careful"),
                                        LogCall("Error", "error", "broken")};
    EXPECT_EQ(sent.remoteLog->Named("log"), expected);
    EXPECT_EQ(sent.remoteLog->Count("issue"), 1);  // the warning files none
}

TEST_F(RemoteLogTest, TheStackTraceGoesWithTheLineButNotTheIssue) {
    // The event is raised by hand because this way the test can choose the stack trace. The
    // exception reaches the remote log at level Error with the tag "error", while the issue keeps
    // "Exception" as its title.
    engine::Debug::LogMessageReceived.Invoke("Null reference", "at Game.Play()",
                                             engine::LogType::Exception);
    EXPECT_EQ(sent.remoteLog->Named("issue").at(0),
              (json{{"call", "issue"}, {"title", "Exception"}, {"markdown", "Null reference"}}));
    EXPECT_EQ(sent.remoteLog->Named("log").at(0),
              LogCall("Error", "error", "Null reference\nStackTrace: at Game.Play()"));

    sent.remoteLog->Clear();
    engine::Debug::LogMessageReceived.Invoke("Slow frame", "at Loop()", engine::LogType::Warning);
    EXPECT_EQ(sent.remoteLog->Named("log").at(0),
              LogCall("Warning", "warning", "Slow frame\nStackTrace: at Loop()"));
}

TEST_F(RemoteLogTest, SignInTagsTheDeviceAndSignOutRemovesTheTag) {
    UserManager::OnUserAuthChange(Player("u-7"), true);
    UserManager::OnUserAuthChange(Player("u-7"), false);
    const std::vector<json> expected = {
        {{"call", "set_device_string"}, {"key", "user_id"}, {"value", "u-7"}},
        {{"call", "remove_device_key"}, {"key", "user_id"}}};
    // The whole call list is compared, so sign-in and sign-out may cause these two calls and no
    // others.
    EXPECT_EQ(sent.remoteLog->calls(), expected);
    // The calls show what was asked of the service, and its own table shows the effect. The cast
    // throws if some other kind of service is installed.
    auto& service = dynamic_cast<device::DesktopRemoteLogService&>(
        device::Services::Get<device::RemoteLogService>());
    EXPECT_TRUE(service.deviceStrings().empty());
}

TEST_F(RemoteLogTest, DDebugWritesStraightToTheRemoteLog) {
    // This second recorder listens on the engine's side; staying empty proves that DDebug lines do
    // not pass through the engine's log. The empty tags below also set them apart from forwarded
    // lines, which carry default, warning or error.
    testsupport::LogRecorder engineLog;
    DDebug::Log("d");
    DDebug::LogWarning("w");
    DDebug::LogError("e");
    DDebug::LogException(std::runtime_error("bad state"), "Loader::Run");
    const std::vector<json> expected = {
        LogCall("Debug", "", "d"), LogCall("Warning", "", "w"), LogCall("Error", "", "e"),
        LogCall("Error", "", "Exception.\nTarget: Loader::Run\nMsg: bad state")};
    EXPECT_EQ(sent.remoteLog->calls(), expected);
    EXPECT_TRUE(engineLog.lines().empty());
}

// A remote logging service whose own output reaches the engine log, once
// through the engine's log call and once by raising the log event directly
// (as a back-end with its own log hook would).
class EchoingRemoteLog : public device::DesktopRemoteLogService {
public:
    explicit EchoingRemoteLog(std::shared_ptr<device::CallSink> sink)
        : DesktopRemoteLogService(std::move(sink)) {}
    void Log(int line, const std::string& method, const std::string& file, Level level,
             const std::string& tag, const std::string& message) override {
        // The line is recorded first and echoed afterwards. If echoes were forwarded, each would
        // come back here and cause two more, without end.
        DesktopRemoteLogService::Log(line, method, file, level, tag, message);
        engine::Debug::LogError("echo of " + message);
        engine::Debug::LogMessageReceived.Invoke("raised echo of " + message, "",
                                                 engine::LogType::Error);
    }
};

TEST(RemoteLogReentry, AServiceWhoseOutputReachesTheLogIsNotFedItsOwnLines) {
    testsupport::TestWorld world;
    auto recorder = std::make_shared<device::CallRecorder>();
    device::Services::Use<device::RemoteLogService, EchoingRemoteLog>(recorder);
    world.world().CreateObject("Log")->AddComponent<RemoteLog>();
    world.RunFrames(1);
    // Drops the calls made while binding, so that the comparisons below start from an empty list.
    recorder->Clear();

    engine::Debug::Log("one line");
    EXPECT_EQ(recorder->Named("log"), (std::vector<json>{LogCall("Debug", "default", "one line")}));

    recorder->Clear();
    // A direct write does not start from the engine's log event, so echoes have to be held back on
    // this way in as well.
    DDebug::Log("direct");  // outside any log handler
    EXPECT_EQ(recorder->Named("log"), (std::vector<json>{LogCall("Debug", "", "direct")}));
    // The echoes are errors, and a forwarded error files an issue, so a count of zero confirms
    // that none of them got through.
    EXPECT_EQ(recorder->Count("issue"), 0);
}

TEST(RemoteLogBinding, ABindingErrorLeavesTheLogUnboundAndSaysSo) {
    testsupport::TestWorld world;
    auto recorders = device::AnalyticsServices::InstallRecorders();
    testsupport::LogRecorder log;
    RemoteLog* remote = world.world().CreateObject("Log")->AddComponent<RemoteLog>();
    // The key is emptied after the component is added but before the first frame, which is when
    // binding reads it.
    remote->APP_KEY.clear();
    world.RunFrames(1);

    EXPECT_FALSE(RemoteLog::IsBound());
    // This count has to come before the LogError call below, which would add a second error.
    EXPECT_EQ(log.CountOfType(engine::LogType::Error), 1);
    EXPECT_FALSE(log.Contains("the remote log is initialised"));
    // An unbound remote log drops all three kinds of input without a call to the service: an
    // engine log line, a direct line and a device tag.
    engine::Debug::LogError("not forwarded");
    RemoteLog::Log("nor this");
    RemoteLog::SetDeviceString("user_id", "u");
    EXPECT_TRUE(recorders.remoteLog->calls().empty());
}

}  // namespace
