/*
 * Puts the statistics widgets through their paces in a simulated UI world: rank labels, topic
 * cards, the podium, the scrolling list of cards, the meanest friends block and the overall
 * numbers. Helpers build a widget by hand and assign its labels and children straight to its
 * fields, and the fixture points the API client at a loopback server that answers the topic
 * requests of the cards. A test hands the widget a record, advances frames through `world` where
 * time is needed, and reads back texts, active flags or recorded callbacks. Card, podium, list and
 * friends block stay inactive until their fields are set, so that order has to be kept when a new
 * field is added.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/StringExtension.h"
#include "core/UpdateManager.h"
#include "data/MeanestFriendData.h"
#include "data/RankData.h"
#include "data/TopicData.h"
#include "data/TopicImageData.h"
#include "data/TopicStatsData.h"
#include "data/UserFullData.h"
#include "engine/GameObject.h"
#include "game/TopicUIItem.h"
#include "game/TopicsManager.h"
#include "social/MeanestFriendsController.h"
#include "social/OverallStatsController.h"
#include "social/RankingViewItem.h"
#include "social/TopicStatsSharePopup.h"
#include "social/TopicStatsUIItem.h"
#include "social/TopicsPodium.h"
#include "social/TopicsStatsScrollAdapter.h"
#include "support/LoopbackServer.h"
#include "support/UiTest.h"
#include "toolkit/Image.h"
#include "toolkit/PopupTemplates.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/TweenAnimation.h"
#include "toolkit/Tweens.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/GlowAnimator.h"
#include "ui/MeasurementDeviceController.h"
#include "ui/SimpleLabel.h"
#include "ui/UserUIItem.h"

namespace {

using LeaderboardType = RankingViewItem::LeaderboardType;

// The text given here stays on the label until a widget writes to it. For the rank labels and the
// answer count it is the format the widget fills in later, so the slots have to be in place before
// the widget wakes.
toolkit::Text* Label(const char* name, engine::GameObject* parent, const std::string& text) {
    auto* label =
        toolkit::RectTransform::Create(name, parent)->gameObject()->AddComponent<toolkit::Text>();
    label->set_text(text);
    return label;
}

// The defaults describe an eligible topic with 42 guessed questions, a correctness of 75 and the
// ranks 12, 3 and 1, so a test names only the values it is about. Each call builds a new record,
// which matters where a test compares records or relies on what a card has marked on one.
std::shared_ptr<TopicStatsData> Stats(const std::string& topicId, bool eligible = true,
                                      int world = 12) {
    auto stats = std::make_shared<TopicStatsData>();
    stats->topic_id = topicId;
    stats->questions_guessed = 42;
    stats->correctness = 75;
    stats->eligible = eligible;
    stats->topic_rankings = std::make_shared<RankData>();
    stats->topic_rankings->world = world;
    stats->topic_rankings->local = 3;
    stats->topic_rankings->network = 1;
    return stats;
}

// The widgets as a scene lays them out: built inactive, wired, then woken.
class StatisticsWidgetsTest : public testsupport::UiTest {
protected:
    using ServerAnswer = testsupport::ServerAnswer;

    // The client has to accept the server and know its address before the first card is given
    // data, because that is when a topic request goes out.
    void SetUp() override {
        server.TrustInClient();
        ApiManager::SetApiUrl(server.baseUrl());
        engine::GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
    }

    // Topic requests that the cards started finish before the world goes.
    void TearDown() override { EXPECT_TRUE(world.RunUntilAnswered()); }

    // A member of the fixture outlives TearDown, so the server can still answer the requests that
    // TearDown waits for.
    testsupport::LoopbackServer server;

    // Each format has two slots that come out together as one rank, for example "#12" or ">9,999".
    // The words around the slots belong to the layout and have to survive every update.
    RankingViewItem* Ranks(engine::GameObject* parent) {
        engine::GameObject* go = toolkit::RectTransform::Create("Ranks", parent)->gameObject();
        auto* ranks = go->AddComponent<RankingViewItem>();
        ranks->_worldRankLabel = Label("World", go, "World {0}{1}");
        ranks->_localRankLabel = Label("Local", go, "Local {0}{1}");
        ranks->_networkRankLabel = Label("Network", go, "Friends {0}{1}");
        return ranks;
    }

    TopicStatsUIItem* Card(engine::GameObject* parent) {
        engine::GameObject* go = toolkit::RectTransform::Create("Card", parent)->gameObject();
        // Keeps the components added below from waking while their fields are still empty; the
        // matching switch on comes after the last assignment.
        go->SetActive(false);
        auto* card = go->AddComponent<TopicStatsUIItem>();
        card->_topicUiItem =
            toolkit::RectTransform::Create("Tile", go)->gameObject()->AddComponent<TopicUIItem>();
        card->_topicTitleLabel = Label("Title", go, "");
        // The slot takes the number of guessed questions, not the correctness: a record with 42
        // guessed and a correctness of 75 reads "42 correct answers".
        card->_correctAnswersPercentageLabel = Label("Correct", go, "{0} correct answers");
        engine::GameObject* gauge = toolkit::RectTransform::Create("Gauge", go)->gameObject();
        auto* device = gauge->AddComponent<MeasurementDeviceController>();
        device->needle = toolkit::RectTransform::Create("Needle", gauge);
        card->_measurementDevice = device;
        card->_rankingItem = Ranks(go);
        engine::GameObject* play = toolkit::RectTransform::Create("Play", go)->gameObject();
        play->AddComponent<toolkit::Image>();
        auto* button = play->AddComponent<toolkit::UIButton>();
        button->set_label(Label("Label", play, "Play"));
        card->_playButton = button;
        // The glow works on the same image the button is drawn with, which is why a test can ask
        // the tween system about that image to learn whether the glow runs.
        auto* glow = play->AddComponent<GlowAnimator>();
        glow->image = play->GetComponent<toolkit::Image>();
        card->_playButtonGlow = glow;
        go->SetActive(true);
        return card;
    }
};

TEST_F(StatisticsWidgetsTest, RanksAreWrittenInTheirDesignedFormatsAndCappedAt9999) {
    RankingViewItem* ranks = Ranks(canvas->gameObject());
    world.RunFrames(1);
    // The cap lies between the second and third rows: 9999 is still written exactly, with a
    // thousands separator, and 10000 is the first value shown as ">9,999".
    const std::vector<std::pair<int, std::string>> table = {
        {1, "World #1"}, {9999, "World #9,999"}, {10000, "World >9,999"}, {250000, "World >9,999"}};
    for (const auto& [rank, text] : table) {
        // A new record for each row, while the widget is reused, so every pass also shows that the
        // format was not used up by the previous one.
        auto data = std::make_shared<RankData>();
        data->world = rank;
        data->local = 7;
        ranks->SetData(data);
        EXPECT_EQ(ranks->_worldRankLabel->text(), text);
        EXPECT_EQ(ranks->_localRankLabel->text(), "Local #7");
    }
    ranks->Hide();
    EXPECT_FALSE(ranks->_networkRankLabel->enabled());
    ranks->Dispose();
    EXPECT_EQ(ranks->_worldRankLabel->text(), "");
    // The formats survive an empty label.
    ranks->SetData(std::make_shared<RankData>());
    EXPECT_EQ(ranks->_networkRankLabel->text(), "Friends #0");
    // SetData also undoes the earlier Hide, which had disabled this label.
    EXPECT_TRUE(ranks->_networkRankLabel->enabled());

    // Collects the types in call order, so the comparison below catches a method that reports the
    // wrong board as well as one that reports twice or not at all.
    std::vector<LeaderboardType> asked;
    ranks->LeaderboardSelected = [&](LeaderboardType type) { asked.push_back(type); };
    ranks->ShowGlobalLeaderboard();
    ranks->ShowLocalLeaderboard();
    ranks->ShowNetworkLeaderboard();
    EXPECT_EQ(asked, (std::vector<LeaderboardType>{LeaderboardType::Global, LeaderboardType::Local,
                                                   LeaderboardType::Network}));
}

TEST_F(StatisticsWidgetsTest, CardOfAStubTopicShowsItsTitleOnceTheImageDataIsAttached) {
    server.Script("GET", "/topics/t1",
                  ServerAnswer::Json(200, R"({"id": "t1", "title": "Rock & Roll"})"));
    auto late = server.ScriptHeld("GET", "/topics/t2", ServerAnswer::Json(200, R"({"id": "t2", "title": "Late"})"));
    TopicStatsUIItem* card = Card(canvas->gameObject());
    TopicStatsUIItem* other = Card(canvas->gameObject());
    world.RunFrames(1);

    card->SetData(Stats("t1"), true);
    // SetData returns before the server has answered, so the topic has no title yet. The count and
    // the ranks come from the record itself and are there at once.
    EXPECT_EQ(card->_topicTitleLabel->text(), "");
    EXPECT_EQ(card->_correctAnswersPercentageLabel->text(), "42 correct answers");
    EXPECT_EQ(card->_rankingItem->_worldRankLabel->text(), "World #12");
    // A card disposed before its topic comes never writes the title.
    other->SetData(Stats("t2"), true);
    other->Dispose();
    late->Open();

    ASSERT_TRUE(world.RunUntil([&] { return card->_topicTitleLabel->text() == "Rock & Roll"; }));
    // Waits on the topic itself, since the disposed card gives no sign. Once the topic has its
    // title, the answer has been processed, and the empty label below is a result rather than a
    // check made too early.
    std::shared_ptr<TopicData> t2 = TopicsManager::GetGeneralTopic("t2");
    ASSERT_TRUE(world.RunUntil([&] { return t2->IsImageDataInitialized(); }));
    EXPECT_EQ(t2->title, "Late");
    EXPECT_EQ(other->_topicTitleLabel->text(), "");
}

TEST_F(StatisticsWidgetsTest, PlayButtonFollowsEligibilityAndWhoseStatisticsTheyAre) {
    struct Case {
        bool eligible;
        bool isPlayer;
        const char* label;
    };
    TopicStatsUIItem* card = Card(canvas->gameObject());
    world.RunFrames(1);
    // Both flags change together. The player's own eligible topic gives "Play now" with a glowing,
    // usable button; another user's ineligible one gives "Challenge" with neither. The card is
    // reused, so the second pass also needs SetData to end the tween started by the first.
    for (const Case& c : {Case{true, true, "Play now"}, Case{false, false, "Challenge"}}) {
        card->SetData(Stats("t1", c.eligible), c.isPlayer);
        world.RunFrames(2);
        EXPECT_EQ(card->_playButton->interactable(), c.eligible);
        EXPECT_EQ(card->_playButton->labelText(), c.label);
        EXPECT_EQ(toolkit::Tweens::IsTweening(card->_playButtonGlow->image.get()), c.eligible);
    }
}

TEST_F(StatisticsWidgetsTest, GaugeRunsUpOnlyTheFirstTimeARecordIsDrawn) {
    TopicStatsUIItem* card = Card(canvas->gameObject());
    world.RunFrames(1);
    // One record is kept for both draws, because the mark that it was shown sits on the record and
    // not on the card.
    std::shared_ptr<TopicStatsData> stats = Stats("t1");
    card->SetData(stats, true);
    EXPECT_TRUE(stats->WasShown);
    world.RunFrames(2);
    // The angle comes from the controller's own conversion of the correctness 75, so the test
    // holds if the gauge's range changes.
    const float target = MeasurementDeviceController::NeedleAngle(75);
    EXPECT_NE(card->_measurementDevice->needle->transform().rotation(),
              target);  // still running up

    // The record is already marked as shown, so after Dispose the needle must stand at its target
    // within a single frame instead of running up again.
    card->Dispose();
    card->SetData(stats, true);  // scrolled out and back in
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(card->_measurementDevice->needle->transform().rotation(), target);
}

TEST_F(StatisticsWidgetsTest, CardReportsItsButtonsAndLeaderboardsWithItsRecord) {
    TopicStatsUIItem* card = Card(canvas->gameObject());
    world.RunFrames(1);
    std::shared_ptr<TopicStatsData> stats = Stats("t1");
    card->SetData(stats, true);
    std::vector<std::string> calls;
    card->PlayClickedDelegate = [&](std::shared_ptr<TopicStatsData> d) {
        calls.push_back("play " + d->topic_id);
    };
    card->DetailsClickedDelegate = [&](std::shared_ptr<TopicStatsData> d) {
        calls.push_back("details " + d->topic_id);
    };
    card->TopicLeaderboardClickedDelegate = [&](std::shared_ptr<TopicStatsData> d,
                                                LeaderboardType type) {
        calls.push_back("board " + d->topic_id + " " + std::to_string(static_cast<int>(type)));
    };
    card->PlayClickHandler();
    card->DetailsClickHandler();
    // The rank item knows only the type of board. The card listens to it, adds its own record and
    // passes both on through its delegate.
    card->_rankingItem->ShowLocalLeaderboard();
    // The last figure is the numeric value of the local leaderboard's type, so reordering that
    // enum changes this text.
    EXPECT_EQ(calls, (std::vector<std::string>{"play t1", "details t1", "board t1 1"}));
}

TEST_F(StatisticsWidgetsTest, ShareOpensTheTopicCardWithThePlayersOwnRecord) {
    // The card opens its popup by this template name, so the template has to be registered before
    // the share handler runs.
    toolkit::PopupTemplates::Register("TopicStatsSharePopup", [](engine::GameObject* parent) {
        engine::GameObject* go = toolkit::RectTransform::Create("SharePopup", parent)->gameObject();
        auto* popup = go->AddComponent<toolkit::UIPopup>();
        engine::GameObject* containerObject =
            toolkit::RectTransform::Create("Container", go)->gameObject();
        auto* container = containerObject->AddComponent<toolkit::UIView>();
        popup->Setup(container, nullptr, {}, {}, {});
        go->AddComponent<TopicStatsSharePopup>();
        return go;
    });
    // The signed-in player has to be in place before sharing, because the popup is expected to
    // carry this very user object.
    auto player = std::make_shared<UserFullData>();
    player->user = std::make_shared<UserData>();
    player->user->id = "me-1";
    UserManager::set_PlayerData(player);
    TopicStatsUIItem* card = Card(canvas->gameObject());
    world.RunFrames(1);
    std::shared_ptr<TopicStatsData> stats = Stats("t1");
    // The card is told that the statistics are not the player's own, and the popup still gets the
    // signed-in player together with the card's record.
    card->SetData(stats, false);
    // Set by hand instead of waiting for a server answer, as the analytics name is built from the
    // title at the moment of sharing.
    card->topicData()->title = "Rock & Roll";
    card->ShareClickHandler();
    std::vector<toolkit::UIPopup*> visible = toolkit::UIPopup::VisiblePopups();
    ASSERT_EQ(visible.size(), 1u);
    // No screen is current, so the prefix starts with the topic.
    EXPECT_EQ(visible[0]->analyticsName(),
              ":" + StringExtension::ToSplitByUnderscore("Rock & Roll") + ":" +
                  StringExtension::ToSplitByUnderscore("TopicStatsSharePopup"));
    auto* share = visible[0]->gameObject()->GetComponent<TopicStatsSharePopup>();
    EXPECT_EQ(share->playerData, player->user);
    EXPECT_EQ(share->topicData, card->topicData());
    EXPECT_EQ(share->statsData, stats);
}

TEST_F(StatisticsWidgetsTest, ListAsksForTheNextPageOnlyWhileNeitherLoadingNorComplete) {
    toolkit::RectTransform* viewport = toolkit::RectTransform::Create("List", canvas->gameObject());
    viewport->set_sizeDelta({600, 800});
    viewport->gameObject()->SetActive(false);
    auto* list = viewport->gameObject()->AddComponent<TopicsStatsScrollAdapter>();
    list->params.defaultItemSize = 300;
    // Called by the list for the rows it needs. The row's height agrees with the default item size
    // set above, 300.
    list->itemTemplate = [this](engine::GameObject* parent) {
        TopicStatsUIItem* card = Card(parent);
        card->GetComponent<toolkit::RectTransform>()->set_sizeDelta({600, 300});
        return card->gameObject();
    };
    list->preFetchedItemsCount = 5;
    // Item size, template and prefetch distance are all set by now; waking the list earlier would
    // let it lay out rows without them.
    viewport->gameObject()->SetActive(true);
    int started = 0;
    list->StartedFetching += [&] { ++started; };
    world.RunFrames(2);

    // Three cards of 300 fill the 800 high viewport, and the end of the list is closer than the
    // five items to be fetched ahead, so the list asks for more without being scrolled.
    list->SetItems({Stats("a"), Stats("b"), Stats("c")}, true);
    world.RunFrames(3);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(list->fetching());
    world.RunFrames(3);
    EXPECT_EQ(started, 1);  // one request at a time

    // The flag says that nothing more follows. Four items are still fewer than the five to fetch
    // ahead, so without it the list would ask again here.
    list->AddFetchedItems({Stats("d")}, true);
    world.RunFrames(3);
    EXPECT_EQ(started, 1);  // everything is loaded
    EXPECT_EQ(list->Items().size(), 4u);

    // Clears the loaded mark along with the items; a list that kept the mark would not ask for
    // pages after being filled again.
    list->Dispose();
    EXPECT_TRUE(list->Items().empty());
    EXPECT_FALSE(list->loadedAll());
}

TEST_F(StatisticsWidgetsTest, PodiumSwitchesOffThePlacesBeyondItsTopics) {
    engine::GameObject* go =
        toolkit::RectTransform::Create("Podium", canvas->gameObject())->gameObject();
    go->SetActive(false);
    auto* podium = go->AddComponent<TopicsPodium>();
    // The order of insertion is the order of the places: index 0 takes the first topic handed to
    // SetData.
    for (const char* name : {"First", "Second", "Third"})
        podium->_topicUiItems.emplace_back(
            toolkit::RectTransform::Create(name, go)->gameObject()->AddComponent<TopicUIItem>());
    go->SetActive(true);
    world.RunFrames(1);

    podium->SetData(std::vector<std::shared_ptr<TopicStatsData>>{Stats("a"), Stats("b")});
    EXPECT_TRUE(podium->_topicUiItems[0]->gameObject()->activeSelf());
    EXPECT_TRUE(podium->_topicUiItems[1]->gameObject()->activeSelf());
    EXPECT_FALSE(podium->_topicUiItems[2]->gameObject()->activeSelf());
    // The tile holds the topic kept by the topics manager, looked up by the record's id.
    EXPECT_EQ(podium->_topicUiItems[1]->Data, TopicsManager::GetGeneralTopic("b"));
    ASSERT_EQ(podium->Topics().size(), 2u);

    // An empty list is valid input and has to switch off the two tiles that the previous call left
    // on.
    podium->SetData(std::vector<std::shared_ptr<TopicStatsData>>{});
    for (const auto& tile : podium->_topicUiItems)
        EXPECT_FALSE(tile->gameObject()->activeSelf());
    podium->Hide(true);
    EXPECT_TRUE(podium->Topics().empty());
}

TEST_F(StatisticsWidgetsTest, MeanestFriendsWithoutDataSwitchEverythingOffButStillShow) {
    engine::GameObject* go =
        toolkit::RectTransform::Create("Meanest", canvas->gameObject())->gameObject();
    go->SetActive(false);
    auto* block = go->AddComponent<MeanestFriendsController>();
    auto* view = go->AddComponent<toolkit::UIView>();
    // The view starts hidden, so being visible at the end of the test can only come from the calls
    // to SetData.
    view->set_startBehavior(toolkit::UIView::StartBehavior::Hide);
    block->_uiView = view;
    // Items and rank labels are matched by index. A label is a child of its item but is switched
    // off in its own right, which is why the checks look at both.
    for (const char* name : {"One", "Two"}) {
        engine::GameObject* item = toolkit::RectTransform::Create(name, go)->gameObject();
        block->_userUiItems.emplace_back(item->AddComponent<UserUIItem>());
        block->_usersRankLabels.emplace_back(Label("Rank", item, "World rank {0}"));
    }
    go->SetActive(true);
    world.RunFrames(1);

    auto rival = std::make_shared<MeanestFriendData>();
    rival->world = 321;
    rival->user = std::make_shared<BaseUserData>();
    rival->user->id = "u9";
    const std::vector<std::shared_ptr<MeanestFriendData>> one{rival};
    // One friend for two slots: the first slot is filled, the second goes off with its label. The
    // argument is a pointer so that null can stand for no data.
    block->SetData(&one);
    EXPECT_TRUE(block->_userUiItems[0]->gameObject()->activeSelf());
    EXPECT_EQ(block->_usersRankLabels[0]->text(), "World rank 321");
    EXPECT_FALSE(block->_userUiItems[1]->gameObject()->activeSelf());
    EXPECT_FALSE(block->_usersRankLabels[1]->gameObject()->activeSelf());

    // Null must also clear the slot that was filled a moment ago, not just leave the unused one
    // off.
    block->SetData(nullptr);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(block->_userUiItems[i]->gameObject()->activeSelf());
        EXPECT_FALSE(block->_usersRankLabels[i]->gameObject()->activeSelf());
    }
    EXPECT_TRUE(view->IsVisible());
}

TEST_F(StatisticsWidgetsTest, OverallBlockFillsItsLabelsInOrder) {
    engine::GameObject* go =
        toolkit::RectTransform::Create("Overall", canvas->gameObject())->gameObject();
    auto* block = go->AddComponent<OverallStatsController>();
    for (const char* name : {"Games", "Wins", "Ties"}) {
        engine::GameObject* labelObject = toolkit::RectTransform::Create(name, go)->gameObject();
        auto* label = labelObject->AddComponent<SimpleLabel>();
        label->label = labelObject->AddComponent<toolkit::Text>();
        block->_labels.emplace_back(label);
    }
    world.RunFrames(1);
    // Texts are assigned by position, "12" to the first label and "7" to the second. The third has
    // no text and is switched off instead of keeping an old value.
    block->SetData({"12", "7"});
    EXPECT_EQ(block->_labels[1]->Label()->text(), "7");
    EXPECT_FALSE(block->_labels[2]->gameObject()->activeSelf());
}

}  // namespace
