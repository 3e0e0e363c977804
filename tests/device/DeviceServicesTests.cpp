/*
 * Exercises the desktop versions of four device services: advertising id, permissions, screen
 * sleep and store rating. Tests script the answers a service will give, call it as the game would,
 * and then compare the outcome with the record it keeps. Advertising id and permission requests
 * answer through callbacks that need a world frame to run, whereas the sleep and rating calls take
 * effect at once.
 */
#include <gtest/gtest.h>

#include "device/DesktopAdvertisingId.h"
#include "device/DesktopPermissions.h"
#include "device/DesktopScreenSleep.h"
#include "device/DesktopStoreRating.h"
#include "device/Services.h"
#include "engine/Application.h"
#include "support/TestWorld.h"

namespace {

using device::PermissionState;

class DeviceServicesTest : public testsupport::WorldTest {};

TEST_F(DeviceServicesTest, TheAdvertisingIdAnswersInALaterFrame) {
    auto& ids = device::Services::Use<device::AdvertisingId, device::DesktopAdvertisingId>();
    std::vector<std::string> answers;
    auto record = [&](const std::string& id, bool tracking, const std::string& error) {
        answers.push_back(id + "|" + (tracking ? "on" : "off") + "|" + error);
    };
    ASSERT_TRUE(ids.Request(record));
    // Scripted between the two requests, this answer applies only to the second. The first still
    // reports that no id is available, although its callback has not run yet, so the outcome is
    // settled when the request is made.
    ids.ScriptAnswer("38400000-8cf0-11bd-b23e-10b96e40000d", true, "");
    ASSERT_TRUE(ids.Request(record));
    EXPECT_TRUE(answers.empty());
    world.RunFrames(1);
    // One frame delivers both pending answers, in request order.
    EXPECT_EQ(answers, (std::vector<std::string>{
                           std::string("|off|") + device::DesktopAdvertisingId::kNotAvailable,
                           "38400000-8cf0-11bd-b23e-10b96e40000d|on|"}));
    EXPECT_EQ(ids.requestCount(), 2);
}

TEST_F(DeviceServicesTest, PermissionsAreGrantedUnlessScriptedAndAnswerLater) {
    auto& permissions =
        device::Services::Use<device::RuntimePermissions, device::DesktopPermissions>();
    const char* storage = "android.permission.READ_EXTERNAL_STORAGE";
    EXPECT_EQ(permissions.GetState(storage), PermissionState::Granted);
    permissions.ScriptState(storage, PermissionState::ShouldAsk);
    // The current state and the answer to a request are scripted separately: the state stays
    // ShouldAsk until the request is answered, then becomes Denied.
    permissions.ScriptRequestAnswer(storage, PermissionState::Denied);
    std::optional<PermissionState> answer;
    permissions.Request(storage, [&](PermissionState state) { answer = state; });
    EXPECT_FALSE(answer);
    world.RunFrames(1);
    EXPECT_EQ(answer, PermissionState::Denied);
    EXPECT_EQ(permissions.GetState(storage), PermissionState::Denied);
    EXPECT_EQ(permissions.requests(), std::vector<std::string>{storage});
    EXPECT_STREQ(device::ToString(PermissionState::ShouldAsk), "ShouldAsk");
}

TEST_F(DeviceServicesTest, ScreenSleepFollowsTheEngineSettingAndRecords) {
    auto& sleep = device::Services::Use<device::ScreenSleep, device::DesktopScreenSleep>();
    sleep.KeepAwake(true);
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::NeverSleep);
    sleep.KeepAwake(false);
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::SystemSetting);
    EXPECT_EQ(sleep.changes(), (std::vector<bool>{true, false}));
}

TEST_F(DeviceServicesTest, StoreRatingAllowsRequestsUntilFurtherOnesAreDisabled) {
    auto& rating =
        dynamic_cast<device::DesktopStoreRating&>(device::Services::Get<device::StoreRating>());
    EXPECT_TRUE(rating.CanRequestRating());
    rating.set_allowsRequests(false);
    EXPECT_FALSE(rating.CanRequestRating());
    // Requests are allowed again first, so the refusal that follows can only come from
    // DisableFurtherRequests.
    rating.set_allowsRequests(true);
    rating.DisableFurtherRequests();
    EXPECT_FALSE(rating.CanRequestRating());
    // Each query is logged with the answer it gave, while changing the allowed flag leaves no
    // entry.
    EXPECT_EQ(rating.calls(), (std::vector<std::string>{"can_request true", "can_request false",
                                                        "disable", "can_request false"}));
}

}  // namespace
