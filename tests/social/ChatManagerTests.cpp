/*
 * Drives the chat manager through its static interface and compares what comes out: the cached
 * lists, the stored unread count, the events raised and the requests sent. Input arrives as
 * pushes, scripted server answers and sign-in changes. ChatEvents writes events into one list, so
 * a test checks their order together with their arguments. ChatManagerTest signs in "me" once the
 * manager exists, while ChatManagerStartTest signs nobody in and creates the manager late, so that
 * its tests can subscribe and store a count beforehand.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "accounts/NotificationManager.h"
#include "accounts/UserManager.h"
#include "data/BaseUserData.h"
#include "device/PreferenceStore.h"
#include "device/Services.h"
#include "engine/GameObject.h"
#include "social/ChatFixture.h"

namespace {

using ChatList = ChatManager::ChatList;
using ConversationList = ChatManager::ConversationList;
using UserList = ChatManager::UserList;

int StoredCount() {
    // The key has to match the manager's own, spelling included. The default of -1 tells a count
    // that was never stored from a stored 0.
    return device::Services::Get<device::PreferenceStore>().GetInt("unread-chat-meassages", -1);
}

// Records the chat manager's events, as "name:args". Only a listener of both
// new-conversation and new-message events counts as the shown chat screen,
// so the recorder takes the second only when it stands for the screen.
struct ChatEvents {
    // Only events raised after construction are recorded, so the place where a test creates its
    // recorder decides what the expected list starts with.
    explicit ChatEvents(bool asShownScreen = false) {
        ChatManager::OnConversationsOrderChange += [this](int from, int to) {
            seen.push_back("order:" + std::to_string(from) + ">" + std::to_string(to));
        };
        if (asShownScreen)
            ChatManager::OnNewConversationAdded += [this](ConversationPtr conversation) {
                seen.push_back("conversation:" + conversation->UserData->id);
            };
        ChatManager::OnConversationRemoved += [this](ConversationPtr conversation) {
            // A removed conversation may have no user; the entry is then just "removed:".
            seen.push_back("removed:" + (conversation->UserData ? conversation->UserData->id : ""));
        };
        ChatManager::OnNewMessageAdded += [this](std::string userId, ChatPtr chat) {
            seen.push_back("message:" + userId + ":" + chat->id);
        };
        ChatManager::OnCachedMessagesCountChange +=
            [this](int count) { seen.push_back("count:" + std::to_string(count)); };
    }
    using ConversationPtr = ChatManager::ConversationPtr;
    using ChatPtr = ChatManager::ChatPtr;
    std::vector<std::string> seen;
};

class ChatManagerTest : public ChatFixture {
protected:
    // The base SetUp comes first, so the manager already exists when the sign-in is broadcast.
    void SetUp() override {
        ChatFixture::SetUp();
        SignIn("me");
    }
    static std::vector<std::string> Ids(const ChatList& chats) {
        std::vector<std::string> ids;
        for (const auto& chat : chats)
            ids.push_back(chat->id);
        return ids;
    }
};

TEST_F(ChatManagerTest, PushFromANewUserFilesAManualConversationAndCountsItUnread) {
    ChatEvents events;
    ChatManager::ReceiveMessage(ChatPush(ChatJson("m1", "bea", "me", "2024-05-01T10:00:00Z")));

    ASSERT_EQ(ListedUsers(), std::vector<std::string>{"bea"});
    ConversationPtr conversation = ChatManager::ConversationsList.front();
    EXPECT_EQ(conversation->id, "manual");
    EXPECT_EQ(conversation->unread_count, 1);
    EXPECT_EQ(conversation->message, "hi");
    // Shared pointers compare by address, so this asks for the directory's own user object and not
    // an equal copy.
    EXPECT_EQ(conversation->UserData, UserManager::GetUser("bea"));
    EXPECT_TRUE(ChatManager::HasConversation("bea"));
    EXPECT_FALSE(ChatManager::ConversationsList.front()->Messages.empty());
    EXPECT_FALSE(ChatManager::ChatDictionary["bea"].front()->PlayerIsSender);
    EXPECT_EQ(ChatManager::UnreadMessages.size(), 1u);
    EXPECT_EQ(StoredCount(), 1);
    // The missing "conversation:" entry proves nothing about that event, since this recorder does
    // not subscribe to it. What is fixed is that the message is announced before the count.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"message:bea:m1", "count:1"}));
}

TEST_F(ChatManagerTest, WhileTheChatScreenListensNothingIsCountedUnread) {
    ChatEvents events(true);
    // Starting from 2 tells an untouched count from one that was reset to 0 or never stored. The
    // recorder is already listening and the expected list has no "count:2", so the setter itself
    // raises no event.
    ChatManager::set_UnreadMessagesCount(2);
    ChatManager::ReceiveMessage(ChatPush(ChatJson("m1", "bea", "me", "2024-05-01T10:00:00Z")));
    EXPECT_EQ(ListedUsers(), std::vector<std::string>{"bea"});
    EXPECT_EQ(StoredCount(), 2);
    EXPECT_TRUE(ChatManager::UnreadMessages.empty());
    EXPECT_EQ(events.seen, (std::vector<std::string>{"conversation:bea", "message:bea:m1"}));
}

TEST_F(ChatManagerTest, ConversationsLoadNewestFirstWithoutThePlayerAndWithoutDuplicates) {
    // By time the order would be bea (5 May), dan, cid, the player's own entry, bea (1 May). The
    // entry from "me" to "me" is dropped and the later bea gives way to the older one, which
    // leaves dan, cid, bea. The count of 4 is given to the older bea alone, so it shows which of
    // the two survived.
    InternalResponse answer =
        LoadConversations({ConversationJson("me", "cid", "2024-05-03T00:00:00Z"),
                           ConversationJson("bea", "me", "2024-05-01T00:00:00Z", 4),
                           ConversationJson("me", "me", "2024-05-02T00:00:00Z"),
                           ConversationJson("dan", "me", "2024-05-04T00:00:00Z"),
                           ConversationJson("me", "bea", "2024-05-05T00:00:00Z")});
    ASSERT_EQ(answer.Result, Internal::Completed);
    EXPECT_EQ(ListedUsers(), (std::vector<std::string>{"dan", "cid", "bea"}));
    // Of the two conversations with bea the older one stays.
    EXPECT_EQ(ChatManager::ConversationsDictionary.at("bea")->unread_count, 4);
    EXPECT_TRUE(log.Contains("Already has a conversation data for user: bea"));
    // The lists hold shared pointers, so equality means that the answer carries the cached
    // conversation objects themselves.
    EXPECT_EQ(std::any_cast<ConversationList>(answer.Data), ChatManager::ConversationsList);

    // From the cache at once, without a request.
    server.ClearRequests();
    bool answeredAtOnce = false;
    EXPECT_TRUE(ChatManager::GetConversations(false, [&](InternalResponse cached) {
        answeredAtOnce = cached.Result == Internal::Completed &&
                         std::any_cast<ConversationList>(cached.Data).size() == 3;
    }));
    // Checked without running the world in between, so it holds only if the callback was called
    // inside GetConversations.
    EXPECT_TRUE(answeredAtOnce);

    // A forced load replaces the cache and does not merge into it: an empty page leaves no
    // conversations.
    answer = LoadConversations({});
    EXPECT_EQ(answer.Result, Internal::Completed);
    EXPECT_TRUE(ChatManager::ConversationsList.empty());
    EXPECT_FALSE(ChatManager::HasConversations());
}

TEST_F(ChatManagerTest, FailedConversationLoadsAnswerTheirErrorAndKeepTheCache) {
    // One conversation is cached first, so a failed load that cleared or replaced the list would
    // show.
    LoadConversations({ConversationJson("bea", "me", "2024-05-01T00:00:00Z")});
    // An empty message means that the text is not fixed, but the answer must still carry some
    // readable message.
    struct Case {
        ServerAnswer answer;
        Internal result;
        std::string message;
    };
    // The cases are an error status, a success whose JSON is cut off, and a success with valid
    // JSON of the wrong shape. Only the first counts as a network error; the other two reached the
    // client and failed while being read.
    const std::vector<Case> cases = {
        {ServerAnswer::Json(500, R"({"error": "boom"})"), Internal::NetworkError,
         "Couldn't get conversations from API"},
        {ServerAnswer::Json(200, R"({"items": )"), Internal::InternalError, ""},
        {ServerAnswer::Json(200, R"([1, 2])"), Internal::InternalError, ""},
    };
    for (const auto& c : cases) {
        // Scripting a route again has to replace its earlier answer, here the page that filled the
        // cache.
        server.Script("GET", "/chat/conversations", c.answer);
        InternalResponse answer = Await([](ChatManager::InternalCallback done) {
            ChatManager::GetConversations(true, std::move(done));
        });
        EXPECT_EQ(answer.Result, c.result);
        if (!c.message.empty())
            EXPECT_EQ(answer.MessageInReadableFormat.value_or(""), c.message);
        else
            EXPECT_FALSE(answer.MessageInReadableFormat.value_or("").empty());
        EXPECT_EQ(ListedUsers(), std::vector<std::string>{"bea"});
    }
}

TEST_F(ChatManagerTest, AMessageMovesItsConversationToTheTop) {
    LoadConversations({ConversationJson("a", "me", "2024-05-01T00:00:00Z"),
                       ConversationJson("b", "me", "2024-05-02T00:00:00Z"),
                       ConversationJson("c", "me", "2024-05-03T00:00:00Z"),
                       ConversationJson("d", "me", "2024-05-04T00:00:00Z")});
    ASSERT_EQ(ListedUsers(), (std::vector<std::string>{"d", "c", "b", "a"}));
    // Created after the load, so the list starts with the events of the first push.
    ChatEvents events;
    ChatManager::ReceiveMessage(ChatPush(ChatJson("m1", "a", "me", "2024-05-05T00:00:00Z", "yo")));
    EXPECT_EQ(ListedUsers(), (std::vector<std::string>{"a", "d", "c", "b"}));
    EXPECT_EQ(ChatManager::ConversationsDictionary.at("a")->message, "yo");
    EXPECT_EQ(ChatManager::ConversationsDictionary.at("a")->unread_count, 1);
    ChatManager::ReceiveMessage(ChatPush(ChatJson("m2", "a", "me", "2024-05-06T00:00:00Z")));
    // The list was d, c, b, a, so the first message moves "a" from index 3 to 0. The second finds
    // it on top already and the order event is still raised, as 0>0; a listener has to cope with a
    // move that changes nothing. In both rounds the order event comes before the message and the
    // count.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"order:3>0", "message:a:m1", "count:1",
                                                     "order:0>0", "message:a:m2", "count:2"}));
}

TEST_F(ChatManagerTest, MessagesAreFiledInTimeOrder) {
    const std::string chat = "bea";
    auto push = [](const std::string& id, const std::string& time) {
        ChatManager::ReceiveMessage(ChatPush(ChatJson(id, "bea", "me", time)));
    };
    // The ids repeat the hour of each message, so the expected list reads as a list of times. The
    // pushes arrive out of order on purpose: filing by arrival would give t10, t12, t11, t09,
    // t12b.
    push("t10", "2024-05-01T10:00:00Z");
    push("t12", "2024-05-01T12:00:00Z");
    push("t11", "2024-05-01T11:00:00Z");   // older than the newest: in between
    push("t09", "2024-05-01T09:00:00Z");   // older than all: at the front
    push("t12b", "2024-05-01T12:00:00Z");  // as old as the newest: after it
    EXPECT_EQ(Ids(ChatManager::ChatDictionary.at(chat)),
              (std::vector<std::string>{"t09", "t10", "t11", "t12", "t12b"}));
}

TEST_F(ChatManagerTest, ChatMessagesLoadOldestFirstAndMarkTheConversationRead) {
    LoadConversations({ConversationJson("bea", "me", "2024-05-01T00:00:00Z", 3)});
    // This message is cached before the load and missing from the server's page. The result holds
    // only m1 to m3, so a forced load replaces the cached chat and does not add to it.
    ChatManager::ReceiveMessage(ChatPush(ChatJson("old", "bea", "me", "2024-04-01T00:00:00Z")));
    // The page lists the newest message first, the reverse of the order in which the manager keeps
    // a chat.
    server.Script(
        "GET", "/chat/bea",
        ServerAnswer::Json(200, PageJson({ChatJson("m3", "bea", "me", "2024-05-03T00:00:00Z"),
                                          ChatJson("m2", "me", "bea", "2024-05-02T00:00:00Z"),
                                          ChatJson("m1", "bea", "me", "2024-05-01T00:00:00Z")})));
    InternalResponse answer = Await([](ChatManager::InternalCallback done) {
        ChatManager::GetChatMessages("bea", true, std::move(done));
    });
    ASSERT_EQ(answer.Result, Internal::Completed);
    const ChatList messages = std::any_cast<ChatList>(answer.Data);
    EXPECT_EQ(Ids(messages), (std::vector<std::string>{"m1", "m2", "m3"}));
    EXPECT_FALSE(messages[0]->PlayerIsSender);
    EXPECT_TRUE(messages[1]->PlayerIsSender);
    const ConversationPtr& conversation = ChatManager::ConversationsDictionary.at("bea");
    EXPECT_EQ(Ids(conversation->Messages), Ids(messages));
    // Loading the messages is enough to clear the count of 3; the conversation is never selected
    // in this test.
    EXPECT_EQ(conversation->unread_count, 0);

    // From the cache at once; never for a user without a cached chat.
    bool cached = false;
    EXPECT_TRUE(ChatManager::GetChatMessages("bea", false, [&](InternalResponse r) {
        cached = std::any_cast<ChatList>(r.Data).size() == 3;
    }));
    EXPECT_TRUE(cached);
    bool called = false;
    // A false return means that the cache has no answer and the callback will not be called. The
    // wait below gives a late call time to show up.
    EXPECT_FALSE(
        ChatManager::GetChatMessages("zed", false, [&](InternalResponse) { called = true; }));
    Settle(0.2);
    EXPECT_FALSE(called);

    // A broken page leaves the chat as it was.
    server.Script("GET", "/chat/bea", ServerAnswer::Json(200, "{\"items\": 5"));
    answer = Await([](ChatManager::InternalCallback done) {
        ChatManager::GetChatMessages("bea", true, std::move(done));
    });
    EXPECT_EQ(answer.Result, Internal::InternalError);
    // The count of 3 is that of the last good load, so the page is read completely before the
    // cached chat is changed.
    EXPECT_EQ(ChatManager::ChatDictionary.at("bea").size(), 3u);
    server.Script("GET", "/chat/bea", ServerAnswer::Json(404, R"({"error": "not_found"})"));
    answer = Await([](ChatManager::InternalCallback done) {
        ChatManager::GetChatMessages("bea", true, std::move(done));
    });
    // A 404 is reported as a network error too, although the server did answer.
    EXPECT_EQ(answer.Result, Internal::NetworkError);
    EXPECT_EQ(answer.MessageInReadableFormat.value_or(""), "Couldn't get chat messages from API");
}

TEST_F(ChatManagerTest, TheFirstMessageSentToAConnectionFilesTheSelectedConversation) {
    std::shared_ptr<BaseUserData> bea = UserManager::GetUser("bea");
    // For a user without a conversation this makes one that is selected but not yet cached, so
    // opening a chat and leaving it again adds nothing to the list.
    ChatManager::SetConversationByUser(bea);
    ConversationPtr selected = ChatManager::SelectedConversation();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->id, "manual");
    EXPECT_TRUE(selected->IsSelected());
    EXPECT_FALSE(ChatManager::HasConversation("bea")) << "not cached before a message is sent";

    server.Script(
        "POST", "/chat",
        ServerAnswer::Json(201, ChatJson("s1", "me", "bea", "2024-05-01T00:00:00Z", "hello")));
    ChatEvents events(true);
    InternalResponse answer = Await([&](ChatManager::InternalCallback done) {
        // The wrapper writes "answer" into the same list as the events. That is how the test can
        // tell that the new conversation and its message are announced before the sender's
        // callback runs.
        ChatManager::SendMessage("bea", "hello", [&events, done](InternalResponse r) {
            events.seen.push_back("answer");
            done(std::move(r));
        });
    });
    ASSERT_EQ(answer.Result, Internal::Completed);
    EXPECT_TRUE(std::any_cast<ChatPtr>(answer.Data)->PlayerIsSender);
    EXPECT_EQ(ListedUsers(), std::vector<std::string>{"bea"});
    // The selected object itself is filed, not a second one for the same user, so code holding the
    // selection keeps seeing the cached conversation.
    EXPECT_EQ(ChatManager::ConversationsList.front(), selected);
    // The player's own message does not count as unread.
    EXPECT_EQ(selected->unread_count, 0);
    EXPECT_EQ(ChatManager::SelectedConversation(), selected);
    EXPECT_EQ(events.seen,
              (std::vector<std::string>{"conversation:bea", "message:bea:s1", "answer"}));
    const auto sent = server.RequestsTo("POST", "/chat");
    ASSERT_EQ(sent.size(), 1u);
    // Compared as parsed JSON, so key order and spacing in the body do not matter.
    EXPECT_EQ(nlohmann::json::parse(sent[0].body),
              nlohmann::json({{"to", "bea"}, {"message", "hello"}}));

    server.Script("POST", "/chat", ServerAnswer::Json(503, "{}"));
    answer = Await([](ChatManager::InternalCallback done) {
        ChatManager::SendMessage("bea", "again", std::move(done));
    });
    EXPECT_EQ(answer.Result, Internal::NetworkError);
    EXPECT_EQ(answer.MessageInReadableFormat.value_or(""),
              "Couldn't connect API to send the message");
}

TEST_F(ChatManagerTest, SelectingAConversationMarksItReadAndMovesTheFlag) {
    // Both counts start above zero, otherwise the checks for 0 after selecting would pass without
    // any change.
    LoadConversations({ConversationJson("a", "me", "2024-05-01T00:00:00Z", 2),
                       ConversationJson("b", "me", "2024-05-02T00:00:00Z", 5)});
    ConversationPtr a = ChatManager::ConversationsDictionary.at("a");
    ConversationPtr b = ChatManager::ConversationsDictionary.at("b");
    ChatManager::SetConversation(a);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_EQ(a->unread_count, 0);
    ChatManager::SetConversation(b);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    EXPECT_EQ(b->unread_count, 0);

    // The open chat's messages add no unread mark.
    ChatManager::ReceiveMessage(ChatPush(ChatJson("m1", "b", "me", "2024-05-03T00:00:00Z")));
    EXPECT_EQ(b->unread_count, 0);
    // Null is a valid argument: it ends the selection and clears the flag on the conversation that
    // had it.
    ChatManager::SetConversation(nullptr);
    EXPECT_FALSE(b->IsSelected());
    EXPECT_FALSE(ChatManager::SelectedConversation());
}

TEST_F(ChatManagerTest, MarkReadPostsTheIdsAndClearsTheCountOnSuccessOnly) {
    LoadConversations({ConversationJson("bea", "me", "2024-05-01T00:00:00Z", 2)});
    ConversationPtr bea = ChatManager::ConversationsDictionary.at("bea");
    server.Script("POST", "/chat/{id}/mark_read", ServerAnswer::Json(500, "{}"));
    ChatManager::MarkChatRead("bea", {"m1", "m2"});
    // A fixed wait, because the expected result is that nothing changes and there is no condition
    // to wait for. The successful call below can wait for the count to reach 0 instead.
    Settle();
    EXPECT_EQ(bea->unread_count, 2);
    server.Script("POST", "/chat/{id}/mark_read", ServerAnswer::Json(200, "{}"));
    ChatManager::MarkChatRead("bea", {"m1", "m2"});
    ASSERT_TRUE(world.RunUntil([&] { return bea->unread_count == 0; }, 20));
    const auto posted = server.RequestsTo("POST", "/chat/bea/mark_read");
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // posted. The last request is the one that matters, as the failed attempt went to the same
    // path.
    ASSERT_FALSE(posted.empty());
    // The body is a bare JSON array of the message ids, compared as exact text.
    EXPECT_EQ(posted.back().body, R"(["m1","m2"])");
}

TEST_F(ChatManagerTest, AvailableConnectionsLeaveOutUsersWithAConversation) {
    LoadConversations({ConversationJson("bea", "me", "2024-05-01T00:00:00Z")});
    // A connection can name the player on either side, and the other side is the candidate: ann
    // from "to", bea and cid from "from". Bea already has a conversation, so ann and cid remain,
    // in page order.
    server.Script("GET", "/connections",
                  ServerAnswer::Json(200, PageJson({R"({"from": "me", "to": "ann"})",
                                                    R"({"from": "bea", "to": "me"})",
                                                    R"({"from": "cid", "to": "me"})"})));
    InternalResponse answer = Await([](ChatManager::InternalCallback done) {
        ChatManager::GetAvailableConnections(std::move(done));
    });
    ASSERT_EQ(answer.Result, Internal::Completed);
    std::vector<std::string> ids;
    for (const auto& user : std::any_cast<UserList>(answer.Data))
        ids.push_back(user->id);
    EXPECT_EQ(ids, (std::vector<std::string>{"ann", "cid"}));

    server.Script("GET", "/connections", ServerAnswer::Json(502, "{}"));
    answer = Await([](ChatManager::InternalCallback done) {
        ChatManager::GetAvailableConnections(std::move(done));
    });
    EXPECT_EQ(answer.Result, Internal::NetworkError);
    EXPECT_EQ(answer.MessageInReadableFormat.value_or(""), "Couldn't get connections from API");
}

TEST_F(ChatManagerTest, SignInReplaysPooledChatMessagesInPoolOrder) {
    // With nobody signed in the two pushes below are not processed and wait in the pool.
    SignOut();
    NotificationManager::AddAndTryProcessMessage(
        ChatPush(ChatJson("p1", "bea", "me", "2024-05-01T00:00:00Z")));
    NotificationManager::AddAndTryProcessMessage(
        ChatPush(ChatJson("p2", "cid", "me", "2024-05-02T00:00:00Z")));
    ASSERT_EQ(NotificationManager::MessagePool().size(), 2u);
    // Subscribed before the sign-in, because the replay happens during the broadcast.
    ChatEvents events;
    SignIn("me");
    // The pool is replayed from its front: bea is filed first, then cid, whose newer conversation
    // goes on top. The reverse replay would also swap the messages in the event list below.
    EXPECT_EQ(ListedUsers(), (std::vector<std::string>{"cid", "bea"}));
    EXPECT_TRUE(NotificationManager::MessagePool().empty());
    EXPECT_EQ(StoredCount(), 2);
    EXPECT_EQ(events.seen,
              (std::vector<std::string>{"message:bea:p1", "count:1", "message:cid:p2", "count:2"}));

    // A second broadcast of the same period does not process messages twice.
    SignIn("me");
    NotificationManager::OnMessageReceived(
        ChatPush(ChatJson("p3", "bea", "me", "2024-05-03T00:00:00Z")));
    // Two messages are p1 and p3. If the second sign-in had made the manager listen twice, p3
    // would be filed twice and the size would be 3.
    EXPECT_EQ(ChatManager::ChatDictionary.at("bea").size(), 2u);
}

TEST_F(ChatManagerTest, PooledChatMessagesAreReplayedOnlyToTheAccountTheyArrivedFor) {
    SignOut();
    // Pooled with nobody signed in: the chat item's recipient owns it.
    NotificationManager::AddAndTryProcessMessage(ChatPush(ChatJson("p1", "bea", "me", "2024-05-01T00:00:00Z")));
    // Pooled in an earlier run while "me" was signed in.
    auto stamped = ChatPush(ChatJson("p2", "cid", "me", "2024-05-02T00:00:00Z"));
    stamped->PlayerId = "me";
    NotificationManager::AddAndTryProcessMessage(stamped);
    ASSERT_EQ(NotificationManager::MessagePool().size(), 2u);

    // Neither message belongs to "you". They have to stay in the pool and not be dropped, since
    // the later sign-in of "me" must still find both.
    SignIn("you");
    EXPECT_TRUE(ListedUsers().empty());
    EXPECT_TRUE(ChatManager::ChatDictionary.empty());
    EXPECT_EQ(NotificationManager::MessagePool().size(), 2u);

    SignOut();
    SignIn("me");
    EXPECT_EQ(ListedUsers(), (std::vector<std::string>{"cid", "bea"}));
    EXPECT_TRUE(NotificationManager::MessagePool().empty());
}

TEST_F(ChatManagerTest, AnUnreadablePushIsLoggedAndStaysInThePool) {
    // In turn: no chat item, a chat item that is not an object, one without a sender, and text
    // that is not JSON.
    const std::vector<std::string> payloads = {
        R"({"text": "no chat item"})",
        R"({"chat_item": 5})",
        R"({"chat_item": {"id": "x", "to": "me", "message": "from nobody"}})",
        "not json",
    };
    for (const auto& payload : payloads) {
        auto broken = std::make_shared<MessageData>();
        broken->Type = MessageData::MessageType::ChatMessageReceived;
        broken->JsonStringData = payload;
        NotificationManager::AddAndTryProcessMessage(broken);
    }
    // Exactly one log line for each payload, so adding a message does not retry those already
    // waiting. If each add went through the whole pool, the four payloads would log 1 + 2 + 3 + 4
    // = 10 lines.
    EXPECT_EQ(log.Count("Couldn't process chat message! Msg: "), static_cast<int>(payloads.size()));
    EXPECT_EQ(NotificationManager::MessagePool().size(), payloads.size());
    EXPECT_TRUE(ChatManager::ConversationsList.empty());

    // Other kinds are not the chat's business.
    auto reward = ChatPush(ChatJson("x", "bea", "me", "2024-05-01T00:00:00Z"));
    // The payload is a valid chat item and only the type differs, so it must be the type that
    // keeps the message out.
    reward->Type = MessageData::MessageType::Nudged;
    NotificationManager::OnMessageReceived(reward);
    EXPECT_TRUE(ChatManager::ConversationsList.empty());
}

TEST_F(ChatManagerTest, BlockingRemovesTheConversationButKeepsItsMessages) {
    ChatManager::ReceiveMessage(ChatPush(ChatJson("m1", "bea", "me", "2024-05-01T00:00:00Z")));
    ChatManager::ReceiveMessage(ChatPush(ChatJson("m2", "cid", "me", "2024-05-01T00:00:00Z")));
    ChatEvents events;
    server.Script("PUT", "/users/{id}/block", ServerAnswer::Json(200, "{}"));
    InternalResponse answer = Await([](ChatManager::InternalCallback done) {
        // The block goes through the user manager; the chat manager has to react to it without
        // being called by the test.
        UserManager::BlockUser(UserManager::GetUser("bea"), std::move(done));
    });
    ASSERT_EQ(answer.Result, Internal::Completed);
    // The removal is the only event. No count is announced, although bea's message was counted
    // unread when it arrived.
    EXPECT_EQ(events.seen, std::vector<std::string>{"removed:bea"});
    EXPECT_FALSE(ChatManager::HasConversation("bea"));
    EXPECT_EQ(ListedUsers(), std::vector<std::string>{"cid"});
    EXPECT_EQ(ChatManager::ChatDictionary.at("bea").size(), 1u);
}

TEST_F(ChatManagerTest, SignOutEmptiesTheCachesButKeepsTheCountAndTheSelection) {
    ChatManager::ReceiveMessage(ChatPush(ChatJson("m1", "bea", "me", "2024-05-01T00:00:00Z")));
    // Selected before signing out, so the test can see that the selection outlives the caches.
    ChatManager::SetConversation(ChatManager::ConversationsList.front());
    SignOut();
    EXPECT_TRUE(ChatManager::ConversationsList.empty());
    EXPECT_TRUE(ChatManager::ConversationsDictionary.empty());
    EXPECT_TRUE(ChatManager::ChatDictionary.empty());
    EXPECT_TRUE(ChatManager::UnreadMessages.empty());
    // Neither selecting the conversation nor signing out lowers the stored count.
    EXPECT_EQ(StoredCount(), 1);
    EXPECT_TRUE(ChatManager::SelectedConversation());

    // Signed out, pushed chat messages are not processed.
    NotificationManager::OnMessageReceived(
        ChatPush(ChatJson("m2", "bea", "me", "2024-05-02T00:00:00Z")));
    EXPECT_TRUE(ChatManager::ConversationsList.empty());

    ChatEvents events;
    ChatManager::ClearCachedUnreadMessages();
    EXPECT_EQ(StoredCount(), 0);
    EXPECT_EQ(events.seen, std::vector<std::string>{"count:0"});
    // The stored count was still 1 before the call, so the logged 0 is not that number; it fits
    // the list of unread messages, which the sign-out had emptied.
    EXPECT_TRUE(log.Contains("ClearCachedUnreadMessages. Count before: 0"));
}

// The stored count is one account's: the same player finds it again after
// signing out and in, another player signed in on the device starts from
// none and counts their own from there.
TEST_F(ChatManagerTest, TheStoredCountStaysWithTheAccountItCounts) {
    ChatManager::ReceiveMessage(ChatPush(ChatJson("m1", "bea", "me", "2024-05-01T00:00:00Z")));
    ChatManager::ReceiveMessage(ChatPush(ChatJson("m2", "cid", "me", "2024-05-01T00:01:00Z")));
    ASSERT_EQ(StoredCount(), 2);
    SignOut();
    SignIn("me");
    EXPECT_EQ(StoredCount(), 2);

    SignOut();
    ChatEvents events;
    SignIn("you");
    EXPECT_EQ(StoredCount(), 0);
    // The switch to another account is announced once, as 0, so a listener does not go on showing
    // the 2 of the player before.
    EXPECT_EQ(events.seen, std::vector<std::string>{"count:0"});
    ChatManager::ReceiveMessage(ChatPush(ChatJson("y1", "bea", "you", "2024-05-01T00:02:00Z")));
    // Counted from 0: a count carried over from "me" would give 3 here.
    EXPECT_EQ(StoredCount(), 1);
    SignOut();
    SignIn("you");
    EXPECT_EQ(StoredCount(), 1);
}

// A count stored before its account was known is kept for whoever signs in.
TEST_F(ChatManagerTest, ACountWithoutItsAccountIsKeptForThePlayerSigningIn) {
    SignOut();
    // Signing out alone leaves the account stored next to the count. Deleting it after the
    // sign-out gives a count that belongs to nobody, which is the state this test needs.
    device::Services::Get<device::PreferenceStore>().DeleteKey(
        ChatManager::UNREAD_MESSAGES_PLAYER_KEY);
    ChatManager::set_UnreadMessagesCount(3);
    SignIn("you");
    EXPECT_EQ(StoredCount(), 3);
    SignOut();
    SignIn("me");
    // Taking over the 3 also tied it to "you". Without that, "me" would find a count with no owner
    // and take it over again.
    EXPECT_EQ(StoredCount(), 0);
}

// The count left from the last run reaches the badge when the manager starts.
class ChatManagerStartTest : public ChatFixture {
protected:
    // The constructor runs before SetUp, which is when the flag is read.
    ChatManagerStartTest() { createManagerInSetUp = false; }
};

TEST_F(ChatManagerStartTest, StartAnnouncesTheStoredCountOnlyAboveZero) {
    std::vector<int> announced;
    // Subscribed before the manager exists, because the announcement is made while it starts.
    ChatManager::OnCachedMessagesCountChange += [&](int count) { announced.push_back(count); };
    ChatManager::set_UnreadMessagesCount(3);
    CreateManager();
    // Exactly one entry: the stored count is announced by the start and not by the setter, which
    // would have added a second 3.
    EXPECT_EQ(announced, std::vector<int>{3});
    EXPECT_TRUE(log.Contains("Chat Manager :: UnreadMessagesCount: 3"));
}

TEST_F(ChatManagerStartTest, NothingIsAnnouncedWithoutAStoredCount) {
    std::vector<int> announced;
    ChatManager::OnCachedMessagesCountChange += [&](int count) { announced.push_back(count); };
    CreateManager();
    // Without a stored count the manager stays silent and does not announce a 0.
    EXPECT_TRUE(announced.empty());
}

}  // namespace
