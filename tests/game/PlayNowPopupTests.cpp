/*
 * Drives the play-now popup over a built UI root and checks what it lists, what it chooses by
 * itself, what it refuses and how it starts a game. The fixture scripts the loopback server first;
 * Open then wires an event recorder, presets the popup and shows it, and Settle gives the lists
 * time to report their first choices. A test that needs other categories or connections scripts
 * them again before Open. Results are read from the popup's adapters, the requests the server saw
 * and the popups recorded on the way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ChallengeScreenScene.h"
#include "CharactersScene.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "accounts/UserManager.h"
#include "data/BaseUserData.h"
#include "device/AnalyticsServices.h"
#include "device/HttpClient.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/GameManager.h"
#include "game/PlayNowPopup.h"
#include "game/TopicsFixture.h"
#include "game/TopicToggleUIItem.h"
#include "game/TopicsToggleScrollAdapter.h"
#include "match/ChallengeScreen.h"
#include "match/CharacterController.h"
#include "social/ConnectionToggleUserUIItem.h"
#include "social/FriendsToggleScrollAdapter.h"
#include "support/RenderCheck.h"
#include "support/PopupRecorder.h"
#include "support/UiTap.h"
#include "toolkit/EventSystem.h"
#include "toolkit/Image.h"
#include "toolkit/InputField.h"
#include "toolkit/Text.h"
#include "toolkit/TweenAnimation.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "ui/GlobalUIManager.h"
#include "ui/ProgressUIManager.h"
#include "ui/SearchController.h"
#include "ui/UIAnimationController.h"

namespace {

using Action = toolkit::UIPopup::Action;

// The app's play-now popup over the app's UI root, with the catalogue and
// the connections on the loopback server.
class PlayNowPopupTest : public TopicsFixture {
protected:
    PlayNowPopupTest() : sent(device::AnalyticsServices::InstallRecorders()) {}

    void SetUp() override {
        // The scene data is loaded before the root is built, and a failure here ends the set-up,
        // so no test body runs against a half-made UI.
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
        // Play leads to the question screen.
        BuildUiRoot(world.world(),
                    [](engine::GameObject* screens) { BuildChallengeScreen(screens); });
        world.RunFrames(2);
        // General stands second on purpose: code that took the first category would ask for the
        // topics of c0, for which no answer is scripted here.
        ScriptCategories(
            {{{"id", "c0"}, {"title", "Movies"}}, {{"id", "c1"}, {"title", "General"}}});
        server.Script(
            "GET", "/categories/c1/topics",
            ServerAnswer::Json(
                200, PageOf(Json::array({TopicJson("t1", "Space"), TopicJson("t2", "Sports")}))));
        // Two connections plus the random opponent make the three rows that several tests wait
        // for.
        ScriptConnections({"bea", "cid"});
    }
    void ScriptCategories(const Json& categories) {
        // Scripting the same path again replaces the earlier answer, so a test can call this after
        // SetUp to change the catalogue.
        server.Script("GET", "/categories", ServerAnswer::Json(200, PageOf(categories)));
    }
    void ScriptConnections(const std::vector<std::string>& ids) {
        // An empty id list still gives a valid page with no items, which is how a player without
        // connections is set up.
        Json items = Json::array();
        for (const auto& id : ids)
            items.push_back({{"from", "me"}, {"to", id}});
        server.Script("GET", "/connections", ServerAnswer::Json(200, PageOf(items)));
    }
    // A fresh popup from the template, preset and shown as the home screen does.
    PlayNowPopup* Open(std::shared_ptr<TopicData> topic = nullptr, bool requestTopics = true,
                       bool showAll = true) {
        toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(PlayNowPopup::TEMPLATE_NAME);
        // The function returns a value, and gtest's ASSERT_ macros work only in void functions, so
        // the checks here are EXPECT_.
        EXPECT_NE(popup, nullptr);
        PlayNowPopup* script = popup->gameObject()->GetComponentInChildren<PlayNowPopup>(true);
        EXPECT_NE(script, nullptr);
        // Attached before SetData and Show, so that an event raised by the first automatic choice
        // is recorded too. The handler writes to the fixture's list, so two popups opened in one
        // test share it.
        script->AnalyticsEvent += [this](std::string event) { events.push_back(event); };
        script->SetData(nullptr, nullptr, std::move(topic), requestTopics, showAll);
        script->Show(false);
        return script;
    }
    // Lets the lists fill and report their first choices.
    void Settle() { TopicsFixture::Settle(1.0); }
    static std::vector<std::string> TopicIds(PlayNowPopup* popup) {
        // Reads the adapter's data, not the visible rows, so entries scrolled out of view count as
        // well. The ids keep the list order, and comparing them also checks that order.
        std::vector<std::string> ids;
        for (const auto& topic : popup->_topicsToggleScrollAdapter->Data.List())
            ids.push_back(topic->id);
        return ids;
    }
    static std::vector<std::string> OpponentIds(PlayNowPopup* popup) {
        std::vector<std::string> ids;
        for (const auto& user : popup->_friendsScrollAdapter->Data.List())
            ids.push_back(user->id);
        return ids;
    }
    static std::shared_ptr<TopicData> Topic(const std::string& id) {
        // A record made by hand, without the server: Topic("t7") has the id t7 and the title "Quiz
        // t7".
        auto topic = std::make_shared<TopicData>();
        topic->id = id;
        topic->title = "Quiz " + id;
        return topic;
    }

    device::AnalyticsServices::Recorders sent;
    // Event names in the order they were raised, filled by the handler that Open attaches.
    std::vector<std::string> events;
};

TEST_F(PlayNowPopupTest, FromHomeTheGeneralTopicsAndTheRandomOpponentAreReady) {
    PlayNowPopup* popup = Open();
    // Checked straight after opening, before a frame has run: with no opponent and no topic chosen
    // yet, the play button must be off.
    EXPECT_FALSE(popup->_playButton->interactable());
    ASSERT_TRUE(RunUntil([&] { return popup->_friendsScrollAdapter->Data.Count() == 3; }));
    ASSERT_TRUE(RunUntil([&] { return popup->_topicsToggleScrollAdapter->Data.Count() == 2; }));
    Settle();
    EXPECT_EQ(TopicIds(popup), (std::vector<std::string>{"t1", "t2"}));
    EXPECT_EQ(OpponentIds(popup),
              (std::vector<std::string>{UserManager::RandomOpponentUserData()->id, "bea", "cid"}));
    // The General category is found by its title: c1 is the second entry of the scripted page.
    EXPECT_EQ(PlayNowPopup::GeneralCategoryData()->id, "c1");
    EXPECT_TRUE(popup->_browseAllTopicsButton->activeSelf());
    EXPECT_TRUE(popup->_searchUserButton->activeSelf());
    // Nothing has been tapped so far. Both choices come from the lists, which report their first
    // entries by themselves: the random opponent and t1.
    ASSERT_TRUE(popup->selectedOpponent());
    EXPECT_TRUE(popup->selectedOpponent()->IsRandomOpponent);
    ASSERT_TRUE(popup->selectedTopic());
    EXPECT_EQ(popup->selectedTopic()->id, "t1");
    EXPECT_TRUE(popup->_playButton->interactable());
    // The whole list is compared, so this also checks that the automatic choice of a topic adds no
    // event of its own.
    EXPECT_EQ(events,
              std::vector<std::string>{"opponent_selection_popup:play_with_random_opponent"});
    EXPECT_EQ(server.RequestsTo("GET", "/connections").size(), 1u) << "one request for two asks";

    // The answer names the game g1, which lets the last check tell that the current game was read
    // from this reply.
    server.Script(
        "POST", "/games/random_player",
        ServerAnswer::Json(
            201,
            Json({{"id", "g1"}, {"topic_id", "t1"}, {"challenger", "me"}, {"challenger_state", 1}})
                .dump()));
    ASSERT_TRUE(testsupport::TapObject(popup->_playButton->gameObject()));
    // The reference turns false once the popup's object is gone, so this waits for the popup to be
    // destroyed and not just hidden.
    ASSERT_TRUE(RunUntil([&] { return !popup->_uiPopup; }, 10)) << "closed after the start";
    // The body must carry the topic that was chosen automatically, which ties the selection shown
    // earlier to what is really sent.
    EXPECT_EQ(Json::parse(server.RequestsTo("POST", "/games/random_player")[0].body).at("topic_id"),
              "t1");
    EXPECT_EQ(GameManager::Game()->id, "g1");
}

// A friend's row shows the friend's character, drawn idling in its spot;
// the random opponent's row shows the faceless figure instead.
TEST_F(PlayNowPopupTest, FriendRowsShowTheFriendsCharacterDrawnInTheRow) {
    // The characters are built before the popup opens, so that they are there when the friends'
    // rows are bound.
    BuildCharacters(world.world(), CLIENT_ASSETS_DIR);
    // Gives both friends a full record with a character.
    for (const char* id : {"bea", "cid"})
        server.Script("GET", std::string("/users/") + id,
                      ServerAnswer::Json(200, Json({{"id", id}, {"name", id}, {"username", id},
                                                    {"character", "classic-professor"}})
                                                  .dump()));
    PlayNowPopup* popup = Open();
    ASSERT_TRUE(RunUntil([&] { return popup->_friendsScrollAdapter->Data.Count() == 3; }));
    // A count of three does not say that the users' records have arrived. The label of the last
    // row does: it reads "@cid" once the username cid has been bound.
    ASSERT_TRUE(RunUntil([&] {
        const auto* holder = popup->_friendsScrollAdapter->GetItemViewsHolderIfVisible(2);
        return holder != nullptr && holder->item->usernameLabel->text() == "@cid";
    }));
    // Time for the characters to appear before the screen is rendered; the picture taken next is a
    // single still.
    Settle();
    const engine::TexturePtr screen = testsupport::RenderScreen("play-now-friends");
    ASSERT_TRUE(screen);
    for (int index : {0, 1, 2}) {
        SCOPED_TRACE("row " + std::to_string(index));
        auto* holder = popup->_friendsScrollAdapter->GetItemViewsHolderIfVisible(index);
        ASSERT_NE(holder, nullptr);
        ConnectionToggleUserUIItem* item = holder->item;
        engine::GameObject* character = item->_characterController->gameObject();
        // The random opponent is the first entry, followed by the friends in the order of the
        // connections.
        const bool random = index == 0;
        EXPECT_EQ(item->_unknownCharacter->activeInHierarchy(), random);
        // An ASSERT, because the pixel samples below make sense only if the friend's character is
        // active.
        ASSERT_EQ(character->activeInHierarchy(), !random);
        if (random)
            continue;
        // Samples over the character's box that are not the row's own colour.
        const testsupport::Rgba row =
            testsupport::Opaque(item->gameObject()->GetComponent<toolkit::Image>()->color());
        // Nine by nine points, at 0.1 to 0.9 of the box each way, give 81 samples and leave out
        // its edges. At least 11 of them must differ from the row's colour by more than the
        // tolerance of 8, so a few stray pixels do not pass for a character.
        int drawn = 0;
        for (int i = 1; i < 10; ++i)
            for (int j = 1; j < 10; ++j)
                if (!testsupport::Near(
                        testsupport::PixelWithin(*screen, character, i / 10.0f, j / 10.0f), row, 8))
                    ++drawn;
        EXPECT_GT(drawn, 10) << "the character is drawn in the row";
    }
}

// Relative luminance of a colour as the eye weighs it (sRGB).
double Luminance(engine::Color colour) {
    // Undoes the sRGB curve, because the weights below apply to linear light: a straight line near
    // black, a power curve above it. A channel of 0.5 becomes about 0.214, while 0 and 1 stay as
    // they are.
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white gives 1 and black gives 0. Alpha is ignored.
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

// The opaque picture nearest under an object: what its text is read against.
engine::Color BackdropOf(engine::GameObject* go) {
    // The walk starts at the parent, so an image on the object itself is not taken for its own
    // background. Images with an alpha of 0.9 or less are passed over, not blended, and black is
    // returned if no ancestor qualifies.
    for (engine::GameObject* up = go->parent(); up != nullptr; up = up->parent())
        if (auto* image = up->GetComponent<toolkit::Image>(); image && image->color().a > 0.9f)
            return image->color();
    return engine::Color::black();
}

// The names of the topics to pick are legible on the popup's light card.
TEST_F(PlayNowPopupTest, TheTopicTilesNamesStandOutOnThePopupsCard) {
    PlayNowPopup* popup = Open();
    ASSERT_TRUE(RunUntil([&] { return popup->_topicsToggleScrollAdapter->Data.Count() == 2; }));
    Settle();
    std::vector<std::string> titles;
    for (TopicToggleUIItem* tile :
         popup->_topicsToggleScrollAdapter->gameObject()->GetComponentsInChildren<TopicToggleUIItem>()) {
        ASSERT_TRUE(tile->_titleLabel);
        titles.push_back(tile->_titleLabel->text());
        const double text = Luminance(tile->_titleLabel->color());
        const double card = Luminance(BackdropOf(tile->gameObject()));
        // The WCAG contrast ratio, lighter over darker, so the order of the two does not matter.
        // Black on white gives 1.05 / 0.05 = 21, equal colours give 1, and 4.5 is the level WCAG
        // asks for normal text.
        const double contrast = (std::max(text, card) + 0.05) / (std::min(text, card) + 0.05);
        EXPECT_GE(contrast, 4.5) << tile->_titleLabel->text();
    }
    // Comparing the titles proves that the loop really visited both tiles; with no tiles it would
    // have checked nothing. Sorting makes the result independent of the order in which the tiles
    // are found.
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"Space", "Sports"}));
}

TEST_F(PlayNowPopupTest, OneGivenTopicWithBothSwitchesOffListsOnlyThatTopic) {
    // The two false values turn off the request for topics and the showing of all topics, so the
    // list has just the record passed in.
    PlayNowPopup* popup = Open(Topic("t7"), false, false);
    ASSERT_TRUE(RunUntil([&] { return popup->_topicsToggleScrollAdapter->Data.Count() == 1; }));
    Settle();
    EXPECT_EQ(TopicIds(popup), std::vector<std::string>{"t7"});
    EXPECT_FALSE(popup->_browseAllTopicsButton->activeSelf());
    // A list of one could also come from a filtered answer; the absence of a request shows that
    // the catalogue was not asked at all.
    EXPECT_TRUE(server.RequestsTo("GET", "/categories").empty());
    popup->Hide(true);
    Settle();

    // The next opening is a fresh popup: the General topics again.
    PlayNowPopup* again = Open();
    ASSERT_TRUE(RunUntil([&] { return again->_topicsToggleScrollAdapter->Data.Count() == 2; }));
}

TEST_F(PlayNowPopupTest, WithoutACategoryTitledGeneralNoTopicIsListed) {
    // Both titles are near misses, one in its capital letter and one by a trailing space, so the
    // match on "General" has to be exact.
    ScriptCategories({{{"id", "c0"}, {"title", "general"}}, {{"id", "c2"}, {"title", "General "}}});
    PlayNowPopup* popup = Open();
    // The count is zero from the start, so checking it at once would prove nothing. The test first
    // waits for the request and then gives the answer time to be handled.
    ASSERT_TRUE(RunUntil([&] { return !server.RequestsTo("GET", "/categories").empty(); }));
    Settle();
    EXPECT_EQ(popup->_topicsToggleScrollAdapter->Data.Count(), 0);
    EXPECT_FALSE(popup->_playButton->interactable());
}

TEST_F(PlayNowPopupTest, AnIneligibleOpponentIsRefusedAndTheEarlierChoiceStays) {
    PlayNowPopup* popup = Open();
    ASSERT_TRUE(RunUntil([&] { return popup->_friendsScrollAdapter->Data.Count() == 3; }));
    Settle();
    // GetUser hands out a shared record. The flag is changed on it after the list has filled, and
    // the same record is then passed to the selection.
    std::shared_ptr<BaseUserData> cid = UserManager::GetUser("cid");
    cid->IsEligible = false;
    // Created after the popup has opened, so that the queue holds just what the refused choice
    // brings up.
    testsupport::PopupRecorder popups;
    popup->_friendsScrollAdapter->ItemSelected(cid);
    const auto queued = popups.Of(Action::Queued);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].templateName, "OneOptionNoSubtitlePopup");
    EXPECT_EQ(queued[0].labels.front(), "Select different opponent");
    EXPECT_TRUE(popup->selectedOpponent()->IsRandomOpponent);
    // The event is raised for the attempt, although the choice itself is refused.
    EXPECT_EQ(events.back(), "opponent_selection_popup:play_with_friend");
}

// More friends and topics than the popup holds: the player drags the
// opponents up to the last friend and picks them, and the topics sideways.
TEST_F(PlayNowPopupTest, LongListsOfOpponentsAndTopicsAreDraggedToTheirLastEntries) {
    std::vector<std::string> friends;
    for (int i = 1; i <= 8; ++i)
        friends.push_back("friend" + std::to_string(i));
    // Replaces the two friends from SetUp, and has to come before Open.
    ScriptConnections(friends);
    Json topics = Json::array();
    for (int i = 1; i <= 6; ++i)
        topics.push_back(TopicJson("t" + std::to_string(i), "Topic " + std::to_string(i)));
    server.Script("GET", "/categories/c1/topics", ServerAnswer::Json(200, PageOf(topics)));
    PlayNowPopup* popup = Open();
    auto* opponents = popup->_friendsScrollAdapter.get();
    auto* topicStrip = popup->_topicsToggleScrollAdapter.get();
    // Nine users' records come from the server: however slow it is, no
    // time-out runs out meanwhile.
    ASSERT_TRUE(world.WaitUntil([&] { return opponents->Data.Count() == 9 && topicStrip->Data.Count() == 6; }));
    Settle();
    // With the content more than two viewports long, the last friend cannot be in view before the
    // drag.
    ASSERT_GT(opponents->contentSize(), opponents->viewportSize() * 2);
    ASSERT_GT(topicStrip->contentSize(), topicStrip->viewportSize());

    const engine::Vector2 listCentre = testsupport::ScreenCenterOf(opponents->gameObject());
    // Upward on the screen is a growing y, so the content follows the pointer up and later rows
    // come into view.
    toolkit::EventSystem::Drag(listCentre, {listCentre.x, listCentre.y + 900}, 12);
    Settle();
    // Index 0 is the random opponent, so friend8 is at index 8.
    auto* last = opponents->GetItemViewsHolderIfVisible(8);
    ASSERT_NE(last, nullptr) << "the last friend is in view, the list at " << opponents->scrollOffset();
    ASSERT_TRUE(testsupport::TapObject(last->root));
    Settle();
    ASSERT_TRUE(popup->selectedOpponent());
    EXPECT_EQ(popup->selectedOpponent()->id, "friend8");

    const engine::Vector2 stripCentre = testsupport::ScreenCenterOf(topicStrip->gameObject());
    // Dragging to the left brings the later topics in from the right; index 5 is the last of the
    // six.
    toolkit::EventSystem::Drag(stripCentre, {stripCentre.x - 600, stripCentre.y}, 12);
    Settle();
    EXPECT_NE(topicStrip->GetItemViewsHolderIfVisible(5), nullptr)
        << "the last topic is in view, the strip at " << topicStrip->scrollOffset();
}

TEST_F(PlayNowPopupTest, APlayerWithoutConnectionsSeesThePlaceholderAndTheInviteLoop) {
    ScriptConnections({});
    PlayNowPopup* popup = Open();
    ASSERT_TRUE(RunUntil([&] { return popup->_friendsScrollAdapter->Data.Count() == 1; }));
    EXPECT_TRUE(popup->_friendsScrollAdapter->Data[0]->IsRandomOpponent);
    // The tween sits on the same object as the invite button's loop animation, so its state tells
    // whether the loop is running.
    auto* loop =
        popup->_inviteButtonLoopAnimation->gameObject()->GetComponent<toolkit::TweenAnimation>();
    EXPECT_TRUE(loop->isPlaying());
}

TEST_F(PlayNowPopupTest, AScreenChangeClosesThePopup) {
    PlayNowPopup* popup = Open();
    Settle();
    // A copy of the reference taken while the popup is still up. It can be tested later without
    // going through the script, which may be gone along with the popup.
    const engine::Ref<toolkit::UIPopup> shown = popup->_uiPopup;
    GlobalUIManager::OnScreenChange(nullptr);
    Settle();
    EXPECT_FALSE(shown) << "hidden and gone";
}

TEST_F(PlayNowPopupTest, APopupGoneDuringMatchmakingLeavesNoBusyOverlayBehind) {
    PlayNowPopup* popup = Open();
    // A game needs both choices, so StartGame must not be called before the lists have reported
    // them.
    ASSERT_TRUE(RunUntil([&] { return popup->selectedOpponent() && popup->selectedTopic(); }));
    Settle();
    // The server keeps this answer back until Open is called on the handle, which leaves the popup
    // in the middle of matchmaking for as long as the test needs.
    auto match = server.ScriptHeld(
        "POST", "/games/random_player",
        ServerAnswer::Json(
            201, Json({{"id", "g1"}, {"topic_id", "t1"}, {"challenger", "me"}, {"challenger_state", 1}}).dump()));
    popup->StartGame();
    // The request has reached the server and is waiting there, so what follows happens during the
    // matchmaking.
    ASSERT_TRUE(RunUntil([&] { return match->waiting() == 1; }));
    ProgressUIManager* overlay = ProgressUIManager::Instance();
    ASSERT_NE(overlay, nullptr);
    Settle();
    EXPECT_TRUE(overlay->IsActive());
    EXPECT_EQ(overlay->_infoText->text(), "Looking for\nmatch...");

    // The popup is destroyed first and the answer released afterwards, so the reply arrives when
    // its popup is no longer there.
    engine::Object::Destroy(popup->_uiPopup->gameObject());
    match->Open();
    // Waits until the transfer has ended, so that the overlay is judged after the answer and not
    // before it.
    ASSERT_TRUE(RunUntil([] { return device::HttpClient::activeTransfers() == 0; }));
    ASSERT_TRUE(RunUntil([&] { return !overlay->IsActive(); }, 5));
}

TEST_F(PlayNowPopupTest, AStartWithoutQuestionSetsKeepsThePopupForAnotherChoice) {
    PlayNowPopup* popup = Open();
    Settle();
    server.Script("POST", "/games/random_player",
                  ServerAnswer::Json(400, R"({"error": "no_available_question_sets"})"));
    testsupport::PopupRecorder popups;
    popup->StartGame();
    // Waits for the message to start showing; being queued is not enough here.
    ASSERT_TRUE(RunUntil([&] { return !popups.Of(Action::ShowStarted).empty(); }));
    EXPECT_EQ(popups.Of(Action::ShowStarted).back().labels.front(), "No available question sets");
    // A failed start must leave the popup up, unlike a successful one, which closes it.
    EXPECT_TRUE(popup->_uiPopup->IsVisible());
}

TEST_F(PlayNowPopupTest, ASearchFindsAUserToChallengeOrSaysNoneWasFound) {
    PlayNowPopup* popup = Open();
    Settle();
    testsupport::PopupRecorder popups;
    popup->SearchButtonHandler();
    Settle();
    // The search popup opened last, so it is at the back of the visible ones, above the play-now
    // popup.
    toolkit::UIPopup* search = testsupport::PopupRecorder::Visible().back();
    ASSERT_EQ(search->templateName(), "SearchUserPopup");
    auto* controller = search->gameObject()->GetComponentInChildren<SearchController>(true);
    ASSERT_NE(controller, nullptr);

    server.Script("GET", "/users/by_username/{name}",
                  ServerAnswer::Json(404, R"({"error": "nf"})"));
    controller->inputField->set_text("nobody1");
    controller->Search();
    ASSERT_TRUE(RunUntil([&] { return !popups.Of(Action::Queued).empty(); }));
    EXPECT_EQ(popups.Of(Action::Queued).back().templateName, "NoUserFoundNotificationPopup");

    server.Script("GET", "/users/by_username/{name}",
                  ServerAnswer::Json(200, R"({"id": "dan", "username": "danny1", "name": "Dan"})"));
    controller->inputField->set_text("danny1");
    controller->Search();
    // The queue already has an entry from the first search, so waiting for it to be non-empty
    // would end at once. The test waits for the newest entry to be the popup for a found user.
    ASSERT_TRUE(RunUntil([&] {
        return popups.Of(Action::Queued).back().templateName == "UserFoundNotificationPopup";
    }));
    EXPECT_EQ(popups.Of(Action::Queued).back().analyticsName,
              "opponent_selection_popup:user_found_notification_popup");
    // The user found by name is also known to the user manager under the id from the answer.
    EXPECT_EQ(UserManager::GetUser("dan")->username, "danny1");
    // Looked up anywhere in the list, because the position of the search event among the others is
    // not part of the check.
    EXPECT_NE(std::find(events.begin(), events.end(), "opponent_selection_popup:search_friend"),
              events.end());
}

}  // namespace
