/*
 * Builds the world a chat test runs in and the inputs it feeds to the chat manager. SetUp points
 * the API client at the loopback server before the manager's object is created, and SignIn and
 * SignOut change the player data before they announce the change. The JSON builders paste their
 * arguments in as raw text, so the output of ChatJson or ConversationJson can go straight into
 * PageJson or ChatPush. LoadConversations scripts such a page and uses Await, which runs the world
 * until the callback has answered and hands the answer back as a return value.
 */
#include "social/ChatFixture.h"

#include <optional>

#include "accounts/UserManager.h"
#include "core/UpdateManager.h"
#include "data/BaseUserData.h"
#include "data/UserData.h"
#include "data/UserFullData.h"
#include "device/AnalyticsServices.h"
#include "engine/GameObject.h"

void ChatFixture::SetUp() {
    server.TrustInClient();
    ApiManager::SetApiUrl(server.baseUrl());
    engine::GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
    device::AnalyticsServices::InstallRecorders();
    // Users the chat names are looked up in the directory; the server knows them all.
    server.Script("GET", "/users/{id}", ServerAnswer::Json(200, R"({"name": "Someone"})"));
    // Read once, here, so a derived fixture has to clear the flag before this runs, for instance
    // in its constructor.
    if (createManagerInSetUp)
        CreateManager();
}

// Directory look-ups still in flight finish before the server goes.
void ChatFixture::TearDown() {
    Settle(0.3);
}

void ChatFixture::CreateManager() {
    manager = engine::GameObject::Create("Chat")->AddComponent<ChatManager>();
    manager->_debug = true;
    // One frame lets the new component start; the start tests expect its announcement as soon as
    // this returns.
    world.RunFrames(1);
}

void ChatFixture::SignIn(const std::string& id) {
    auto player = std::make_shared<UserFullData>();
    player->access_token = "acc-1";
    player->user = std::make_shared<UserData>();
    player->user->id = id;
    // Set before the broadcast, so that a listener reading PlayerData finds the new player.
    UserManager::set_PlayerData(player);
    UserManager::OnUserAuthChange(player, true);
}

void ChatFixture::SignOut() {
    // Fetched first, because the broadcast still needs the leaving player after the data is
    // cleared.
    auto player = UserManager::PlayerData();
    UserManager::set_PlayerData(nullptr);
    UserManager::OnUserAuthChange(player, false);
}

void ChatFixture::Settle(double seconds) {
    world.Settle(seconds);
}

std::string ChatFixture::ChatJson(const std::string& id, const std::string& from,
                                  const std::string& to, const std::string& time,
                                  const std::string& text, bool read) {
    // Nothing is escaped: a quote or backslash in an argument would break the JSON.
    return R"({"id": ")" + id + R"(", "from": ")" + from + R"(", "to": ")" + to +
           R"(", "timestamp": ")" + time + R"(", "read": )" + (read ? "true" : "false") +
           R"(, "message": ")" + text + R"("})";
}

std::string ChatFixture::ConversationJson(const std::string& from, const std::string& to,
                                          const std::string& time, int unread) {
    return R"({"id": "c-)" + from + to + R"(", "from": ")" + from + R"(", "to": ")" + to +
           R"(", "message": "last", "timestamp": ")" + time + R"(", "unread_count": )" +
           std::to_string(unread) + "}";
}

std::string ChatFixture::PageJson(const std::vector<std::string>& items) {
    std::string joined;
    for (const auto& item : items)
        joined += (joined.empty() ? "" : ", ") + item;
    // Always page 1 of 1, so even an empty list reads as a complete answer.
    return R"({"page": 1, "per_page": 20, "pages": 1, "total_items": )" +
           std::to_string(items.size()) + R"(, "items": [)" + joined + "]}";
}

std::shared_ptr<MessageData> ChatFixture::ChatPush(const std::string& chatJson) {
    auto message = std::make_shared<MessageData>();
    message->Type = MessageData::MessageType::ChatMessageReceived;
    message->JsonStringData = R"({"chat_item": )" + chatJson + "}";
    return message;
}

InternalResponse ChatFixture::LoadConversations(const std::vector<std::string>& items) {
    server.Script("GET", "/chat/conversations", ServerAnswer::Json(200, PageJson(items)));
    return Await([](ChatManager::InternalCallback done) {
        ChatManager::GetConversations(true, std::move(done));
    });
}

InternalResponse ChatFixture::Await(
    const std::function<void(ChatManager::InternalCallback)>& call) {
    std::optional<InternalResponse> answer;
    call([&answer](InternalResponse response) { answer = std::move(response); });
    // An ASSERT cannot be used in a function that returns a value; after a timeout the test goes
    // on with a default response.
    EXPECT_TRUE(world.RunUntil([&] { return answer.has_value(); }, 20));
    return answer.value_or(InternalResponse{});
}

std::vector<std::string> ChatFixture::ListedUsers() {
    std::vector<std::string> ids;
    for (const auto& conversation : ChatManager::ConversationsList)
        ids.push_back(conversation->UserData ? conversation->UserData->id : "?");
    return ids;
}
