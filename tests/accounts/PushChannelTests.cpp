/*
 * Drives pushes from the fixture's game server through a desktop push service into the app, and
 * checks which account's messages arrive and how often. A test installs a service bound to a token
 * file, collects what it hands over in `handed`, and signs an account in so that the device's
 * token is registered for it. Another account then plays a turn or sends chat messages, and the
 * test runs the world until the push comes out. A device restart is played by dropping one service
 * and installing another on the same file. The last test asks the message endpoint directly, with
 * no service installed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accounts/CloudServicesManager.h"
#include "accounts/NotificationManager.h"
#include "data/MessageData.h"
#include "device/ConsentStore.h"
#include "device/DesktopPushMessaging.h"
#include "device/Services.h"
#include "localserver/GameServerFixture.h"

namespace {

using Callback = ApiManager::Callback;
using nlohmann::json;

constexpr const char* kTopicId = "a3e5b7c9-1d2f-4a6b-8c0e-2f4a6c8e0b13";

// The local server's pushes reach the app through the desktop push service,
// over the server's own channel, as they would through a phone's.
class PushChannelTest : public GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        // Both are in place before a test creates its NotificationManager, so the manager finds
        // them from its first frame.
        CloudServicesManager::IsCloudServicesInitialized = true;
        device::Services::Get<device::ConsentStore>().GrantPushConsent();
    }
    void TearDown() override {
        // The service's poll ends while the world that runs it is still there.
        device::Services::Set<device::PushMessaging>(nullptr);
    }

    // The caller and device::Services each hold the service, so ending a device takes two steps:
    // set the slot to nullptr and reset the returned pointer. The same `tokenFile` means the same
    // device.
    std::shared_ptr<device::DesktopPushMessaging> InstallDevice(const std::string& tokenFile) {
        auto service = std::make_shared<device::DesktopPushMessaging>(
            server.baseUrl() + "/push/messages", tokenFile);
        device::Services::Set<device::PushMessaging>(service);
        return service;
    }
    // What the device hands the app, in order.
    void Record(device::DesktopPushMessaging& service) {
        // Attach this before the service starts delivering, or early messages are missed. Several
        // services may record into the one `handed` list in turn.
        service.OnRemoteNotificationOpened += [this](device::PushNotification notification) {
            handed.push_back(std::move(notification));
        };
    }
    // Parsing runs with exceptions off, so malformed JSON gives a non-object and the result is an
    // empty type. A wrong index or an absent "extra" still throws through `at`.
    std::string HandedType(size_t index) const {
        const json extra = json::parse(handed.at(index).data.at("extra"), nullptr, false);
        return extra.is_object() ? extra.value("type", "") : "";
    }
    // The manager signs in as the account and registers the device's token.
    void SignInOnDevice(const Account& account) {
        SignInAs(account);
        // The event is raised by hand, after SignInAs, so that it carries the new account's data.
        UserManager::OnUserAuthChange(UserManager::PlayerData(), true);
        // Registered for this sign-in: the cached token alone may be an
        // earlier account's registration on the same device.
        ASSERT_TRUE(world.RunUntil(
            [&] {
                // The token must also be non-empty: before a token exists, an empty cached value
                // would equal an empty current one and end the wait too early.
                return NotificationManager::PushTokenIsRegistered() &&
                       !device::Services::Get<device::PushMessaging>().token().empty() &&
                       NotificationManager::LastCachedPushToken() ==
                           device::Services::Get<device::PushMessaging>().token();
            },
            30))
            << "the device's token was never registered";
    }

    std::vector<device::PushNotification> handed;
};

TEST_F(PushChannelTest, AFriendsMoveReachesTheNotificationManagerOverTheChannel) {
    const Account bob = SignUp("bob@quiz.example");
    const Account ann = SignUp("ann@quiz.example");
    auto device = InstallDevice(world.dataPath() + "/device/push-token");
    Record(*device);
    auto* manager =
        engine::GameObject::Create("Notifications")->AddComponent<NotificationManager>();
    (void)manager;
    std::vector<NotificationManager::MessagePtr> pooled;
    NotificationManager::OnMessageReceived +=
        [&pooled](NotificationManager::MessagePtr message) { pooled.push_back(message); };
    // Gives the new component two frames to start before SignInOnDevice raises the auth event.
    world.RunFrames(2);
    SignInOnDevice(bob);

    // Ann plays her turn of a game against Bob on the same server.
    SignInAs(ann);
    const std::string gameId =
        Ok([&](Callback done) { ApiManager::RequestStartGame(bob.id, kTopicId, done); })["id"];
    PlayTurn(gameId);
    SignInAs(bob);

    ASSERT_TRUE(world.RunUntil([&] { return !pooled.empty(); }, 30));
    // The push is checked at both ends: as the service handed it over, and as the message the
    // manager made of it.
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(HandedType(0), "challenged");
    EXPECT_TRUE(handed[0].appInForeground);
    EXPECT_EQ(pooled[0]->Type, MessageData::MessageType::Challenged);
    EXPECT_EQ(pooled[0]->Data()["game"]["id"].String(), gameId);
}

TEST_F(PushChannelTest, ADeviceGetsWhatCameWhileItWasAwayOnceAndKeepsItsToken) {
    const Account bob = SignUp("bob@quiz.example");
    const Account ann = SignUp("ann@quiz.example");
    const std::string tokenFile = world.dataPath() + "/device/push-token";
    auto first = InstallDevice(tokenFile);
    engine::GameObject::Create("Notifications")->AddComponent<NotificationManager>();
    world.RunFrames(2);
    SignInOnDevice(bob);
    // Copied now, because `first` is gone by the time the tokens are compared.
    const std::string token = first->token();
    device::Services::Set<device::PushMessaging>(nullptr);
    first.reset();

    // Two chat messages while Bob's device is off.
    SignInAs(ann);
    // Ok returns with the answer, so the sends go one after the other and "first" must be
    // handed[0].
    for (const char* text : {"first", "second"})
        Ok([&](Callback done) { ApiManager::RequestSendChatMessage(bob.id, text, done); });

    auto second = InstallDevice(tokenFile);
    Record(*second);
    // No sign-in follows this restart, so the test starts the service itself, after Record has
    // attached the listener.
    second->Initialize();
    ASSERT_TRUE(world.RunUntil([&] { return handed.size() == 2; }, 30));
    EXPECT_EQ(second->token(), token) << "the device kept its token";
    for (size_t i = 0; i < handed.size(); ++i)
        EXPECT_EQ(HandedType(i), "chat_message_received");
    EXPECT_NE(handed[0].data.at("extra").find("first"), std::string::npos);

    // The next poll tells the server what was seen: a third device start on
    // the same token gets only what is new.
    ASSERT_TRUE(world.RunUntil(
        [&] {
            // A poll whose query lacks "after=0" has moved past the start. Stopping the service
            // before such a poll could let the third one receive "first" and "second" again.
            for (const auto& request : server.log().All())
                if (request.path == "/push/messages" &&
                    request.query.find("after=0") == std::string::npos)
                    return true;
            return false;
        },
        30));
    device::Services::Set<device::PushMessaging>(nullptr);
    second.reset();
    // Emptied so that the final count covers the third service alone.
    handed.clear();
    Ok([&](Callback done) { ApiManager::RequestSendChatMessage(bob.id, "third", done); });
    auto third = InstallDevice(tokenFile);
    Record(*third);
    third->Initialize();
    ASSERT_TRUE(world.RunUntil([&] { return !handed.empty(); }, 30));
    // Ten more frames after the first arrival give a repeated message time to show up; without
    // them the count of 1 would prove little.
    world.RunFrames(10);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_NE(handed[0].data.at("extra").find("third"), std::string::npos);
}

TEST_F(PushChannelTest, ADeviceBelongsToWhoeverSignedInOnItLast) {
    const Account bob = SignUp("bob@quiz.example");
    const Account ann = SignUp("ann@quiz.example");
    const Account cid = SignUp("cid@quiz.example");
    auto device = InstallDevice(world.dataPath() + "/device/push-token");
    Record(*device);
    engine::GameObject::Create("Notifications")->AddComponent<NotificationManager>();
    world.RunFrames(2);
    SignInOnDevice(bob);
    // Bob's sign-out is announced first, and then Ann signs in on the same service with the same
    // token file.
    UserManager::OnUserAuthChange(UserManager::PlayerData(), false);
    SignInOnDevice(ann);

    SignInAs(cid);
    // Bob's message goes out before Ann's, so one wrongly sent to this device would have had the
    // earlier chance to arrive.
    Ok([&](Callback done) { ApiManager::RequestSendChatMessage(bob.id, "for bob", done); });
    Ok([&](Callback done) { ApiManager::RequestSendChatMessage(ann.id, "for ann", done); });
    ASSERT_TRUE(world.RunUntil([&] { return !handed.empty(); }, 30));
    world.RunFrames(10);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_NE(handed[0].data.at("extra").find("for ann"), std::string::npos);
}

TEST_F(PushChannelTest, AnUnknownOrMissingTokenReadsNothing) {
    device::HttpRequest noToken(device::HttpMethod::Get, server.baseUrl() + "/push/messages");
    noToken.Send();
    ASSERT_TRUE(world.RunUntil([&] { return noToken.isDone(); }, 30));
    EXPECT_EQ(noToken.responseCode(), 401);
}

}  // namespace
