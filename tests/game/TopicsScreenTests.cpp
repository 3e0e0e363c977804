/*
 * Drives the topics screen on a built UI root with taps, drags and screen changes, and checks the
 * rows, popups and analytics events that result. Showing the screen requests the categories, each
 * category row then loads its topics, and tapping a topic leads either to the play-now popup or to
 * an explanation. The setup scripts two categories with three topics, and a test that needs other
 * data replaces those answers before showing the screen. The helpers reach rows and tiles through
 * the scroll adapters, which hand out only visible ones, so the lists must be loaded before
 * anything is tapped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TopicScreensScene.h"
#include "TopicsFixture.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "data/BaseUserData.h"
#include "device/AnalyticsServices.h"
#include "device/CallRecorder.h"
#include "engine/GameObject.h"
#include "game/CategoriesScrollAdapter.h"
#include "game/CategoryUIView.h"
#include "game/GameManager.h"
#include "game/PlayNowPopup.h"
#include "game/TopicsManager.h"
#include "game/TopicsScreen.h"
#include "game/TopicsScrollAdapter.h"
#include "support/PopupRecorder.h"
#include "support/UiTap.h"
#include "toolkit/EventSystem.h"
#include "toolkit/PopupTemplates.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"
#include "ui/ProgressUIManager.h"

namespace {

using Action = toolkit::UIPopup::Action;

// The scene's UI root; the play-now popup is a plain popup with its script.
class TopicsScreenTest : public TopicsFixture {
protected:
    void SetUp() override {
        // Installed before the UI is built, so events sent while it comes up are recorded as well.
        recorders = device::AnalyticsServices::InstallRecorders();
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
        toolkit::PopupTemplates::Factory plain = toolkit::PopupTemplates::Get("OneOptionPopup");
        // The plain factory is captured by value because the registered function is called long
        // after this method has returned.
        toolkit::PopupTemplates::Register("PlayNowPopup", [plain](engine::GameObject* parent) {
            engine::GameObject* root = plain(parent);
            engine::GameObject* script = engine::GameObject::Create("Script", root);
            // The object is inactive while the script is added and switched on afterwards, so that
            // activation finds the component and its parent popup already in place.
            script->SetActive(false);
            script->AddComponent<PlayNowPopup>();
            script->SetActive(true);
            return root;
        });
        BuildUiRoot(world.world());
        manager = GlobalUIManager::Instance();
        // The screen exists only once the UI root is built, so this lookup can't move above that
        // step.
        screen = world.world().Find(kRoot)->GetComponent<TopicsScreen>();
        server.Script("GET", "/categories",
                      ServerAnswer::Json(200, PageOf(Json::array({
                                                  {{"id", "c1"}, {"title", "Science"}},
                                                  {{"id", "c2"}, {"title", "History"}},
                                              }))));
        // The first topic is open and the second is complete, which gives the tap tests one tile
        // of each kind. The ampersand and apostrophe in the first title exercise the making of
        // event names.
        server.Script("GET", "/categories/c1/topics",
                      ServerAnswer::Json(200, PageOf(Json::array({
                                                  TopicJson("t1", "Space & Time's", true, "c1"),
                                                  TopicJson("t2", "Done", false, "c1"),
                                              }))));
        server.Script(
            "GET", "/categories/c2/topics",
            ServerAnswer::Json(200, PageOf(Json::array({TopicJson("t3", "Kings", true, "c2")}))));
        world.RunFrames(2);
    }

    CategoriesScrollAdapter* List() const { return screen->_categoriesScrollAdapter.get(); }
    CategoryUIView* Row(int index) const {
        // A row that is scrolled out or not yet laid out has no holder and gives null, so callers
        // check the result or wait for it.
        auto* holder = List()->GetItemViewsHolderIfVisible(index);
        return holder != nullptr ? holder->view : nullptr;
    }
    // Shows the screen and waits until both rows show their topics.
    void ShowLoaded() {
        manager->TryShowObject<TopicsScreen>(false);
        // The rows are tested for null before their lists are read, as they don't exist until the
        // categories arrive. The counts 2 and 1 match the topics scripted in SetUp; a test with
        // other topics needs its own wait.
        ASSERT_TRUE(RunUntil([&] {
            return Row(0) && Row(1) && Row(0)->_topicsScrollAdapter->Data.Count() == 2 &&
                   Row(1)->_topicsScrollAdapter->Data.Count() == 1;
        }));
        world.RunFor(1.0);
    }
    void TapTopic(int row, int index) {
        auto* holder = Row(row)->_topicsScrollAdapter->GetItemViewsHolderIfVisible(index);
        // ASSERT leaves only this helper, not the calling test, which goes on with its own checks.
        ASSERT_NE(holder, nullptr);
        ASSERT_TRUE(testsupport::TapObject(holder->item->_button->gameObject()));
        world.RunFor(0.5);
    }
    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> names;
        for (const auto& call : recorders.gameplayAnalytics->Named("design"))
            names.push_back(call.at("event").get<std::string>());
        return names;
    }
    bool Sent(const std::string& event) const {
        auto events = DesignEvents();
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    std::vector<testsupport::PopupRecorder::Entry> Opened(const std::string& name) const {
        std::vector<testsupport::PopupRecorder::Entry> found;
        // A popup can produce several recorded actions; keeping only the start of a show counts
        // each opening once.
        for (const auto& entry : popups.entries())
            if (entry.templateName == name && entry.action == Action::ShowStarted)
                found.push_back(entry);
        return found;
    }

    static constexpr const char* kRoot = "UICanvas/Screens/TopicsScreen";
    device::AnalyticsServices::Recorders recorders;
    GlobalUIManager* manager = nullptr;
    TopicsScreen* screen = nullptr;
    testsupport::PopupRecorder popups;
};

TEST_F(TopicsScreenTest, ShowingClearsTheOpponentAndListsTheCategoriesWithTheirTopics) {
    auto friendUser = std::make_shared<BaseUserData>();
    friendUser->id = "u2";
    GameManager::set_Opponent(friendUser);
    std::vector<std::shared_ptr<BaseUserData>> selected;
    // Subscribed after the opponent is set, so the list records only what showing the screen does:
    // a single null for the cleared opponent.
    GameManager::OnOpponentSelected += [&selected](auto user) { selected.push_back(user); };

    manager->TryShowObject<TopicsScreen>(false);
    world.RunFrames(2);
    EXPECT_EQ(selected, (std::vector<std::shared_ptr<BaseUserData>>{nullptr}));
    // Only two frames have run, so the topics are still loading and the progress display must be
    // up. It has to be gone once the rows are filled.
    EXPECT_TRUE(ProgressUIManager::Instance()->IsActive());
    ShowLoaded();

    EXPECT_EQ(GlobalUIManager::CurrentScreen(), screen);
    EXPECT_FALSE(ProgressUIManager::Instance()->IsActive());
    EXPECT_EQ(Row(0)->_titleLabel->text(), "Science");
    EXPECT_EQ(Row(1)->_titleLabel->text(), "History");
    EXPECT_TRUE(screen->_suggestionView->IsVisible());
    EXPECT_TRUE(screen->CanShowGamePopups);
    // The screen was asked to show twice, here and in ShowLoaded, yet the categories were
    // requested once.
    EXPECT_EQ(server.RequestsTo("GET", "/categories").size(), 1u);
}

// More categories than the screen holds, one with more topics than its row:
// the page follows a finger going up or down, on a tile or between the rows,
// and a row follows one going sideways.
TEST_F(TopicsScreenTest, APageOfCategoriesScrollsUpAndDownAndARowOfTopicsSideways) {
    Json categories = Json::array();
    for (int c = 1; c <= 6; ++c)
        categories.push_back({{"id", "c" + std::to_string(c)}, {"title", "Category " + std::to_string(c)}});
    server.Script("GET", "/categories", ServerAnswer::Json(200, PageOf(categories)));
    Json many = Json::array();
    for (int t = 1; t <= 8; ++t)
        many.push_back(TopicJson("m" + std::to_string(t), "Topic " + std::to_string(t), true, "c1"));
    // Eight topics make the first row wider than its viewport, while the other rows get one each.
    // The checks below confirm both overflows, since a list that fits has nothing to scroll.
    server.Script("GET", "/categories/c1/topics", ServerAnswer::Json(200, PageOf(many)));
    for (int c = 2; c <= 6; ++c)
        server.Script("GET", "/categories/c" + std::to_string(c) + "/topics",
                      ServerAnswer::Json(200, PageOf(Json::array({TopicJson(
                                                  "t" + std::to_string(c), "One", true,
                                                  "c" + std::to_string(c))}))));
    manager->TryShowObject<TopicsScreen>(false);
    // Seven answers, however slow the server: no time-out runs out meanwhile.
    ASSERT_TRUE(world.WaitUntil([&] {
        return Row(0) && Row(0)->_topicsScrollAdapter->Data.Count() == 8 && Row(1) &&
               Row(1)->_topicsScrollAdapter->Data.Count() == 1;
    }));
    world.RunFor(1.0);
    CategoriesScrollAdapter* page = List();
    ASSERT_GT(page->contentSize(), page->viewportSize() + 300);
    ASSERT_GT(Row(0)->_topicsScrollAdapter->contentSize(), Row(0)->_topicsScrollAdapter->viewportSize());
    // Looked up anew for each drag, because an earlier case may have moved the tile. If the tile
    // isn't visible, the expectation fails and a zero point is returned so that the lambda still
    // has a value.
    auto tileCentre = [&] {
        auto* holder = Row(0)->_topicsScrollAdapter->GetItemViewsHolderIfVisible(0);
        EXPECT_NE(holder, nullptr);
        return holder != nullptr ? testsupport::ScreenCenterOf(holder->item->_button->gameObject())
                                 : engine::Vector2{};
    };
    const engine::Vector2 listCentre = testsupport::ScreenCenterOf(page->gameObject());

    struct Case {
        const char* what;
        std::function<engine::Vector2()> from;
        engine::Vector2 by;
        bool pageMoves, rowMoves;
    };
    // The order matters: the page starts at its top, so only after the first drag has moved it is
    // there room for the second to bring it back. That also returns the first row's tile for the
    // sideways drag.
    const std::vector<Case> cases = {
        {"up on a tile", tileCentre, {0, 150}, true, false},
        {"down between the rows", [&] { return engine::Vector2{listCentre.x + 320, listCentre.y}; },
         {0, -1200}, true, false},
        {"sideways on a tile", tileCentre, {-300, 0}, false, true},
    };
    for (const Case& c : cases) {
        const double pageBefore = page->scrollOffset();
        const double rowBefore = Row(0)->_topicsScrollAdapter->scrollOffset();
        const engine::Vector2 from = c.from();
        toolkit::EventSystem::Drag(from, {from.x + c.by.x, from.y + c.by.y}, 10);
        // The lists get a second to come to rest, so the offsets measured are final and not taken
        // in mid-movement.
        world.RunFor(1.0);
        // A change of 50 or less counts as standing still. The absolute value lets one check serve
        // both directions, and it's compared with the flag so that an unwanted movement fails too.
        EXPECT_EQ(std::abs(page->scrollOffset() - pageBefore) > 50, c.pageMoves)
            << c.what << ": the page from " << pageBefore << " to " << page->scrollOffset();
        // The page drag may have carried the first row out of view, in which case there is no
        // adapter to read.
        ASSERT_NE(Row(0), nullptr) << c.what;
        EXPECT_EQ(std::abs(Row(0)->_topicsScrollAdapter->scrollOffset() - rowBefore) > 50, c.rowMoves)
            << c.what << ": the row from " << rowBefore << " to "
            << Row(0)->_topicsScrollAdapter->scrollOffset();
    }
}

TEST_F(TopicsScreenTest, AnOpenTopicOpensThePlayNowPopupPresetWithIt) {
    ShowLoaded();
    TapTopic(0, 0);
    PlayNowPopup* popup = screen->playNowPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->UIPopup()->IsVisible());
    // The popup is preset with a category and a topic but no user, which leaves the opponent to be
    // chosen in it.
    EXPECT_FALSE(popup->_predefinedUserData);
    ASSERT_TRUE(popup->_predefinedCategoryData);
    EXPECT_EQ(popup->_predefinedCategoryData->id, "c1");
    ASSERT_TRUE(popup->_predefinedTopicData);
    EXPECT_EQ(popup->_predefinedTopicData->id, "t1");
    EXPECT_TRUE(popup->_requestTopicsInCategory);
    EXPECT_TRUE(popup->_showAllTopicsButton);
    // The title "Space & Time's" turns into space_and_time: lower case, the ampersand written as a
    // word, the spaces as underscores and the ending 's dropped.
    EXPECT_TRUE(Sent("topics_screen:topic_space_and_time"));

    // The popup's own events go out under the screen's name.
    popup->AnalyticsEvent.Invoke("opponent_selection_popup:play_with_friend");
    EXPECT_TRUE(Sent("topics_screen:opponent_selection_popup:play_with_friend"));

    // Leaving the screen takes the popup down at once.
    manager->TryShowObject<HomeScreen>(false);
    world.RunFrames(2);
    // Either outcome will do: the screen has let go of the popup, or still holds one that is no
    // longer visible. Only two frames have passed, so a slow fade-out would fail here.
    EXPECT_FALSE(screen->playNowPopup() && screen->playNowPopup()->UIPopup()->IsVisible());
}

TEST_F(TopicsScreenTest, ACompleteTopicExplainsItselfInsteadOfOpeningThePopup) {
    ShowLoaded();
    // Index 1 is "Done", the topic scripted as not eligible, which the list places after the
    // eligible one.
    TapTopic(0, 1);
    world.RunFor(1.0);
    EXPECT_EQ(screen->playNowPopup(), nullptr);
    auto shown = Opened("OneOptionNoSubtitlePopup");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].labels.at(0), "Topic complete");
    EXPECT_EQ(shown[0].labels.at(1),
              "You've answered all of the\nquestions in this topic.\n\nSelect a different topic "
              "to\nstart playing...");
    // The tap is still reported to analytics, even though no game can be started from this topic.
    EXPECT_TRUE(Sent("topics_screen:topic_done"));
    EXPECT_TRUE(Opened("PlayNowPopup").empty());
}

TEST_F(TopicsScreenTest, AFailedCategoriesLoadOffersTheRetryThatMatchesIt) {
    ServerAnswer dropped = ServerAnswer::Json(200, "{}");
    dropped.dropConnection = true;
    // The title is what tells the three failures apart for the player; all of them use the same
    // popup template with two options.
    struct Case {
        const char* name;
        ServerAnswer answer;
        std::string title;
    };
    const Case cases[] = {
        {"connection", dropped, "Connection issue"},
        {"unreadable", ServerAnswer::Json(200, "[]"), "Whoops!"},
        {"server error", ServerAnswer::Json(409, R"({"error": "x"})"), "Conflict"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.ClearRequests();
        server.Script("GET", "/categories", c.answer);
        // The recorder keeps the popups of earlier cases, so the wait looks for the number to grow
        // instead of for any popup at all.
        const std::size_t before = Opened("TwoOptionsRedButtonPopup").size();
        manager->TryShowObject<TopicsScreen>(false);
        ASSERT_TRUE(RunUntil([&] { return Opened("TwoOptionsRedButtonPopup").size() > before; }));
        world.RunFor(1.0);
        EXPECT_EQ(Opened("TwoOptionsRedButtonPopup").back().labels.at(0), c.title);
        EXPECT_TRUE(screen->_suggestionView->IsVisible());
        // A failed load leaves no rows behind, even though the screen itself stays up with its
        // suggestion view.
        EXPECT_EQ(List()->Data.Count(), 0);

        // The retry asks again; this time the categories come.
        server.Script("GET", "/categories",
                      ServerAnswer::Json(200, PageOf(Json::array({{{"id", "c1"}, {"title", "S"}}}))));
        toolkit::UIPopup* popup = testsupport::PopupRecorder::Visible().back();
        // Buttons are counted from 0, so this presses the second option, the one that retries.
        popup->GetButton(1)->ExecuteClick();
        ASSERT_TRUE(RunUntil([&] { return List()->Data.Count() == 1; }));
        // One request failed and one came from the retry. This holds for the dropped connection as
        // well, so here the player repeats the request, not the client by itself.
        EXPECT_EQ(server.RequestsTo("GET", "/categories").size(), 2u);
        // Leaving the screen makes the next case start with a fresh showing and an empty list.
        manager->TryShowObject<HomeScreen>(false);
        world.RunFor(1.0);
    }
}

TEST_F(TopicsScreenTest, ShowingAgainWhileTheLastRequestRunsWaitsForThatAnswer) {
    // The server keeps this answer back until Open is called, so the test decides when the request
    // ends instead of relying on a delay.
    auto categories = server.ScriptHeld(
        "GET", "/categories", ServerAnswer::Json(200, PageOf(Json::array({{{"id", "c1"}, {"title", "Science"}}}))));
    manager->TryShowObject<TopicsScreen>(false);
    // The request must have reached the server before the screen is left, or there would be
    // nothing running when it is shown again.
    ASSERT_TRUE(RunUntil([&] { return categories->waiting() == 1; }));
    world.RunFor(0.5);
    manager->TryShowObject<HomeScreen>(false);
    world.RunFor(0.5);
    manager->TryShowObject<TopicsScreen>(false);
    world.RunFor(0.5);
    categories->Open();
    // The answer to the request of the first visit fills the list of the second one.
    ASSERT_TRUE(RunUntil([&] { return List()->Data.Count() == 1; }));
    Settle(1.0);
    EXPECT_EQ(server.RequestsTo("GET", "/categories").size(), 1u);
}

TEST_F(TopicsScreenTest, HidingEmptiesTheListAndTheTopicsCache) {
    ShowLoaded();
    // Checked first, since finding the cache empty after hiding proves nothing unless it held
    // something before.
    ASSERT_FALSE(TopicsManager::TempTopicsInCategoryDictionary().empty());
    manager->TryShowObject<HomeScreen>(false);
    world.RunFor(1.0);
    EXPECT_EQ(List()->Data.Count(), 0);
    EXPECT_TRUE(TopicsManager::TempTopicsInCategoryDictionary().empty());
    EXPECT_FALSE(screen->_suggestionView->IsVisible());

    // The next visit loads the topics anew.
    ShowLoaded();
    // One request for each visit: the second can't use the first visit's list, because hiding
    // dropped it from the cache.
    EXPECT_EQ(server.RequestsTo("GET", "/categories/c1/topics").size(), 2u);
}

TEST_F(TopicsScreenTest, TheInformationButtonExplainsTopics) {
    ShowLoaded();
    // The tap goes to the button's place on the screen tree below kRoot, so renaming or moving the
    // object in the scene breaks this path.
    ASSERT_TRUE(testsupport::TapPath(std::string(kRoot) + "/InfoButton"));
    world.RunFor(1.0);
    auto shown = Opened("SimpleMessagePopup");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].labels.at(0), "Good to know");
}

}  // namespace
