#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/DesktopPushMessaging.h"
#include "support/LogRecorder.h"
#include "support/LoopbackServer.h"
#include "support/TestWorld.h"

namespace {

using testsupport::LoopbackServer;
using testsupport::ServerAnswer;

class PushChannelReadingTest : public testsupport::WorldTest {
protected:
    void SetUp() override { server.TrustInClient(); }
    void TearDown() override { service.reset(); }

    void Listen() {
        service = std::make_shared<device::DesktopPushMessaging>(
            server.baseUrl() + "/push/messages", world.dataPath() + "/device/push-token");
        service->OnRemoteNotificationOpened += [this](device::PushNotification notification) {
            handed.push_back(std::move(notification.data));
        };
        service->Initialize();
    }

    LoopbackServer server;
    std::shared_ptr<device::DesktopPushMessaging> service;
    std::vector<std::map<std::string, std::string>> handed;
};

// Each new message is handed once with its data as texts: texts as they
// are, other values as the JSON they were (objects with their keys in order
// of name). Messages without a whole-number id, or seen already, are passed
// over; an answer that is no message list is a warning, and the channel is
// asked again.
TEST_F(PushChannelReadingTest, MessagesAreHandedOnceWithTheirDataAsTexts) {
    server.ScriptSequence(
        "GET", "/push/messages",
        {ServerAnswer::Json(200, R"({"messages": [
             {"id": 1, "data": {"text": "hi", "count": 3, "flag": true, "ratio": 1.5,
                                "extra": {"type": "chat", "b": 1, "a": [2, "x"]},
                                "none": null, "text": "the last one"}},
             {"id": "2", "data": {"text": "an id in a text"}},
             {"data": {"text": "no id"}},
             "not a message",
             {"id": 1.5, "data": {"text": "a fraction"}},
             {"id": 18446744073709551615, "data": {"text": "beyond the ids"}},
             {"id": 1, "data": {"text": "seen already"}},
             {"id": 3, "data": "not an object"}
         ]})"),
         ServerAnswer::Json(200, "{ broken"), ServerAnswer::Json(200, R"({"messages": {}})")});
    testsupport::LogRecorder log;
    Listen();
    ASSERT_TRUE(world.RunUntil(
        [&] {
            return server.RequestsTo("GET", "/push/messages").size() >= 4 &&
                   log.Count("the push channel sent no message list") >= 2;
        },
        30));
    ASSERT_EQ(handed.size(), 2u);
    const std::map<std::string, std::string> first = {
        {"text", "the last one"},
        {"count", "3"},
        {"flag", "true"},
        {"ratio", "1.5"},
        {"extra", R"({"a":[2,"x"],"b":1,"type":"chat"})"},
        {"none", "null"}};
    EXPECT_EQ(handed[0], first);
    EXPECT_TRUE(handed[1].empty());
    const std::vector<testsupport::ReceivedRequest> polls = server.RequestsTo("GET", "/push/messages");
    EXPECT_EQ(polls[1].query, "after=3");
}

}  // namespace
