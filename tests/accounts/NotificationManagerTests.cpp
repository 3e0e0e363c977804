/*
 * Tests drive a push notification manager end to end: a simulated messaging service supplies
 * tokens and messages, a loopback server records the registration requests, and a real save-game
 * store holds the message pool. The first half follows the token through sign-in, sign-out,
 * rotation, failure and late answers, judged by the bodies the server received and the cached
 * token. The second half delivers payloads and checks which are pooled, in what order, and what
 * survives a restart. Much of the state is static, so a test sets the cached token, consent and
 * readiness before it creates the manager, then signs in and lets the world settle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accounts/CloudServicesManager.h"
#include "accounts/NotificationManager.h"
#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/AppManager.h"
#include "core/UpdateManager.h"
#include "data/CurrenciesData.h"
#include "data/JsonRecord.h"
#include "data/UserData.h"
#include "data/UserFullData.h"
#include "device/AnalyticsServices.h"
#include "device/ConsentStore.h"
#include "device/PreferenceStore.h"
#include "device/SaveGameStore.h"
#include "device/HttpClient.h"
#include "device/Services.h"
#include "device/SimulatedPushMessaging.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "support/LogRecorder.h"
#include "support/LoopbackServer.h"
#include "support/TestWorld.h"

namespace {

using testsupport::ServerAnswer;
using MessageType = MessageData::MessageType;

// The push manager on a scene object, the push simulator, the API client on
// a loopback HTTPS server and a real save-game store in the test's folder.
class NotificationManagerTest : public testsupport::WorldTest {
protected:
    // Points the API client at the loopback server before anything can send a request. It leaves
    // the back end ready and consent granted, so a test for the opposite case switches that one
    // condition off. The manager is not created here, because many tests must first set state that
    // it meets when it starts.
    void SetUp() override {
        server.TrustInClient();
        ApiManager::SetApiUrl(server.baseUrl());
        engine::GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
        device::AnalyticsServices::InstallRecorders();
        // This is the current device token in every test until RotateToken replaces it. A cached
        // "token-A" therefore means nothing changed, while "token-old" means a rotation happened.
        push = &device::Services::Use<device::PushMessaging, device::SimulatedPushMessaging>(
            "token-A");
        CloudServicesManager::IsCloudServicesInitialized = true;
        device::Services::Get<device::ConsentStore>().GrantPushConsent();
    }

    // Call this after the preconditions are in place. The two frames let the component start, so
    // its start-up effects, such as the cleared tray, can be checked as soon as this returns. It
    // can be called again after the old object is destroyed, and then replaces the manager
    // pointer.
    void CreateManager() {
        manager = engine::GameObject::Create("Notifications")->AddComponent<NotificationManager>();
        manager->_debug = true;
        world.RunFrames(2);
    }

    // The player data is stored before the event is raised, so a listener that reads the current
    // player during the event already sees the new account.
    void SignIn(const std::string& id = "me-1") {
        auto player = std::make_shared<UserFullData>();
        player->access_token = "acc-1";
        player->user = std::make_shared<UserData>();
        player->user->id = id;
        UserManager::set_PlayerData(player);
        UserManager::OnUserAuthChange(player, true);
    }
    // Takes hold of the player first, because the event still has to carry the account that is
    // leaving after the stored player data has been cleared.
    void SignOut() {
        auto player = UserManager::PlayerData();
        UserManager::set_PlayerData(nullptr);
        UserManager::OnUserAuthChange(player, false);
    }

    void Settle(double seconds = 1.0) { world.Settle(seconds); }
    // Bodies accumulate from the start of the test or from the last ClearRequests, so expected
    // counts are totals: two sign-ins give 2, not 1 and 1.
    std::vector<std::string> BodiesTo(const char* path) const {
        std::vector<std::string> bodies;
        for (const auto& request : server.RequestsTo("POST", path))
            bodies.push_back(request.body);
        return bodies;
    }
    // A plain substring search, which keeps the tests independent of the body's field names and
    // layout. It needs tokens that are not part of one another, as "token-A", "token-B" and
    // "token-old" are not.
    static bool Mentions(const std::vector<std::string>& bodies, const std::string& token) {
        for (const auto& body : bodies)
            if (body.find(token) != std::string::npos)
                return true;
        return false;
    }

    testsupport::LoopbackServer server;
    testsupport::LogRecorder log;
    // Both pointers are borrowed: the simulator is installed in the services and the manager
    // belongs to its game object. Once a test destroys that object, manager must not be used until
    // CreateManager sets it again.
    device::SimulatedPushMessaging* push = nullptr;
    NotificationManager* manager = nullptr;
};

constexpr const char* kRegister = "/notifications/register";
constexpr const char* kUnregister = "/notifications/unregister";

// The cached token equals the device token, so there is nothing to unregister. Signing out resets
// the registered flag but keeps the cache, which is why the second sign-in sends a second register
// request and still needs no unregister.
TEST_F(NotificationManagerTest, AnUnchangedTokenIsRegisteredOncePerSignInWithoutUnregister) {
    NotificationManager::set_LastCachedPushToken("token-A");
    CreateManager();
    SignIn();
    Settle();
    ASSERT_EQ(BodiesTo(kRegister).size(), 1u);
    EXPECT_TRUE(Mentions(BodiesTo(kRegister), "token-A"));
    EXPECT_TRUE(BodiesTo(kUnregister).empty());
    EXPECT_TRUE(NotificationManager::PushTokenIsRegistered());

    SignOut();
    EXPECT_FALSE(NotificationManager::PushTokenIsRegistered());
    EXPECT_EQ(NotificationManager::LastCachedPushToken(), "token-A");
    SignIn();
    Settle();
    EXPECT_EQ(BodiesTo(kRegister).size(), 2u);
}

TEST_F(NotificationManagerTest, ARotatedTokenUnregistersTheCachedOneAndIsCachedOnCompletion) {
    NotificationManager::set_LastCachedPushToken("token-old");
    CreateManager();
    SignIn();
    Settle();
    ASSERT_EQ(BodiesTo(kUnregister).size(), 1u);
    EXPECT_TRUE(Mentions(BodiesTo(kUnregister), "token-old"));
    EXPECT_EQ(NotificationManager::LastCachedPushToken(), "token-A");

    // A rotation while signed in registers nothing more in this period.
    server.ClearRequests();
    push->RotateToken("token-B");
    Settle();
    EXPECT_TRUE(BodiesTo(kRegister).empty());
    SignOut();
    SignIn();
    Settle();
    // The rotation did not touch the cache, so it still held "token-A" at this sign-in. That is
    // the token to unregister, and "token-B" replaces it once the registration completes.
    EXPECT_TRUE(Mentions(BodiesTo(kUnregister), "token-A"));
    EXPECT_TRUE(Mentions(BodiesTo(kRegister), "token-B"));
    EXPECT_EQ(NotificationManager::LastCachedPushToken(), "token-B");
}

TEST_F(NotificationManagerTest, ARegistrationAnsweredAfterASignOutLeavesTheNextAccountToRegister) {
    NotificationManager::set_LastCachedPushToken("token-A");
    CreateManager();
    auto first = server.Hold("POST", kRegister);
    SignIn("me-1");
    // Waiting until the request is parked at the server guarantees that the sign-out happens while
    // it is in flight, not before it was sent.
    ASSERT_TRUE(world.RunUntil([&] { return first->waiting() == 1; }));
    SignOut();
    // A separate gate for the second account lets the test answer the two requests one at a time,
    // in a chosen order.
    auto second = server.Hold("POST", kRegister);
    SignIn("me-2");
    ASSERT_TRUE(world.RunUntil([&] { return second->waiting() == 1; }));

    first->Open();
    // Only the second account's request is left in flight.
    ASSERT_TRUE(world.RunUntil([] { return device::HttpClient::activeTransfers() == 1; }));
    // The transfer has ended, but its result may still have to reach the manager, so frames run
    // before the check. Otherwise the flag could be false only because the answer had not been
    // handled yet.
    world.RunFrames(2);
    EXPECT_FALSE(NotificationManager::PushTokenIsRegistered());

    second->Open();
    ASSERT_TRUE(world.RunUntil([] { return NotificationManager::PushTokenIsRegistered(); }));
    EXPECT_EQ(BodiesTo(kRegister).size(), 2u);
    // The answer of the first brings no retry of its own.
    world.RunFrames(5);
    EXPECT_EQ(BodiesTo(kRegister).size(), 2u);
}

// The server answers 500 to each register request, so the manager uses up its attempts and stops.
// The longer settle time leaves room for the retries.
TEST_F(NotificationManagerTest, AFailingRegistrationIsRetriedBoundedAndKeepsTheCache) {
    server.Script("POST", kRegister, ServerAnswer::Json(500, R"({"error": "down"})"));
    NotificationManager::set_LastCachedPushToken("token-old");
    CreateManager();
    SignIn();
    Settle(3);
    EXPECT_EQ(BodiesTo(kRegister).size(),
              static_cast<size_t>(NotificationManager::kRegistrationAttempts));
    // Equal counts show that an attempt repeats the unregister along with the register. The old
    // token stays cached through the failures, so a later sign-in can still unregister it.
    EXPECT_EQ(BodiesTo(kUnregister).size(), BodiesTo(kRegister).size());
    EXPECT_EQ(NotificationManager::LastCachedPushToken(), "token-old");
    EXPECT_FALSE(NotificationManager::PushTokenIsRegistered());
}

// The sign-in event comes and goes while the back end is not ready. The manager has to make up for
// it when readiness is announced, with exactly one registration.
TEST_F(NotificationManagerTest, SignInBeforeTheBackEndIsReadyRegistersWhenItBecomesReady) {
    CloudServicesManager::IsCloudServicesInitialized = false;
    CreateManager();
    SignIn();
    Settle();
    EXPECT_FALSE(push->IsInitialized());
    EXPECT_TRUE(BodiesTo(kRegister).empty());

    // The flag is set before the event is raised, so a handler that checks it sees the back end as
    // ready.
    CloudServicesManager::IsCloudServicesInitialized = true;
    CloudServicesManager::OnCloudServicesReady();
    Settle();
    EXPECT_TRUE(push->IsInitialized());
    EXPECT_EQ(BodiesTo(kRegister).size(), 1u);
}

TEST_F(NotificationManagerTest, WithoutConsentThereIsNoModuleAndNoRegistration) {
    device::Services::Get<device::ConsentStore>().RevokePushConsent();
    CreateManager();
    SignIn();
    Settle();
    EXPECT_FALSE(push->IsInitialized());
    // Counts requests to any path, which is stricter than checking the two notification endpoints.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(NotificationManagerTest, ThePushTokenIsNeverLogged) {
    NotificationManager::set_LastCachedPushToken("token-old");
    CreateManager();
    SignIn();
    Settle();
    // Without this line the test would also pass if the manager logged nothing at all. The
    // differing cached token makes both the unregister and the register path run, so both tokens
    // had a chance to appear in the log.
    ASSERT_TRUE(log.Contains("Notification Manager :: "));
    EXPECT_FALSE(log.Contains("token-A"));
    EXPECT_FALSE(log.Contains("token-old"));
}

TEST_F(NotificationManagerTest, FocusPublishesOnlyAChangedDeviceStatus) {
    CreateManager();
    std::vector<bool> published;
    NotificationManager::OnPushNotificationStateChange += [&](bool on) { published.push_back(on); };
    auto& prefs = device::Services::Get<device::PreferenceStore>();

    // Focus is lost and regained with the device setting unchanged: nothing is published and no
    // status is written.
    world.world().SetApplicationFocus(false);
    world.world().SetApplicationFocus(true);
    EXPECT_TRUE(published.empty());
    EXPECT_FALSE(prefs.HasKey(NotificationManager::PUSH_STATUS_KEY));

    world.world().SetApplicationFocus(false);
    push->SetNotificationsEnabled(false);
    world.world().SetApplicationFocus(true);
    EXPECT_EQ(published, std::vector<bool>{false});
    EXPECT_EQ(prefs.GetString(NotificationManager::PUSH_STATUS_KEY), "Denied");

    // Setting the status directly writes it to the preferences but publishes nothing, so the count
    // stays at the one change found on regaining focus.
    NotificationManager::SetPushStatus(NotificationManager::DevicePushServiceStatus::None);
    EXPECT_EQ(published.size(), 1u);
    EXPECT_EQ(prefs.GetString(NotificationManager::PUSH_STATUS_KEY), "None");
}

TEST_F(NotificationManagerTest, AFailingSettingsQueryReachesTheCaller) {
    CreateManager();
    push->SetSettingsQueryFails(true);
    EXPECT_THROW(NotificationManager::IsDevicePushEnabled(), std::runtime_error);
}

// ---- The pool ----

device::PushNotification Pushed(const std::string& extra) {
    device::PushNotification notification;
    notification.data = {{"extra", extra}, {"title", "Hi"}};
    return notification;
}

// The id also serves to make payloads differ, since an identical payload is dropped as a repeat.
std::string FriendSignup(const std::string& type, const std::string& id) {
    return R"({"type": ")" + type + R"(", "name": "Bo", "user_id": ")" + id + R"("})";
}
// Only the coins vary and the other amounts are fixed at zero, so Reward(0) is a reward with
// nothing in it and Reward(5) one with a single usable amount.
std::string Reward(int coins) {
    return R"({"type": "rewarded", "rewards": [{"type": "coins", "amount": )" +
           std::to_string(coins) + R"(}, {"type": "fifty_fifties", "amount": 0},
           {"type": "time_extensions", "amount": 0}]})";
}

std::vector<MessageType> Kinds() {
    std::vector<MessageType> kinds;
    for (const auto& message : NotificationManager::MessagePool())
        kinds.push_back(message->Type);
    return kinds;
}

TEST_F(NotificationManagerTest, KindNamesIgnoreCaseAndUnderscores) {
    CreateManager();
    const char* names[] = {"friend_signup", "FRIEND_SIGNUP", "friendsignup", "Friend_SignUp"};
    int n = 0;
    // The running number gives ids u0 to u3. With equal ids, payloads spelled alike could be
    // dropped as repeats and hide whether the kind name was recognised.
    for (const char* name : names)
        push->Deliver(Pushed(FriendSignup(name, "u" + std::to_string(n++))));
    EXPECT_EQ(Kinds(), std::vector<MessageType>(4, MessageType::FriendSignup));

    // Four deliveries that must leave the pool at 4 without throwing: an unknown kind, text that
    // is not JSON, JSON without a type, and a notification without "extra".
    push->Deliver(Pushed(FriendSignup("friend_sign_off", "x")));
    push->Deliver(Pushed("not json"));
    push->Deliver(Pushed(R"({"name": "no type"})"));
    device::PushNotification foreign;
    foreign.data = {{"title", "other sender"}};
    push->Deliver(foreign);
    EXPECT_EQ(NotificationManager::MessagePool().size(), 4u);
}

TEST_F(NotificationManagerTest, ARepeatedPayloadIsDroppedInOneRun) {
    CreateManager();
    int received = 0;
    NotificationManager::OnMessageReceived += [&](NotificationManager::MessagePtr) { ++received; };
    push->Deliver(Pushed(FriendSignup("friend_signup", "u1")));
    push->Deliver(Pushed(FriendSignup("friend_signup", "u1")));
    EXPECT_EQ(received, 1);
    EXPECT_TRUE(log.Contains("already been received"));
}

// Arrival order is a, reward, b, but the pool must read a, b, reward: a new message is placed
// ahead of a reward at the end. Index 1 is therefore b, both before and after the restart.
TEST_F(NotificationManagerTest, AMessageGoesBeforeATrailingRewardAndThePoolSurvivesARestart) {
    CreateManager();
    push->Deliver(Pushed(FriendSignup("friend_signup", "a")));
    push->Deliver(Pushed(Reward(5)));
    push->Deliver(Pushed(FriendSignup("friend_signup", "b")));
    const std::vector<MessageType> expected = {MessageType::FriendSignup, MessageType::FriendSignup,
                                               MessageType::Rewarded};
    EXPECT_EQ(Kinds(), expected);
    EXPECT_NE(NotificationManager::MessagePool()[1]->JsonStringData.find("\"b\""),
              std::string::npos);

    // A fresh store on the same file, and a manager started again.
    engine::Object::Destroy(manager->gameObject());
    world.RunFrames(1);
    device::Services::Set<device::SaveGameStore>(nullptr);
    CreateManager();
    EXPECT_EQ(Kinds(), expected);
    EXPECT_NE(NotificationManager::MessagePool()[1]->JsonStringData.find("\"b\""),
              std::string::npos);

    NotificationManager::MessagePool()[0]->ChangeStatus(MessageData::MessageStatus::Used);
    // Dropping the store again makes the Load below go through a new one, so it shows what was
    // really saved and not what the old store held in memory.
    device::Services::Set<device::SaveGameStore>(nullptr);
    EXPECT_EQ(Kinds().size(), 2u);
    std::string stored = *device::Services::Get<device::SaveGameStore>().Load(
        NotificationManager::MESSAGES_POOL_SAVE_PATH);
    // The payload is stored as a string inside the pool's JSON, so its quotes are escaped: "a" in
    // the payload appears in the file as \"a\". The search has to look for that escaped form.
    EXPECT_EQ(stored.find("\\\"a\\\""), std::string::npos);
}

// The pool as one array of every message written whole, the way the file has
// always been written: a stored pool must read the same to either way.
std::string PoolWrittenWhole() {
    Json list = Json::array();
    for (const auto& message : NotificationManager::MessagePool())
        list.push_back(JsonRecord::ToJson(*message));
    return list.dump();
}
// A missing file reads as empty text, which cannot match a pool written whole, because even an
// empty list is written as an array. A save that never happened thus fails the comparison.
std::string StoredPool() {
    return device::Services::Get<device::SaveGameStore>()
        .Load(NotificationManager::MESSAGES_POOL_SAVE_PATH)
        .value_or("");
}

TEST_F(NotificationManagerTest, AStatusChangeAmongManyMessagesKeepsTheOthersAsTheyWere) {
    CreateManager();
    AppManager::UserSessionIsRunning = false;
    for (int n = 0; n < 40; ++n) {
        push->Deliver(Pushed(FriendSignup("friend_signup", "u" + std::to_string(n))));
        // True for n = 0, 8, 16, 24 and 32, so 5 chat messages are mixed in among the 40 sign-ups,
        // 45 in all. The session is marked as not running so that the chat messages are pooled.
        if (n % 8 == 0)
            push->Deliver(Pushed(R"({"type": "chat_message_received", "n": )" +
                                 std::to_string(n) + "}"));
    }
    ASSERT_EQ(NotificationManager::MessagePool().size(), 45u);
    // A copy, so the indexes below keep their meaning while the pool itself shrinks.
    const std::vector<NotificationManager::MessagePtr> before = NotificationManager::MessagePool();
    EXPECT_EQ(StoredPool(), PoolWrittenWhole());

    // One being taken up is not stored for itself; the next save writes it
    // with the status it has then, as the whole list always did.
    before[3]->ChangeStatus(MessageData::MessageStatus::Pending);
    // Index 20 is the sign-up of u17, as three chat messages (n = 0, 8, 16) come before it.
    // Removing it leaves 39 sign-ups, the number expected once the chat messages are gone too.
    before[20]->ChangeStatus(MessageData::MessageStatus::Used);
    std::vector<NotificationManager::MessagePtr> kept = before;
    kept.erase(kept.begin() + 20);
    EXPECT_EQ(NotificationManager::MessagePool(), kept);
    EXPECT_EQ(StoredPool(), PoolWrittenWhole());

    NotificationManager::RemoveChatMessages();
    EXPECT_EQ(Kinds(), std::vector<MessageType>(39, MessageType::FriendSignup));
    EXPECT_EQ(StoredPool(), PoolWrittenWhole());

    // A fresh store on the same file and a manager started again read it back.
    const std::string stored = StoredPool();
    engine::Object::Destroy(manager->gameObject());
    world.RunFrames(1);
    device::Services::Set<device::SaveGameStore>(nullptr);
    CreateManager();
    ASSERT_EQ(NotificationManager::MessagePool().size(), 39u);
    // Reading the file and writing it whole again must give the same text, so no field, status or
    // position may be lost on the way.
    EXPECT_EQ(PoolWrittenWhole(), stored);
    // Repeats the change on a pool that was loaded, not delivered, so messages read from the file
    // must also be able to remove themselves and update the store.
    NotificationManager::MessagePool().back()->ChangeStatus(MessageData::MessageStatus::Used);
    EXPECT_EQ(StoredPool(), PoolWrittenWhole());
    EXPECT_EQ(NotificationManager::MessagePool().size(), 38u);
}

TEST_F(NotificationManagerTest, ARewardWithoutAmountsAboveZeroIsDropped) {
    CreateManager();
    push->Deliver(Pushed(Reward(0)));
    EXPECT_TRUE(NotificationManager::MessagePool().empty());
    EXPECT_EQ(log.CountOfType(engine::LogType::Error), 1);
}

// The player data is set without raising the sign-in event, since only the wallet matters here.
// The coins are added on delivery, while the message still enters the pool: an empty wallet and
// Reward(7) give 7.
TEST_F(NotificationManagerTest, ARewardAddsToTheSignedInWalletOnArrival) {
    CreateManager();
    auto player = std::make_shared<UserFullData>();
    player->user = std::make_shared<UserData>();
    player->set_Currencies(std::make_shared<CurrenciesData>());
    UserManager::set_PlayerData(player);
    push->Deliver(Pushed(Reward(7)));
    ASSERT_EQ(NotificationManager::MessagePool().size(), 1u);
    EXPECT_EQ(player->Currencies()->coins, 7);
}

TEST_F(NotificationManagerTest, ChatAndProfileMessagesBeforeTheSessionArePooled) {
    CreateManager();
    // With no session running, chat and profile messages wait in the pool. One is delivered before
    // the sign-in and one after it, so the two must carry different player ids.
    AppManager::UserSessionIsRunning = false;
    push->Deliver(Pushed(R"({"type": "chat_message_received", "chat_item": {}})"));
    SignIn("me-1");
    push->Deliver(Pushed(R"({"type": "profile_changed", "user_id": "u9"})"));
    EXPECT_EQ(NotificationManager::TryGetAllMessageByType(MessageType::ProfileChanged).size(), 1u);
    // Each pooled message remembers who was signed in when it came.
    ASSERT_EQ(NotificationManager::MessagePool().size(), 2u);
    EXPECT_EQ(NotificationManager::MessagePool()[0]->PlayerId, "");
    EXPECT_EQ(NotificationManager::MessagePool()[1]->PlayerId, "me-1");
    // Removes by kind, not by player: the profile message stays.
    NotificationManager::RemoveChatMessages();
    EXPECT_EQ(Kinds(), std::vector<MessageType>{MessageType::ProfileChanged});
}

TEST_F(NotificationManagerTest, ManagerStartClearsTheTray) {
    CreateManager();
    EXPECT_EQ(push->trayClearCount(), 1);
}

}  // namespace
