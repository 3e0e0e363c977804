/*
 * Checks topic tiles at three levels: a single tile bound to a topic, a sideways list of toggle
 * tiles with one selection, and category rows that each hold a strip of topics. The base fixture
 * builds tiles on the canvas and makes topics from JSON; the two derived fixtures add a list and
 * collect what its delegate reports. Pictures and records come from the scripted server, so a tile
 * is first checked with its placeholder and then after the data has arrived. Lists are wired while
 * their object is inactive and are given items only after a frame has run.
 */
#include <gtest/gtest.h>

#include <optional>

#include "TopicScreensScene.h"
#include "TopicsFixture.h"
#include "data/ImageDataManager.h"
#include "data/JsonRecord.h"
#include "engine/GameObject.h"
#include "game/CategoriesScrollAdapter.h"
#include "game/CategoryUIView.h"
#include "game/HistoryTopicUIItem.h"
#include "game/TopicToggleUIItem.h"
#include "game/TopicUIItem.h"
#include "game/TopicsManager.h"
#include "game/TopicsScrollAdapter.h"
#include "game/TopicsToggleScrollAdapter.h"
#include "support/UiTap.h"
#include "toolkit/Image.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Slider.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIView.h"

namespace {

using TopicPtr = std::shared_ptr<TopicData>;
const engine::Color kRed{1, 0, 0, 1};
const engine::Color kGrey{0.3f, 0.3f, 0.3f, 1};

class TopicTilesTest : public TopicsUiFixture {
protected:
    // The placeholder is two pixels wide and grey, so neither its size nor its colour can be
    // mistaken for the served picture.
    TopicTilesTest() { placeholder = std::make_shared<engine::Texture>(2, 2, kGrey); }

    TopicUIItem* Tile() {
        auto* item = BuildTopicTile(canvas->gameObject())->GetComponent<TopicUIItem>();
        // Set before a test binds data, because a tile without a picture falls back to this
        // texture.
        item->_placeholderTexture = placeholder;
        return item;
    }
    // A topic as a list gives it: read from the server's JSON, with its image handle.
    TopicPtr Listed(const std::string& id, bool eligible = true,
                    std::optional<int> completion = std::nullopt) {
        Json json = TopicJson(id, "Topic " + id, eligible);
        // Without a value the key is left out of the JSON altogether, which is not the same as a
        // completion of 0.
        if (completion)
            json["completion_percentage"] = *completion;
        auto topic = JsonRecord::Read<TopicData>(json);
        // Gives the topic its image handle, which the tile's picture and the reference counts in
        // these tests depend on.
        ImageDataManager::RegisterData(*topic);
        return topic;
    }
    bool ShowsPicture(TopicUIItem* item) {
        // The width tells the textures apart: the served picture is 4 wide, the placeholder 2, and
        // the one set by hand in the rebinding test 3. The result is false if the picture does not
        // arrive in time.
        return RunUntil([item] { return item->_rawImage->texture() != nullptr &&
                                        item->_rawImage->texture()->width() == 4; });
    }

    engine::TexturePtr placeholder;
};

TEST_F(TopicTilesTest, ATileBoundToAStubFillsInWhenTheRecordDoes) {
    ServePicture("t1", kRed);
    ServerAnswer slow = ServerAnswer::Json(200, TopicJson("t1", "Space").dump());
    // The delay keeps the record away long enough for the checks right after SetData to see the
    // unfilled tile.
    slow.delaySeconds = 0.2;
    server.Script("GET", "/topics/t1", slow);
    TopicUIItem* item = Tile();
    // The manager returns a stub at once and fills the same record later, so the tile has to
    // follow it without being bound again.
    item->SetData(TopicsManager::GetGeneralTopic("t1"));

    EXPECT_EQ(item->_rawImage->texture(), placeholder);
    EXPECT_EQ(item->_titleLabel->text(), "");
    ASSERT_TRUE(ShowsPicture(item));
    EXPECT_EQ(item->_titleLabel->text(), "Space");
    EXPECT_EQ(item->_rawImage->texture()->GetPixel(1, 1), kRed);
    // The tile has borrowed the texture exactly once, although it was bound before the image was
    // known.
    EXPECT_EQ(item->Data->ImageData()->ReferencesCounter(), 1);
}

TEST_F(TopicTilesTest, TheTintAndBarFollowEligibilityOnTilesThatCanBeTapped) {
    struct Case {
        const char* name;
        bool eligible;
        bool withButton;
        engine::Color tint;
        bool barShown;
    };
    // The last two cases differ only in the button: a completed topic is greyed on a tile that can
    // be tapped and stays white on one that cannot. The bar goes by eligibility alone and is
    // hidden in both.
    const Case cases[] = {
        {"eligible", true, true, engine::Color::white(), true},
        {"complete", false, true, kGrey, false},
        {"complete, no button", false, false, engine::Color::white(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServePicture("t1", kRed);
        TopicUIItem* item = Tile();
        // Removed before SetData, so that the binding already sees a tile without a button.
        if (!c.withButton)
            item->_button = nullptr;
        item->SetData(Listed("t1", c.eligible, 60));
        ASSERT_TRUE(ShowsPicture(item));
        EXPECT_EQ(item->_rawImage->color(), c.tint);
        EXPECT_EQ(item->_progressBar->gameObject()->activeSelf(), c.barShown);
        // The value is set even where the bar is hidden.
        EXPECT_EQ(item->_progressBar->value(), 60);
        // The bar's fill covers that share of its track and stays inside it.
        const engine::Rect track =
            toolkit::RectTransform::Of(item->_progressBar->gameObject())->worldRect();
        const engine::Rect fill = item->_progressBar->fillRect()->worldRect();
        // The fill starts at the left edge of the track. At 60 of 100 it is 0.6 as wide, so a
        // track of 200 would have a fill of 120.
        EXPECT_FLOAT_EQ(fill.x, track.x);
        EXPECT_NEAR(fill.width, track.width * 0.6f, 0.01f);
        // The tile goes before the next case binds the same topic id to a new one, and the frame
        // lets the removal take effect.
        engine::Object::Destroy(item->gameObject());
        world.RunFrames(1);
    }
}

TEST_F(TopicTilesTest, RebindingGivesTheBorrowedTextureBackAndShowsThePlaceholder) {
    ServePicture("t1", kRed);
    TopicUIItem* item = Tile();
    // A completion of 30 makes the bar visible, so that its disappearance after rebinding means
    // something.
    TopicPtr first = Listed("t1", true, 30);
    item->SetData(first);
    ASSERT_TRUE(ShowsPicture(item));
    ASSERT_TRUE(item->_progressBar->gameObject()->activeSelf());

    TopicPtr stub = TopicsManager::GetGeneralTopic("t2");  // no image yet
    item->SetData(stub);
    // Rebinding takes the count from 1 to 0, and with the last borrower gone the handle lets go of
    // its texture.
    EXPECT_EQ(first->ImageData()->ReferencesCounter(), 0);
    EXPECT_FALSE(first->ImageData()->HasTexture());
    EXPECT_EQ(item->_rawImage->texture(), placeholder);
    // Nothing of the first topic may remain: the bar, the title and the picture are all reset,
    // although the new record is still empty.
    EXPECT_FALSE(item->_progressBar->gameObject()->activeSelf());
    EXPECT_EQ(item->_titleLabel->text(), "");
    EXPECT_EQ(item->Data, stub);

    // The old topic's late events no longer reach the tile.
    first->ImageData()->SetTexture(std::make_shared<engine::Texture>(3, 3, kRed));
    EXPECT_EQ(item->_rawImage->texture(), placeholder);
    item->Dispose();
    EXPECT_FALSE(item->Data);
}

TEST_F(TopicTilesTest, AHandleWithoutAFileNameKeepsThePlaceholder) {
    auto topic = std::make_shared<TopicData>();
    topic->id = "t9";
    topic->title = "Nameless";
    // The topic gets a handle, but with no picture address there is no local file name to load
    // from.
    ImageDataManager::RegisterData(*topic);  // no picture address
    TopicUIItem* item = Tile();
    item->SetData(topic);
    Settle();
    // The missing picture does not stop the rest of the binding: the title is shown all the same.
    EXPECT_EQ(item->_titleLabel->text(), "Nameless");
    EXPECT_EQ(item->_rawImage->texture(), placeholder);
    EXPECT_TRUE(
        log.Contains("By some reason topic image data local file name wasn't parsed. Url: <>"));
}

TEST_F(TopicTilesTest, TappingATileReportsItsTopic) {
    TopicUIItem* item = Tile();
    TopicPtr topic = Listed("t1");
    item->SetData(topic);
    std::vector<TopicPtr> selected;
    item->TopicSelected = [&selected](TopicPtr t) { selected.push_back(t); };
    world.RunFrames(1);
    ASSERT_TRUE(testsupport::TapObject(item->_button->gameObject()));
    world.RunFrames(2);
    // One tap gives one report, and it carries the very record that was bound, since the pointers
    // are compared.
    EXPECT_EQ(selected, (std::vector<TopicPtr>{topic}));
}

TEST_F(TopicTilesTest, AHistoryTileIsFramedInTheColourOfTheResult) {
    engine::GameObject* row = toolkit::RectTransform::Create("History", canvas->gameObject())
                                  ->gameObject();
    // Kept inactive while the fields are filled in, so that the item becomes active with its image
    // and badges in place.
    row->SetActive(false);
    auto* item = row->AddComponent<HistoryTopicUIItem>();
    item->_contourImage = row->AddComponent<toolkit::Image>();
    item->_wonBadge = engine::GameObject::Create("Won", row);
    item->_lostBadge = engine::GameObject::Create("Lost", row);
    item->_tieBadge = engine::GameObject::Create("Tie", row);
    row->SetActive(true);
    using R = HistoryTopicUIItem::UserGameResult;
    struct Case {
        R result;
        engine::Color frame;
        engine::GameObject* badge;
    };
    // The expected colours are read from the item, so the test checks which colour goes with which
    // result and not the shades themselves.
    const Case cases[] = {
        {R::win, item->_wonColor, item->_wonBadge.get()},
        {R::loss, item->_lostColor, item->_lostBadge.get()},
        {R::tie, item->_tieColor, item->_tieBadge.get()},
        {R::undefined, engine::Color::white(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        // One item goes through the results in turn, so each step also checks that the badge of
        // the step before is switched off.
        item->SetState(c.result);
        EXPECT_EQ(item->_contourImage->color(), c.frame);
        for (engine::GameObject* badge :
             {item->_wonBadge.get(), item->_lostBadge.get(), item->_tieBadge.get()})
            EXPECT_EQ(badge->activeSelf(), badge == c.badge) << badge->name();
    }
}

class TopicToggleListTest : public TopicTilesTest {
protected:
    TopicToggleListTest() {
        toolkit::RectTransform* viewport =
            toolkit::RectTransform::Create("Toggles", canvas->gameObject());
        // At 440 wide with items of 200, about two tiles fit, so the fifth of six topics is
        // reached only by scrolling.
        viewport->set_sizeDelta({440, 260});
        // The parameters, row template and delegate are set before the list is activated, so that
        // it starts with its configuration complete.
        viewport->gameObject()->SetActive(false);
        list = viewport->gameObject()->AddComponent<TopicsToggleScrollAdapter>();
        list->params.axis = toolkit::Axis::Horizontal;
        list->params.defaultItemSize = 200;
        list->_rowTemplate = BuildTopicToggleTile;
        list->ItemSelectDelegate = [this](TopicPtr topic) {
            // A report without a topic is recorded as "none", so it would show up in the
            // comparison instead of crashing the test.
            reported.push_back(topic ? topic->id : "none");
        };
        viewport->gameObject()->SetActive(true);
        world.RunFrames(1);
        for (const char* id : {"a", "b", "c", "d", "e", "f"})
            topics.push_back(Listed(id));
    }
    TopicToggleUIItem* VisibleTile(int index) {
        // Tiles exist just for the visible part of the list, so an index that is scrolled out
        // gives null.
        auto* holder = list->GetItemViewsHolderIfVisible(index);
        return holder != nullptr ? holder->item : nullptr;
    }
    static bool Marked(TopicToggleUIItem* tile) {
        // A tile counts as marked when the border, the flag and the disabled button agree; any one
        // of them missing makes this false.
        return tile->_selectionBorderImage->enabled() && tile->_selectionFlagView->IsVisible() &&
               !tile->_button->interactable();
    }

    TopicsToggleScrollAdapter* list = nullptr;
    std::vector<TopicPtr> topics;
    std::vector<std::string> reported;
};

TEST_F(TopicToggleListTest, APreselectedTopicInTheListIsShownMarkedAndReportedHalfASecondLater) {
    auto preselected = std::make_shared<TopicData>();
    // The preselection is matched by id and not by pointer, since this record is not one of those
    // in the list.
    preselected->id = "e";  // another record, same id
    list->SetItems(topics, preselected);
    world.RunFrames(2);
    TopicToggleUIItem* tile = VisibleTile(4);
    ASSERT_NE(tile, nullptr) << "scrolled to the preselected topic";
    EXPECT_TRUE(Marked(tile));
    EXPECT_EQ(list->selectedItem()->Index, 4);
    // The mark is there at once, but the report waits half a second: after 0.4 nothing has been
    // reported, after 0.6 in total the topic has.
    world.RunFor(0.4);
    EXPECT_TRUE(reported.empty());
    world.RunFor(0.2);
    EXPECT_EQ(reported, (std::vector<std::string>{"e"}));
}

TEST_F(TopicToggleListTest, APreselectionThatIsNotListedReportsTheFirstTopic) {
    auto elsewhere = std::make_shared<TopicData>();
    elsewhere->id = "zz";
    list->SetItems(topics, elsewhere);
    world.RunFrames(2);
    // Without a match nothing is marked at first. The first tile gets its mark together with the
    // delayed report.
    EXPECT_FALSE(Marked(VisibleTile(0)));
    world.RunFor(0.6);
    EXPECT_EQ(reported, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(Marked(VisibleTile(0)));
}

TEST_F(TopicToggleListTest, TappingAnotherTileMovesTheMarkAndTheSelectedOneIgnoresTaps) {
    // With no preselection the list falls back to its first topic, reported after the same delay;
    // the 0.6 seconds cover it.
    list->SetItems(topics, nullptr);
    world.RunFor(0.6);
    ASSERT_EQ(reported, (std::vector<std::string>{"a"}));
    ASSERT_TRUE(Marked(VisibleTile(0)));

    // The tap reaches the tile, but its button is disabled while it is selected, so no second
    // report may follow.
    ASSERT_TRUE(testsupport::TapObject(VisibleTile(0)->_button->gameObject()));
    world.RunFrames(2);
    EXPECT_EQ(reported.size(), 1u) << "the selected tile cannot be tapped";

    ASSERT_TRUE(testsupport::TapObject(VisibleTile(1)->_button->gameObject()));
    world.RunFor(0.5);
    EXPECT_EQ(reported, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(Marked(VisibleTile(0)));
    EXPECT_TRUE(Marked(VisibleTile(1)));
    // The selection holds the record from the list itself, not a copy.
    EXPECT_EQ(list->selectedItem()->Data, topics[1]);
}

class CategoryRowsTest : public TopicTilesTest {
protected:
    CategoryRowsTest() {
        toolkit::RectTransform* viewport =
            toolkit::RectTransform::Create("Categories", canvas->gameObject());
        // A height of 1000 holds three rows of 330, so the two rows used here are visible without
        // scrolling.
        viewport->set_sizeDelta({720, 1000});
        viewport->gameObject()->SetActive(false);
        list = viewport->gameObject()->AddComponent<CategoriesScrollAdapter>();
        list->params.defaultItemSize = 330;
        list->_rowTemplate = BuildCategoryRow;
        // The category is recorded together with the topic, which shows from which row a tap came.
        list->TopicSelectedInScrollViewDelegate = [this](auto category, TopicPtr topic) {
            chosen.emplace_back(category->id, topic->id);
        };
        viewport->gameObject()->SetActive(true);
        world.RunFrames(1);
    }
    CategoryUIView* Row(int index) {
        // Null until the row has been created, so the waits below test Row before they read from
        // it.
        auto* holder = list->GetItemViewsHolderIfVisible(index);
        return holder != nullptr ? holder->view : nullptr;
    }
    static int ShownTopics(CategoryUIView* row) { return row->_topicsScrollAdapter->Data.Count(); }

    CategoriesScrollAdapter* list = nullptr;
    std::vector<std::pair<std::string, std::string>> chosen;
};

TEST_F(CategoryRowsTest, EachRowLoadsAndShowsItsCategorysTopicsAndReportsATap) {
    server.Script("GET", "/categories/c1/topics",
                  ServerAnswer::Json(200, PageOf(Json::array({TopicJson("a", "A", true, "c1"),
                                                              TopicJson("b", "B", true, "c1")}))));
    server.Script("GET", "/categories/c2/topics",
                  ServerAnswer::Json(200, PageOf(Json::array({TopicJson("x", "X", true, "c2")}))));
    list->SetItems({Category("c1", "Science"), Category("c2", "History")}, "");
    // The different counts, 2 and 1, show that each row got the answer for its own category.
    ASSERT_TRUE(RunUntil([&] { return Row(0) && Row(1) && ShownTopics(Row(0)) == 2 &&
                                      ShownTopics(Row(1)) == 1; }));
    EXPECT_EQ(Row(0)->_titleLabel->text(), "Science");
    EXPECT_FALSE(Row(0)->_reloadButton->activeSelf());
    world.RunFrames(2);

    // The tap goes to the second row, so a report that always named the first category would be
    // caught.
    auto* holder = Row(1)->_topicsScrollAdapter->GetItemViewsHolderIfVisible(0);
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(testsupport::TapObject(holder->item->_button->gameObject()));
    world.RunFrames(2);
    EXPECT_EQ(chosen, (std::vector<std::pair<std::string, std::string>>{{"c2", "x"}}));
}

TEST_F(CategoryRowsTest, WithAnOpponentTheRowsAskForTheTopicsRatedAgainstThem) {
    server.Script("GET", "/users/op/categories/c1/topics",
                  ServerAnswer::Json(200, PageOf(Json::array({TopicJson("a", "A", false, "c1")}))));
    // The opponent's id passed here moves the request to a path under that user. Only that path is
    // scripted, so the row can fill in no other way.
    list->SetItems({Category("c1")}, "op");
    ASSERT_TRUE(RunUntil([&] { return Row(0) && ShownTopics(Row(0)) == 1; }));
    EXPECT_EQ(server.RequestsTo("GET", "/users/op/categories/c1/topics").size(), 1u);
}

TEST_F(CategoryRowsTest, ARowOnlyShowsTopicsOfItsOwnCategoryUnlessItIsARecentOne) {
    struct Case {
        const char* title;
        bool shown;
    };
    // The server answers with a topic of c7 for the row of c1 in both cases; just the title
    // differs. The capitals in the second title show that "recent" is recognised whatever its
    // case.
    const Case cases[] = {{"Science", false}, {"Most RECENT topics", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        log.Clear();
        // Topics already loaded for c1 are dropped, so that the second case asks the server again
        // and is not served from the cache.
        TopicsManager::DisposeTempTopicsCollection();
        server.Script("GET", "/categories/c1/topics",
                      ServerAnswer::Json(200, PageOf(Json::array({TopicJson("a", "A", true, "c7")}))));
        list->SetItems({Category("c1", c.title)}, "");
        // An empty row looks the same before and after a rejected answer, so the test waits for
        // the request and then lets the answer be handled.
        ASSERT_TRUE(RunUntil([&] { return Row(0) && !server.RequestsTo("GET", "/categories/c1/topics").empty(); }));
        Settle();
        EXPECT_EQ(ShownTopics(Row(0)), c.shown ? 1 : 0);
        EXPECT_EQ(Row(0)->_reloadButton->activeSelf(), !c.shown);
        EXPECT_EQ(log.Contains("The topics received for category: c7 but current category is: c1"),
                  !c.shown);
        // Without this the next round's wait would be satisfied at once by the request of this
        // one.
        server.ClearRequests();
    }
}

TEST_F(CategoryRowsTest, AFailedLoadSaysSoAndTheReloadTapTriesAgain) {
    // The answers are given in order: the first load fails and the second, caused by the tap,
    // succeeds.
    server.ScriptSequence(
        "GET", "/categories/c1/topics",
        {ServerAnswer::Json(500, R"({"error": "boom"})"),
         ServerAnswer::Json(200, PageOf(Json::array({TopicJson("a", "A", true, "c1")})))});
    list->SetItems({Category("c1")}, "");
    ASSERT_TRUE(RunUntil([&] {
        return Row(0) && Row(0)->_loadingLabel->text() == CategoryUIView::ERROR_TEXT;
    }));
    // The wait above compares the label with the constant; this pins the words the player reads.
    EXPECT_EQ(std::string(CategoryUIView::ERROR_TEXT),
              "Error loading topics. Tap to try load again");
    EXPECT_TRUE(Row(0)->_reloadButton->activeSelf());

    world.RunFrames(1);
    ASSERT_TRUE(testsupport::TapObject(Row(0)->_reloadButton.get()));
    ASSERT_TRUE(RunUntil([&] { return ShownTopics(Row(0)) == 1; }));
    EXPECT_FALSE(Row(0)->_reloadButton->activeSelf());
}

TEST_F(CategoryRowsTest, AStripKeepsItsScrollPositionInTheCategoryAcrossRebinding) {
    Json many = Json::array();
    // Eight topics give the strip something to scroll, so that a position halfway along is
    // possible.
    for (int i = 0; i < 8; ++i)
        many.push_back(TopicJson("t" + std::to_string(i), "T", true, "c1"));
    server.Script("GET", "/categories/c1/topics", ServerAnswer::Json(200, PageOf(many)));
    // The same category object is used for both bindings, because the scroll position is kept on
    // it.
    auto category = Category("c1");
    list->SetItems({category}, "");
    ASSERT_TRUE(RunUntil([&] { return Row(0) && ShownTopics(Row(0)) == 8; }));
    world.RunFrames(1);
    Row(0)->_topicsScrollAdapter->SetNormalizedPosition(0.5);

    list->SetItems({category}, "");  // the row is disposed and bound again
    world.RunFrames(2);
    // Disposing the row has stored its position in the category, from where the new binding
    // restores it.
    EXPECT_NEAR(category->LastScrollValue, 0.5, 1e-6);
    ASSERT_EQ(ShownTopics(Row(0)), 8);  // from the cache, at once
    EXPECT_NEAR(Row(0)->_topicsScrollAdapter->GetNormalizedPosition(), 0.5, 1e-6);
}

}  // namespace
