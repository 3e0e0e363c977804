/*
 * Sends messages to game objects by object name, method name and text, and checks which components
 * receive them. Receiver registers two handlers that record what arrives, so each test builds its
 * objects, calls the bridge and reads those records at once, with no frame run in between. The
 * returned bool tells whether the message was delivered.
 */
#include "device/NativeBridge.h"

#include <gtest/gtest.h>

#include "device/NativeMessageReceiver.h"
#include "engine/GameObject.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"

namespace {

class Receiver : public engine::Component, public device::NativeMessageReceiver {
public:
    Receiver() {
        // Appends instead of assigning, so a message delivered twice would read "truetrue" and
        // fail the comparison.
        ExposeNativeMethod("Changed", [this](const std::string& message) { received += message; });
        ExposeNativeMethod("On", [this](const std::string&) { ++ons; });
    }
    std::string received;
    int ons = 0;
};

class NativeBridgeTest : public testsupport::WorldTest {};

TEST_F(NativeBridgeTest, CallsTheNamedMethodOfTheNamedObject) {
    auto* parent = engine::GameObject::Create("Root");
    auto* receiver = engine::GameObject::Create("Connectivity", parent)->AddComponent<Receiver>();
    auto* other = engine::GameObject::Create("Other")->AddComponent<Receiver>();

    EXPECT_TRUE(device::NativeBridge::SendMessage("Connectivity", "Changed", "true"));
    // A path from the root reaches the same child as its bare name, and the text may be left out.
    EXPECT_TRUE(device::NativeBridge::SendMessage("Root/Connectivity", "On"));
    EXPECT_EQ(receiver->received, "true");
    EXPECT_EQ(receiver->ons, 1);
    EXPECT_EQ(other->received, "");
}

TEST_F(NativeBridgeTest, EveryReceiverOnTheObjectRuns) {
    auto* go = engine::GameObject::Create("Target");
    auto* first = go->AddComponent<Receiver>();
    auto* second = go->AddComponent<Receiver>();
    EXPECT_TRUE(device::NativeBridge::SendMessage("Target", "Changed", "x"));
    EXPECT_EQ(first->received, "x");
    EXPECT_EQ(second->received, "x");
}

TEST_F(NativeBridgeTest, UnknownObjectOrMethodIsLoggedAndIgnored) {
    testsupport::LogRecorder log;
    auto* receiver = engine::GameObject::Create("Target")->AddComponent<Receiver>();
    // An inactive object counts as not found, though it has a matching handler.
    engine::GameObject::Create("Hidden")->AddComponent<Receiver>()->gameObject()->SetActive(false);

    EXPECT_FALSE(device::NativeBridge::SendMessage("Missing", "Changed", "true"));
    EXPECT_FALSE(device::NativeBridge::SendMessage("Hidden", "Changed", "true"));
    EXPECT_FALSE(device::NativeBridge::SendMessage("Target", "Nothing", "true"));
    EXPECT_EQ(receiver->received, "");
    EXPECT_EQ(log.CountOfType(engine::LogType::Error), 3);
}

}  // namespace
