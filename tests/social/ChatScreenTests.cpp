/*
 * Drives the chat screen inside the app's UI root against a scripted loopback server, and checks
 * what the player sees, what the server receives and what the shared chat state holds. A typical
 * test lists conversations through Open, enters one through OpenChatWith, then acts by method
 * call, tap or incoming push. Requests and view changes take frames, so the tests run the world
 * until a condition holds and let views settle before judging them. Held answers let a test act
 * between a request and its reply. The managers are static, so their contents are compared with
 * the rows in the screen's adapters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "ChatScreenScene.h"
#include "FriendGamesScreenScene.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "accounts/NotificationManager.h"
#include "accounts/UserManager.h"
#include "data/BaseUserData.h"
#include "device/PreferenceStore.h"
#include "device/Services.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/FriendGamesScreen.h"
#include "game/GameManager.h"
#include "social/ChatConnectionsScrollAdapter.h"
#include "social/ChatConversationUIItem.h"
#include "social/ChatFixture.h"
#include "social/ChatMessageUIItem.h"
#include "social/ChatScreen.h"
#include "social/ChatScrollAdapter.h"
#include "social/ConversationsScrollAdapter.h"
#include "support/LayoutCheck.h"
#include "support/PopupRecorder.h"
#include "support/UiTap.h"
#include "toolkit/EventSystem.h"
#include "toolkit/InputField.h"
#include "toolkit/RectMask2D.h"
#include "toolkit/RectTransform.h"
#include "toolkit/SoundManager.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIView.h"
#include "ui/GlobalUIManager.h"

namespace {

using State = ChatScreen::ScreenState;

// Scene path of the screen; tests append a child path such as /Chat/SendButton to tap the control
// a player would.
constexpr const char* kScreen = "UICanvas/Screens/ChatScreen";

// Reads the unread count as written to the preferences. The default of -1 tells a count never
// written from a stored 0. The key has to match the stored one letter for letter, otherwise every
// read would fall back to -1.
int StoredCount() {
    return device::Services::Get<device::PreferenceStore>().GetInt("unread-chat-meassages", -1);
}

// Counts the controllers listed as playing at this moment whose clip name contains the given text.
// Sounds from earlier steps may still be listed, so a test takes the number before its action and
// compares the difference.
int SoundsOf(const std::string& clip) {
    int count = 0;
    for (const auto& controller : toolkit::SoundManager::playing())
        if (controller->clipName().find(clip) != std::string::npos)
            ++count;
    return count;
}

// The app's chat screen over the app's UI root, a signed-in player "me" and
// the chat manager on the loopback server.
class ChatScreenTest : public ChatFixture {
protected:
    // The screen exists only once the builders have run, so it is looked up after them. A fatal
    // failure in SetUp keeps the test body from running, so tests use the screen pointer without
    // checking it.
    void SetUp() override {
        ChatFixture::SetUp();
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
        // Play leads to the games with the chat partner.
        BuildUiRoot(world.world(), [](engine::GameObject* screens) {
            BuildChatScreen(screens);
            BuildFriendGamesScreen(screens);
        });
        screen = world.world().FindObjectOfType<ChatScreen>();
        ASSERT_NE(screen, nullptr);
        screen->_debug = true;
        // The JSON in the tests names the player's side of a conversation or message with this
        // same id; the other side is the chat partner.
        SignIn("me");
        world.RunFrames(2);
    }

    // Shows the screen with the given conversations on the server and waits
    // until the answer has been drawn.
    void Open(const std::vector<std::string>& conversations) {
        // The answer is scripted before the screen is shown, because showing is what sends the
        // request.
        server.Script("GET", "/chat/conversations",
                      ServerAnswer::Json(200, PageJson(conversations)));
        GlobalUIManager::Instance()->TryShowObject<ChatScreen>(false);
        const bool empty = conversations.empty();
        // A failed ASSERT in a helper leaves only the helper. The test goes on from the call, so
        // later failures may just follow from this one.
        ASSERT_TRUE(world.RunUntil(
            [&] {
                // An empty answer never adds a row, so that case is recognised by the screen's
                // state. Otherwise the first row ends the wait.
                return empty ? screen->state() == State::NoChat
                             : screen->_conversationsScrollAdapter->Data.Count() > 0;
            },
            20));
        // The rows can be filled while the views are still moving. Visibility checks and taps that
        // follow need the views at rest.
        Settle(0.6);
    }
    // Opens the conversation with the user through its row.
    void OpenChatWith(const std::string& userId, const std::vector<std::string>& messages) {
        server.Script("GET", "/chat/" + userId, ServerAnswer::Json(200, PageJson(messages)));
        // at() throws for a user without a conversation, so the user must have been listed before,
        // usually by Open.
        ConversationPtr conversation = ChatManager::ConversationsDictionary.at(userId);
        // A chat may be opened more than once in a test. With one request already recorded, asked
        // is 1 and the wait below needs a second, so the old request cannot pass for the new one.
        const std::size_t asked = server.RequestsTo("GET", "/chat/" + userId).size();
        screen->ShowChat(conversation);
        ASSERT_TRUE(world.RunUntil(
            [&] { return server.RequestsTo("GET", "/chat/" + userId).size() > asked; }, 20));
        // The answer is in once the header names the user and the rows are filled.
        ASSERT_TRUE(world.RunUntil(
            [&] {
                // The header may have no user yet, hence the null check. With no messages expected
                // the row count can match from the start, so then the request wait and the
                // header's id carry the wait.
                const auto& shown = screen->_activeChatUserUiItem->Data;
                return shown && shown->id == userId && ChatRows().size() == messages.size();
            },
            20));
        Settle(0.6);
    }
    // Lists the partners' ids in the order of the rows. A conversation without a user gives "?",
    // so a comparison fails with a readable list instead of a crash.
    std::vector<std::string> ConversationRows() const {
        std::vector<std::string> ids;
        for (const auto& conversation : screen->_conversationsScrollAdapter->Data.List())
            ids.push_back(conversation->UserData ? conversation->UserData->id : "?");
        return ids;
    }
    // Reads the adapter's data and not its bound rows, so messages scrolled out of view are
    // included. The order is that of the list, which the tests expect to be oldest first.
    std::vector<std::string> ChatRows() const {
        std::vector<std::string> ids;
        for (const auto& chat : screen->_chatScrollAdapter->Data.List())
            ids.push_back(chat->id);
        return ids;
    }
    // A view that is still showing or hiding counts as not visible, so this is asked after the
    // views have settled.
    bool ViewVisible(toolkit::UIView* view) const {
        return view->visibility() == toolkit::VisibilityState::Visible;
    }
    // Sets the text directly, without focusing the field. A test that needs a running edit taps
    // the field first.
    void Type(const std::string& text) { screen->_messageInput->set_text(text); }
    // The part of an object's box that the masks over it let be seen.
    static engine::Rect SeenPart(engine::GameObject* object) {
        // Starts with the object's whole box and cuts it down by each enabled mask among its
        // ancestors. The walk begins at the parent, so a mask on the object itself has no effect.
        engine::Rect seen = toolkit::RectTransform::Of(object)->worldRect();
        for (engine::GameObject* go = object->parent(); go != nullptr; go = go->parent()) {
            const auto* mask = go->GetComponent<toolkit::RectMask2D>();
            if (mask == nullptr || !mask->enabled())
                continue;
            const engine::Rect box = toolkit::RectTransform::Of(go)->worldRect();
            // Intersects the two boxes. A row from y 80 to 180 under a mask from 0 to 150 keeps y
            // 80 and gets height 150 - 80 = 70. If the mask ended at 60, the height would be -20.
            // The lower edge never moves down and the upper never up, so a size below zero stays
            // so through further masks, and callers must read it as not seen.
            const float x = std::max(seen.x, box.x), y = std::max(seen.y, box.y);
            seen = {x, y, std::min(seen.xMax(), box.xMax()) - x, std::min(seen.yMax(), box.yMax()) - y};
        }
        return seen;
    }

    // Belongs to the world, which SetUp searches for it; the fixture only points to it.
    ChatScreen* screen = nullptr;
};

// Holding the answer splits the test in two: what showing the screen does by itself, and what the
// answer adds.
TEST_F(ChatScreenTest, ShowingClearsTheUnreadCountBeforeAnyAnswerAndListsTheConversations) {
    // Starts away from 0, so that the reset is a real change that reaches both the stored value
    // and the listeners.
    ChatManager::set_UnreadMessagesCount(4);
    // An unreadable chat push stays pooled until the screen shows.
    auto unreadable = ChatPush("{}");
    unreadable->JsonStringData = R"({"text": "no chat item"})";
    NotificationManager::AddAndTryProcessMessage(unreadable);
    ASSERT_EQ(NotificationManager::MessagePool().size(), 1u);
    std::vector<int> counts;
    // Subscribed after the count was set to 4, so that change is not recorded. The list then holds
    // just what showing causes, one call with 0.
    ChatManager::OnCachedMessagesCountChange += [&](int count) { counts.push_back(count); };
    auto conversations = server.ScriptHeld(
        "GET", "/chat/conversations",
        ServerAnswer::Json(200, PageJson({ConversationJson("bea", "me", "2024-05-01T00:00:00Z", 2),
                                          ConversationJson("me", "cid", "2024-05-02T00:00:00Z")})));
    GlobalUIManager::Instance()->TryShowObject<ChatScreen>(false);
    // One waiting request means the server has been asked but has not replied, so the checks up to
    // the release describe the screen before any answer.
    ASSERT_TRUE(world.RunUntil([&] { return conversations->waiting() == 1; }, 20));
    EXPECT_EQ(StoredCount(), 0);
    EXPECT_EQ(counts, std::vector<int>{0});
    EXPECT_TRUE(ChatManager::ConversationsList.empty()) << "not answered yet";
    EXPECT_TRUE(NotificationManager::MessagePool().empty());
    // This releases the held answer; it is not the fixture's Open, which would script and show
    // again.
    conversations->Open();

    ASSERT_TRUE(
        world.RunUntil([&] { return screen->_conversationsScrollAdapter->Data.Count() == 2; }, 20));
    Settle(0.6);
    EXPECT_EQ(screen->state(), State::Conversations);
    EXPECT_TRUE(ViewVisible(screen->_conversationsContainerUiView.get()));
    // The row names whichever side is not the player, so both directions of a conversation work.
    // The one dated 2 May, with cid, comes before the one dated 1 May, with bea.
    EXPECT_EQ(ConversationRows(), (std::vector<std::string>{"cid", "bea"}));
}

TEST_F(ChatScreenTest, AnEmptyListShowsNoChatAndBackLeavesTheScreen) {
    Open({});
    EXPECT_EQ(screen->state(), State::NoChat);
    EXPECT_TRUE(ViewVisible(screen->_noConversationsContainerUiView.get()));
    EXPECT_FALSE(ViewVisible(screen->_conversationsContainerUiView.get()));
    ASSERT_TRUE(testsupport::TapPath(std::string(kScreen) + "/NoChat/BackButton"));
    // Back from the empty view closes the whole screen, unlike Back in a chat, which returns to
    // the conversations. The wait covers the hiding, after which the state is reset.
    Settle(1.0);
    EXPECT_FALSE(screen->IsActive());
    EXPECT_EQ(screen->state(), State::Undefined);
    EXPECT_FALSE(ChatManager::SelectedConversation());
}

TEST_F(ChatScreenTest, OpeningAChatLoadsItsMessagesAndMarksTheUnreadOnesRead) {
    Open({ConversationJson("bea", "me", "2024-05-01T00:00:00Z", 2)});
    // The page lists the newer message first, while the rows are expected oldest first: m2, m1
    // from the server becomes m1, m2 on screen. The last argument of m1 marks it as read already.
    OpenChatWith("bea", {ChatJson("m2", "bea", "me", "2024-05-01T10:01:00Z", "<b>bold</b>"),
                         ChatJson("m1", "me", "bea", "2024-05-01T10:00:00Z", "hi", true)});
    EXPECT_EQ(screen->state(), State::Chat);
    EXPECT_TRUE(ViewVisible(screen->_chatContainerUiView.get()));
    EXPECT_EQ(ChatRows(), (std::vector<std::string>{"m1", "m2"}));
    EXPECT_EQ(screen->_activeChatUserUiItem->Data, UserManager::GetUser("bea"));
    // Marking as read is a request of its own that may follow the drawn rows, so it gets its own
    // wait.
    ASSERT_TRUE(world.RunUntil(
        [&] { return !server.RequestsTo("POST", "/chat/bea/mark_read").empty(); }, 20));
    // Only m2 is named: it came from bea and was unread, while m1 is the player's own and already
    // read.
    EXPECT_EQ(server.RequestsTo("POST", "/chat/bea/mark_read").front().body, R"(["m2"])");

    // Another player's markup is shown as written.
    bool literal = false;
    // Goes through the bound rows because the question is what the label shows, not what the data
    // holds. The flag starts false, so the test also fails if m2 has no bound row.
    for (auto* row : screen->_chatScrollAdapter->boundHolders()) {
        auto* item = static_cast<ChatScrollAdapter::BaseViewHolder*>(row)->item;
        if (item->data()->id == "m2")
            literal = item->_textLabel->plainText() == "<b>bold</b>";
    }
    EXPECT_TRUE(literal);

    ASSERT_TRUE(testsupport::TapPath(std::string(kScreen) + "/Chat/BackButton"));
    Settle(0.6);
    EXPECT_EQ(screen->state(), State::Conversations);
    // Leaving a chat empties its rows and drops the selection, so nothing of it is left when the
    // next chat opens.
    EXPECT_TRUE(ChatRows().empty());
    EXPECT_FALSE(ChatManager::SelectedConversation());
}

TEST_F(ChatScreenTest, PushesWhileAChatIsOpenReachTheChatOrTheConversationRows) {
    Open({ConversationJson("bea", "me", "2024-05-01T00:00:00Z"),
          ConversationJson("cid", "me", "2024-05-02T00:00:00Z")});
    OpenChatWith("bea", {ChatJson("m1", "bea", "me", "2024-05-01T10:00:00Z")});
    // Both values are taken before the first push and compared as differences, since opening the
    // screen and the chat may already have played sounds or stored a count.
    const int soundsBefore = SoundsOf("popup_show");
    const int stored = StoredCount();

    ASSERT_EQ(ConversationRows(), (std::vector<std::string>{"cid", "bea"}));
    // The push is handled before this call returns, so the checks run without advancing a frame.
    NotificationManager::OnMessageReceived(
        ChatPush(ChatJson("m2", "bea", "me", "2024-05-01T10:05:00Z")));
    EXPECT_EQ(ChatRows(), (std::vector<std::string>{"m1", "m2"}));
    EXPECT_EQ(SoundsOf("popup_show"), soundsBefore + 1);
    // A message for the open chat is seen at once, so it must not add to the stored unread count.
    EXPECT_EQ(StoredCount(), stored);
    // The row of bea moves to the top although m2 is dated 1 May and the conversation with cid 2
    // May. The message that has just come in decides, not its date.
    EXPECT_EQ(ConversationRows(), (std::vector<std::string>{"bea", "cid"}));

    // A push for a conversation that is not open leaves the chat rows alone and only moves its own
    // row up. The next two pushes repeat the switch in both directions.
    NotificationManager::OnMessageReceived(
        ChatPush(ChatJson("x1", "cid", "me", "2024-05-03T00:00:00Z")));
    EXPECT_EQ(ChatRows(), (std::vector<std::string>{"m1", "m2"}));
    EXPECT_EQ(ConversationRows(), (std::vector<std::string>{"cid", "bea"}));
    NotificationManager::OnMessageReceived(
        ChatPush(ChatJson("m3", "bea", "me", "2024-05-03T00:00:00Z")));
    EXPECT_EQ(ConversationRows(), (std::vector<std::string>{"bea", "cid"}));
    NotificationManager::OnMessageReceived(
        ChatPush(ChatJson("x2", "cid", "me", "2024-05-03T00:01:00Z")));
    EXPECT_EQ(ConversationRows(), (std::vector<std::string>{"cid", "bea"}));
    // x1 and x2 both came while another chat was open, so the count goes from 0 over 1 to 2.
    EXPECT_EQ(ChatManager::ConversationsDictionary.at("cid")->unread_count, 2);
    EXPECT_EQ(ChatRows(), (std::vector<std::string>{"m1", "m2", "m3"}));
}

// What the player saw come into the open chat is read: the server hears of
// each such message, so the conversation does not come back counting it
// unread. Messages for other conversations and the player's own are left.
TEST_F(ChatScreenTest, MessagesThatComeIntoTheOpenChatAreMarkedReadOnTheServer) {
    Open({ConversationJson("bea", "me", "2024-05-01T00:00:00Z"),
          ConversationJson("cid", "me", "2024-05-02T00:00:00Z")});
    // m1 is already read, so opening the chat sends no mark_read. One seen later must therefore
    // come from a message that arrived while the chat was open.
    OpenChatWith("bea", {ChatJson("m1", "bea", "me", "2024-05-01T10:00:00Z", "hi", true)});
    ASSERT_TRUE(server.RequestsTo("POST", "/chat/bea/mark_read").empty());

    NotificationManager::OnMessageReceived(
        ChatPush(ChatJson("m2", "bea", "me", "2024-05-01T10:05:00Z")));
    NotificationManager::OnMessageReceived(
        ChatPush(ChatJson("x1", "cid", "me", "2024-05-01T10:06:00Z")));
    server.Script("POST", "/chat",
                  ServerAnswer::Json(201, ChatJson("s1", "me", "bea", "2024-05-01T10:07:00Z",
                                                   "mine", true)));
    Type("mine");
    screen->SendMessage();
    // Three rows are m1, m2 and the sent s1; x1 belongs to cid and adds none.
    ASSERT_TRUE(world.RunUntil([&] { return ChatRows().size() == 3; }, 20));
    ASSERT_TRUE(world.RunUntil(
        [&] { return !server.RequestsTo("POST", "/chat/bea/mark_read").empty(); }, 20));
    // Extra time after the first mark_read, so that a second, unwanted one would have arrived
    // before they are counted.
    Settle(0.6);

    const auto marks = server.RequestsTo("POST", "/chat/bea/mark_read");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks.front().body, R"(["m2"])");
    EXPECT_TRUE(server.RequestsTo("POST", "/chat/cid/mark_read").empty());
    EXPECT_EQ(ChatManager::ConversationsDictionary.at("bea")->unread_count, 0);
    // x1 stays unread because its chat was not open.
    EXPECT_EQ(ChatManager::ConversationsDictionary.at("cid")->unread_count, 1);
}

// Each case calls SendMessage three times for one text, twice before the request has reached the
// server and once while it is held there. Just one request may result.
TEST_F(ChatScreenTest, SendingTrimsLineBreaksAndSendsOneMessageAtATime) {
    Open({ConversationJson("bea", "me", "2024-05-01T00:00:00Z")});
    OpenChatWith("bea", {});
    struct Case {
        std::string typed;
        std::string sent;  // empty: nothing is sent
    };
    // Line breaks are cut from both ends, but spaces are kept and inner breaks stay. "\r\n\n" is
    // left empty and not sent, while three spaces are a message of their own.
    const std::vector<Case> cases = {
        {"\r\n\n", ""},
        {"\n  hello there \r\n", "  hello there "},
        {"   ", "   "},
        {"two\nlines", "two\nlines"},
    };
    int id = 0;
    for (const auto& c : cases) {
        // Cleared per case, so the counts below cover this text alone.
        server.ClearRequests();
        // Counts the unsent first case too, which is why the rows at the end start with s2.
        ++id;
        // The id is also the last digit of the seconds: id 2 gives 00:00:02Z. Later cases are thus
        // later messages, and the format holds for up to nine cases.
        auto answer = server.ScriptHeld(
            "POST", "/chat",
            ServerAnswer::Json(201, ChatJson("s" + std::to_string(id), "me", "bea",
                                             "2024-06-01T00:00:0" + std::to_string(id) + "Z", "x")));
        Type(c.typed);
        screen->SendMessage();
        screen->SendMessage();  // a second tap while the first request runs
        if (c.sent.empty()) {
            // That nothing is sent cannot be waited for, so the world runs a while and the
            // requests are checked afterwards.
            Settle(0.3);
            EXPECT_TRUE(server.RequestsTo("POST", "/chat").empty()) << c.typed;
            continue;
        }
        ASSERT_TRUE(world.RunUntil([&] { return answer->waiting() == 1; }, 20));
        screen->SendMessage();  // and one more while it is still out
        answer->Open();
        // The field is emptied once the send has succeeded, so an empty field shows that the
        // answer has been handled.
        ASSERT_TRUE(world.RunUntil([&] { return screen->_messageInput->text().empty(); }, 20));
        const auto sent = server.RequestsTo("POST", "/chat");
        ASSERT_EQ(sent.size(), 1u) << c.typed;
        EXPECT_EQ(nlohmann::json::parse(sent[0].body).at("message"), c.sent);
        EXPECT_TRUE(screen->_messageInput->text().empty());
    }
    EXPECT_EQ(ChatRows(), (std::vector<std::string>{"s2", "s3", "s4"}));

    // A failed send keeps the text, and the player can send again.
    server.server().Unhold("POST", "/chat");
    server.Script("POST", "/chat", ServerAnswer::Json(400, R"({"error": "bad"})"));
    Type("keep me");
    // Created before the send, so that it is listening when the error popup starts to show.
    testsupport::PopupRecorder popups;
    screen->SendMessage();
    ASSERT_TRUE(world.RunUntil(
        [&] { return !popups.Of(toolkit::UIPopup::Action::ShowStarted).empty(); }, 20));
    EXPECT_EQ(screen->_messageInput->text(), "keep me");
    EXPECT_EQ(popups.Of(toolkit::UIPopup::Action::ShowStarted).back().templateName,
              "TwoOptionsRedButtonPopup");
    // Forgets the failed request, so the wait below can only end on a new one. That shows the
    // failure has ended the guard against sending twice.
    server.ClearRequests();
    screen->SendMessage();
    ASSERT_TRUE(world.RunUntil([&] { return !server.RequestsTo("POST", "/chat").empty(); }, 20));
}

// The player moves from one chat to another while an answer for the first is
// on its way: it is filed for its own user and leaves the open chat alone.
TEST_F(ChatScreenTest, AnswersForAChatNoLongerOpenLeaveTheOpenChatAlone) {
    Open({ConversationJson("bea", "me", "2024-05-01T00:00:00Z"),
          ConversationJson("cid", "me", "2024-05-02T00:00:00Z")});
    OpenChatWith("bea", {});
    auto sent = server.ScriptHeld(
        "POST", "/chat", ServerAnswer::Json(201, ChatJson("s1", "me", "bea", "2024-06-01T00:00:00Z", "to bea")));
    Type("to bea");
    screen->SendMessage();
    ASSERT_TRUE(world.RunUntil([&] { return sent->waiting() == 1; }, 20));

    // Leaves the chat while its message is still on the way, which is the situation this test is
    // about.
    screen->Back();
    Settle(0.6);
    OpenChatWith("cid", {ChatJson("c1", "cid", "me", "2024-05-02T00:00:00Z")});
    // A successful send empties the field. The draft would be lost if the late answer for bea were
    // treated as belonging to the open chat.
    Type("draft for cid");
    sent->Open();
    // The brackets add an empty entry if bea has none, so the poll can begin before the message is
    // filed, where at() would throw.
    ASSERT_TRUE(world.RunUntil([&] { return ChatManager::ChatDictionary["bea"].size() == 1; }, 20));
    Settle(0.3);
    EXPECT_EQ(screen->_messageInput->text(), "draft for cid");
    ASSERT_TRUE(ChatManager::SelectedConversation());
    EXPECT_EQ(ChatManager::SelectedConversation()->UserData->id, "cid");
    EXPECT_EQ(ChatRows(), std::vector<std::string>{"c1"});
    EXPECT_EQ(screen->_activeChatUserUiItem->Data->id, "cid");

    // The next message goes to the chat that is open.
    server.ClearRequests();
    server.Script("POST", "/chat",
                  ServerAnswer::Json(201, ChatJson("s2", "me", "cid", "2024-06-01T00:01:00Z", "hi cid")));
    // Sends the draft kept from above. The request goes to the chat selected now, and the earlier
    // send must no longer hold it back.
    screen->SendMessage();
    ASSERT_TRUE(world.RunUntil([&] { return !server.RequestsTo("POST", "/chat").empty(); }, 20));
    EXPECT_EQ(nlohmann::json::parse(server.RequestsTo("POST", "/chat")[0].body).at("to"), "cid");

    // Messages loaded for a chat the player has left are not shown in the next.
    ASSERT_TRUE(world.RunUntil([&] { return ChatRows().size() == 2; }, 20));
    screen->Back();
    Settle(0.6);
    auto beaMessages = server.ScriptHeld(
        "GET", "/chat/bea",
        ServerAnswer::Json(200, PageJson({ChatJson("b9", "bea", "me", "2024-06-02T00:00:00Z", "late")})));
    // Called directly, because OpenChatWith would wait for rows that the held answer cannot
    // deliver yet.
    screen->ShowChat(ChatManager::ConversationsDictionary.at("bea"));
    ASSERT_TRUE(world.RunUntil([&] { return beaMessages->waiting() == 1; }, 20));
    screen->Back();
    Settle(0.6);
    OpenChatWith("cid", {ChatJson("c1", "cid", "me", "2024-05-02T00:00:00Z")});
    // Opening this chat may have marked c1 as read. Forgetting that request makes the last check
    // speak only of what the late answer for bea causes.
    server.ClearRequests();
    beaMessages->Open();
    ASSERT_TRUE(world.RunUntil([&] { return ChatManager::ChatDictionary["bea"].size() == 1; }, 20));
    Settle(0.6);
    EXPECT_EQ(ChatRows(), std::vector<std::string>{"c1"});
    EXPECT_EQ(screen->_activeChatUserUiItem->Data->id, "cid");
    EXPECT_EQ(ChatManager::SelectedConversation()->UserData->id, "cid");
    EXPECT_TRUE(server.RequestsTo("POST", "/chat/cid/mark_read").empty());
}

TEST_F(ChatScreenTest, AChatStartedWithAConnectionJoinsTheConversationsWithItsFirstMessage) {
    Open({});
    // The connections are asked for only when the player starts a new chat, so this can be
    // scripted after Open. As with conversations, the side that is not the player becomes the
    // entry.
    server.Script("GET", "/connections",
                  ServerAnswer::Json(200, PageJson({R"({"from": "me", "to": "dan"})"})));
    ASSERT_TRUE(testsupport::TapPath(std::string(kScreen) + "/NoChat/NewChatButton"));
    ASSERT_TRUE(
        world.RunUntil([&] { return screen->_connectionsScrollAdapter->Data.Count() == 1; }, 20));
    Settle(0.6);
    EXPECT_EQ(screen->state(), State::Connections);
    EXPECT_FALSE(screen->_noConnectionsContainer->activeSelf());

    // Uses the entry of the connections list, because dan has no conversation yet for OpenChatWith
    // to look up.
    screen->ShowChat(screen->_connectionsScrollAdapter->Data[0]);
    Settle(0.6);
    EXPECT_EQ(screen->state(), State::Chat);
    EXPECT_EQ(screen->_activeChatUserUiItem->Data->id, "dan");
    server.Script(
        "POST", "/chat",
        ServerAnswer::Json(201, ChatJson("s1", "me", "dan", "2024-06-01T00:00:00Z", "hey")));
    Type("hey");
    ASSERT_TRUE(testsupport::TapPath(std::string(kScreen) + "/Chat/SendButton"));
    ASSERT_TRUE(world.RunUntil([&] { return ChatRows().size() == 1; }, 20));
    // The first message creates the conversation and its row. It is the player's own, so it does
    // not count as unread.
    EXPECT_EQ(ConversationRows(), std::vector<std::string>{"dan"});
    EXPECT_EQ(ChatManager::ConversationsDictionary.at("dan")->unread_count, 0);

    screen->Back();
    Settle(0.6);
    EXPECT_EQ(screen->state(), State::Conversations);

    // With a conversation for every connection, none is offered.
    screen->ShowConnections();
    ASSERT_TRUE(world.RunUntil([&] { return screen->_noConnectionsContainer->activeSelf(); }, 20));
    EXPECT_EQ(screen->_connectionsScrollAdapter->Data.Count(), 0);
}

TEST_F(ChatScreenTest, BlockingTheOpenChatsUserRemovesItsRowAndGoesBack) {
    Open({ConversationJson("bea", "me", "2024-05-01T00:00:00Z"),
          ConversationJson("cid", "me", "2024-05-02T00:00:00Z")});
    OpenChatWith("bea", {});
    // The {id} part of the route matches any user, so this one answer serves both blocks below.
    server.Script("PUT", "/users/{id}/block", ServerAnswer::Json(200, "{}"));
    testsupport::PopupRecorder popups;
    ASSERT_TRUE(testsupport::TapPath(std::string(kScreen) + "/Chat/BlockButton"));
    Settle(0.6);
    const auto shown = popups.Of(toolkit::UIPopup::Action::ShowStarted);
    // Fatal, because the checks below read the first entry.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].templateName, "TwoOptionsRedButtonHighPopup");
    EXPECT_EQ(shown[0].labels.front(), "WARNING!");
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"delete", "cancel"}));
    EXPECT_EQ(shown[0].analyticsName, "chat_screen:delete_user_popup");
    // The record only describes popups. Tapping a button needs the live one, taken from those now
    // visible.
    toolkit::UIPopup* popup = testsupport::PopupRecorder::Visible().back();
    ASSERT_TRUE(testsupport::TapObject(popup->GetButton("delete")->gameObject()));
    ASSERT_TRUE(world.RunUntil([&] { return screen->state() == State::Conversations; }, 20));
    EXPECT_EQ(ConversationRows(), std::vector<std::string>{"cid"});
    EXPECT_EQ(server.RequestsTo("PUT", "/users/bea/block").size(), 1u);

    // Blocking the only one left ends on the empty view.
    OpenChatWith("cid", {});
    // Opens the same confirmation without going through the button, which was already tapped
    // above.
    screen->TryBlockUser();
    Settle(0.6);
    // Has to be fetched again; the pointer still refers to the first popup, which has been
    // answered.
    popup = testsupport::PopupRecorder::Visible().back();
    ASSERT_TRUE(testsupport::TapObject(popup->GetButton("delete")->gameObject()));
    // With cid removed no conversation is left, so going back leads to the empty view and not to
    // an empty list.
    ASSERT_TRUE(world.RunUntil([&] { return screen->state() == State::NoChat; }, 20));
    EXPECT_TRUE(ConversationRows().empty());
}

TEST_F(ChatScreenTest, PlayMakesTheChatUserTheOpponent) {
    Open({ConversationJson("bea", "me", "2024-05-01T00:00:00Z")});
    OpenChatWith("bea", {});
    screen->Play();
    // The opponent has to be the user as UserManager holds it, so that the games screen and the
    // chat speak of the same one.
    EXPECT_EQ(GameManager::Opponent(), UserManager::GetUser("bea"));
}

TEST_F(ChatScreenTest, ALongMessageGrowsItsRow) {
    Open({ConversationJson("bea", "me", "2024-05-01T00:00:00Z")});
    std::string longText;
    // 30 times 11 characters give 330, long enough to wrap over several lines.
    for (int i = 0; i < 30; ++i)
        longText += "many words ";
    OpenChatWith("bea", {ChatJson("long", "bea", "me", "2024-05-01T10:01:00Z", longText),
                         ChatJson("short", "bea", "me", "2024-05-01T10:00:00Z", "ok")});
    // Fixes which index is which for the size check: the older short message is 0, the long one 1.
    ASSERT_EQ(ChatRows(), (std::vector<std::string>{"short", "long"}));
    auto* list = screen->_chatScrollAdapter.get();
    // Asks for a clear difference and not for exact heights, which would depend on font and width.
    EXPECT_GT(list->itemSize(1), list->itemSize(0) + 40);
    // No entry may still ask for a new size, or the heights compared above would not be final.
    for (const auto& chat : list->Data.List())
        EXPECT_FALSE(chat->HasPendingSizeChange);
}

// A chat longer than its list: the messages stay inside the list, the player
// drags back to the older ones, and a message sent with the Send button (which
// also ends the edit and scrolls to the end) is shown whole at the list's end.
TEST_F(ChatScreenTest, ALongChatStaysInItsListScrollsBackAndEndsWithTheMessageSent) {
    Open({ConversationJson("bea", "me", "2024-05-01T00:00:00Z")});
    std::vector<std::string> messages;
    // Counting from 10 keeps two digits in ids and minutes, so the times run from 10:10 to 10:39
    // and stay valid.
    for (int i = 10; i < 40; ++i)
        messages.push_back(ChatJson("m" + std::to_string(i), "bea", "me",
                                    "2024-05-01T10:" + std::to_string(i) + ":00Z",
                                    "message number " + std::to_string(i)));
    OpenChatWith("bea", messages);
    auto* list = screen->_chatScrollAdapter.get();
    // With less content than this, the clipping and drag checks could pass without testing
    // anything.
    ASSERT_GT(list->contentSize(), list->viewportSize() * 2);
    // Position 0 is the end of the list and larger values lie towards the older messages, which
    // the drag below relies on.
    EXPECT_NEAR(list->GetNormalizedPosition(), 0, 1e-3) << "opens on the newest message";
    for (const testsupport::LayoutViolation& v : testsupport::CheckLayout(screen->gameObject()))
        ADD_FAILURE() << v.kind << " at " << v.path << ": " << v.detail;
    // What is seen of every row lies inside the list, clear of the header
    // above it and the field below it.
    const engine::Rect listBox = toolkit::RectTransform::Of(list->gameObject())->worldRect();
    // Without this the loop would pass on a list that shows no rows.
    ASSERT_FALSE(list->boundHolders().empty());
    for (toolkit::ViewsHolder* row : list->boundHolders()) {
        const engine::Rect seen = SeenPart(row->root);
        // Bound rows may lie partly or wholly outside the list. A height of 0 or less means
        // nothing of the row is seen, and one unit of slack allows for rounding.
        EXPECT_TRUE(seen.height <= 0 || (seen.y >= listBox.y - 1 && seen.yMax() <= listBox.yMax() + 1))
            << "row " << row->itemIndex << " seen from " << seen.y << " to " << seen.yMax()
            << ", the list from " << listBox.y << " to " << listBox.yMax();
    }
    // The header's buttons are not covered by rows: Back is reached.
    EXPECT_TRUE(testsupport::TapPath(std::string(kScreen) + "/Chat/BackButton"));
    Settle(0.6);
    EXPECT_EQ(screen->state(), State::Conversations);
    OpenChatWith("bea", messages);

    // A drag down the list brings older messages into view.
    const engine::Vector2 centre =
        testsupport::ScreenCenterOf(screen->_chatScrollAdapter->gameObject());
    toolkit::EventSystem::Drag(centre, {centre.x, centre.y - 300}, 8);
    Settle(1.0);
    EXPECT_GT(list->GetNormalizedPosition(), 0.05);

    // Back at the end, a message is sent: the edit ends, the list scrolls,
    // and the message filed while it scrolls is where it ends.
    list->SetNormalizedPosition(0);
    // Gives the list two frames to take the new position before the edit begins.
    world.RunFrames(2);
    server.Script("POST", "/chat",
                  ServerAnswer::Json(201, ChatJson("sent", "me", "bea", "2024-05-01T11:00:00Z",
                                                   "and one more from me")));
    // The field is tapped so that an edit is running when Send is tapped. Ending the edit, sending
    // and scrolling then fall together, which typing alone would not bring about.
    ASSERT_TRUE(testsupport::TapPath(std::string(kScreen) + "/Chat/Input"));
    world.RunFrames(1);
    Type("and one more from me");
    ASSERT_TRUE(testsupport::TapPath(std::string(kScreen) + "/Chat/SendButton"));
    ASSERT_TRUE(world.WaitUntil([&] { return ChatRows().size() == messages.size() + 1; }));
    Settle(1.0);
    EXPECT_EQ(ChatRows().back(), "sent");
    EXPECT_NEAR(list->GetNormalizedPosition(), 0, 1e-3) << "the message sent is in view whole";
}

// The text names the largest fitting unit with a whole number, rounded down: 27 hours are "1 day"
// and 61 minutes "1 hour". Six days read as "> 5 days", and 0 takes the singular like 1.
TEST(ChatConversationRowTest, AgesReadAsTheRowWritesThem) {
    using namespace std::chrono;
    struct Case {
        // Kept in seconds, the finest unit used; hours and minutes convert to it without loss.
        seconds age;
        std::string text;
    };
    const std::vector<Case> cases = {
        {hours(24 * 6), "> 5 days"}, {hours(27), "1 day"},     {hours(24 * 3 + 5), "3 days"},
        {hours(2), "2 hours"},       {minutes(61), "1 hour"},  {minutes(1), "1 min"},
        {minutes(45), "45 mins"},    {seconds(59), "59 secs"}, {seconds(1), "1 sec"},
        {seconds(0), "0 sec"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChatConversationUIItem::FormatAge(c.age), c.text) << c.age.count();
}

}  // namespace
