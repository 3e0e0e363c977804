#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/ApiManager.h"
#include "data/MessageData.h"
#include "social/ChatManager.h"
#include "support/LogRecorder.h"
#include "support/LoopbackServer.h"
#include "support/TestWorld.h"

// A world with the routine host, the API client on a loopback HTTPS server,
// the chat manager on its object and a signed-in player "me".
class ChatFixture : public testsupport::WorldTest {
protected:
    using Result = ServerResponse::ServerResult;
    using Internal = InternalResponse::InternalResult;
    using ServerAnswer = testsupport::ServerAnswer;
    using ConversationPtr = ChatManager::ConversationPtr;
    using ChatPtr = ChatManager::ChatPtr;

    void SetUp() override;
    void TearDown() override;
    // The chat manager's object, made in SetUp unless a test clears the flag first.
    void CreateManager();
    bool createManagerInSetUp = true;

    void SignIn(const std::string& id = "me");
    void SignOut();
    void Settle(double seconds = 0.5);

    // A chat message as JSON; the time is an ISO text.
    static std::string ChatJson(const std::string& id, const std::string& from,
                                const std::string& to, const std::string& time,
                                const std::string& text = "hi", bool read = false);
    static std::string ConversationJson(const std::string& from, const std::string& to,
                                        const std::string& time, int unread = 0);
    static std::string PageJson(const std::vector<std::string>& items);
    // A chat push message as the push channel hands it over.
    static std::shared_ptr<MessageData> ChatPush(const std::string& chatJson);

    // Loads the conversations from a scripted page and waits for the answer.
    InternalResponse LoadConversations(const std::vector<std::string>& items);
    // Waits for the one answer a manager call gives.
    InternalResponse Await(const std::function<void(ChatManager::InternalCallback)>& call);

    // The ids of the cached conversations' users, in list order.
    static std::vector<std::string> ListedUsers();

    testsupport::LoopbackServer server;
    testsupport::LogRecorder log;
    ChatManager* manager = nullptr;
};
