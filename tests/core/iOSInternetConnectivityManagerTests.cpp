/*
 * Sends connectivity messages through the native bridge and checks the manager's flag and its log
 * lines. A message is addressed by object name and method name, with an optional text, and ends up
 * changing InternetConnectionActive. Reports with the text "true" or "false" are logged, whereas
 * the plain on and off messages change the flag without a log line.
 */
#include "core/iOSInternetConnectivityManager.h"

#include <gtest/gtest.h>

#include "device/NativeBridge.h"
#include "engine/GameObject.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"

namespace {

class ConnectivityTest : public testsupport::WorldTest {
protected:
    // The object's name is the address used by the messages below, so the two must match exactly.
    iOSInternetConnectivityManager* manager = engine::GameObject::Create("InternetConnectivity")
                                                  ->AddComponent<iOSInternetConnectivityManager>();
    testsupport::LogRecorder log;
};

TEST_F(ConnectivityTest, NativeReportsReachTheFlagThroughTheBridge) {
    EXPECT_FALSE(manager->InternetConnectionActive);
    // The result is asserted because a message that finds no receiver would make the following
    // checks meaningless.
    ASSERT_TRUE(device::NativeBridge::SendMessage("InternetConnectivity",
                                                  "InternetConnectionChanged", "true"));
    EXPECT_TRUE(manager->InternetConnectionActive);
    EXPECT_TRUE(log.Contains("Internet connection is available!"));

    device::NativeBridge::SendMessage("InternetConnectivity", "InternetConnectionChanged", "false");
    EXPECT_FALSE(manager->InternetConnectionActive);
    EXPECT_TRUE(log.Contains("Lost internet connection!"));
}

TEST_F(ConnectivityTest, OnlyTheExactTextsChangeTheFlag) {
    // These differ from "true" by case, by a leading space or altogether. The flag starts as
    // false, so the loop proves that none of them switches it on, and the empty log shows that
    // they are ignored silently.
    for (const char* text : {"True", "TRUE", "1", "", " true"}) {
        device::NativeBridge::SendMessage("InternetConnectivity", "InternetConnectionChanged",
                                          text);
        EXPECT_FALSE(manager->InternetConnectionActive) << text;
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ConnectivityTest, OnAndOffSetTheFlagSilently) {
    device::NativeBridge::SendMessage("InternetConnectivity", "InternetConnectionOn");
    EXPECT_TRUE(manager->InternetConnectionActive);
    // Starting the manager keeps the current state: the flag set just before is still true.
    device::NativeBridge::SendMessage("InternetConnectivity", "StartInternetConnectionManager");
    EXPECT_TRUE(manager->InternetConnectionActive);
    device::NativeBridge::SendMessage("InternetConnectivity", "InternetConnectionOff");
    EXPECT_FALSE(manager->InternetConnectionActive);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
