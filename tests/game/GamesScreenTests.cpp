/*
 * Checks how the games screen turns the server's game overview into turn blocks, an opponent
 * strip, popups and analytics events. Tests sign up an account, start the games they need and only
 * then show the screen, since opening it is what fetches the overview. From there they drive the
 * screen through its handlers and static events, run the world until a condition holds, and read
 * the result from the scene objects, the server's request log and the recorders. A check that
 * something did not happen needs either a further run of the world or a signal that the work is
 * over, because answers arrive asynchronously.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GameManagerServerFixture.h"
#include "GamesScreenScene.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "accounts/UserManager.h"
#include "core/ObjectPool.h"
#include "device/AnalyticsServices.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/GameManager.h"
#include "game/GamesScreen.h"
#include "game/GamesScrollAdapter.h"
#include "game/TurnBlock.h"
#include "game/TurnPopup.h"
#include "social/FriendsScrollAdapter.h"
#include "support/LogRecorder.h"
#include "support/PopupRecorder.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/VerticalLayoutGroup.h"
#include "ui/GlobalUIManager.h"
#include "ui/SearchController.h"
#include "ui/UserUIItem.h"
#include "toolkit/Text.h"

namespace {

using Result = InternalResponse::InternalResult;
using toolkit::UIPopup;
using Action = toolkit::UIPopup::Action;

constexpr const char* kTopic = "59bac81d-b1f3-4de5-9c28-21bb8432f2a9";
constexpr const char* kBot = "b0710002-0000-4000-8000-000000000002";

// The app's games screen over the app's UI root, talking to the local game
// server over HTTPS.
class GamesScreenTest : public GameManagerServerFixture {
protected:
    // The recorders go in during construction, so they are in place before SetUp() builds the
    // scene and before the screen can report anything.
    GamesScreenTest() : sent(device::AnalyticsServices::InstallRecorders()) {}

    // The scene data is loaded and the pool object exists before the UI root is built on them. A
    // fatal failure here makes gtest skip the test body, so tests can use screen without a null
    // check.
    void SetUp() override {
        GameManagerServerFixture::SetUp();
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
        world.world().CreateObject("ObjectPool")->AddComponent<ObjectPool>();
        BuildUiRoot(world.world(), [](engine::GameObject* screens) { BuildGamesScreen(screens); });
        screen = world.world().FindObjectOfType<GamesScreen>();
        ASSERT_NE(screen, nullptr);
        world.RunFrames(2);
    }

    // Games are started one after another against the same bot on the same topic. The tests find
    // them all in the UserTurn group, so count decides how full that one block gets.
    void StartBotGames(int count) {
        for (int i = 0; i < count; ++i)
            Ok([](ApiManager::Callback done) { ApiManager::RequestStartGame(kBot, kTopic, done); });
    }
    // Opening the screen already adds requests to this log, so compare a count taken before a step
    // with one taken after it, not with a fixed number.
    std::size_t OverviewRequests() { return server.log().CountOf("GET", "/games/overview"); }
    // Shows the screen and waits for the overview and the strip.
    void Open() {
        GlobalUIManager::Instance()->TryShowObject<GamesScreen>(false);
        ASSERT_TRUE(world.RunUntil(
            [&] { return screen->_friendsScrollAdapter->gameObject()->activeSelf(); }, 30));
        // The strip and the overview are awaited separately, and the run after them gives blocks
        // and layout time to take their final place before boxes are measured. A timeout here
        // leaves only this helper: the failure is recorded, but the calling test goes on.
        ASSERT_TRUE(world.RunUntil([&] { return GameManager::GamesOverviewData != nullptr; }, 30));
        world.RunFor(0.5);
    }
    // Returns a pointer the screen keeps owning, or null when no block carries the status, which
    // callers have to check.
    TurnBlock* BlockOf(GameStatus status) const {
        for (const auto& block : screen->turnBlocks())
            if (block->GamesStatus == status)
                return block.get();
        return nullptr;
    }
    // An object's box on screen.
    struct Box {
        float left, bottom, right, top;
        // Half a unit of slack on every side absorbs rounding in the layout: a box starting at 0
        // still holds one starting at -0.5, but not one at -0.6.
        bool Holds(const Box& o) const {
            return o.left >= left - 0.5f && o.right <= right + 0.5f && o.bottom >= bottom - 0.5f &&
                   o.top <= top + 0.5f;
        }
        // The comparisons are strict, so boxes that merely touch do not overlap: one ending at 10
        // and another starting at 10 are clear of each other.
        bool Overlaps(const Box& o) const {
            return o.left < right && left < o.right && o.bottom < top && bottom < o.top;
        }
    };
    static Box BoxOf(engine::GameObject* go) {
        const auto corners = toolkit::RectTransform::Of(go)->GetWorldCorners();
        // Starting from the first corner and widening with the rest gives a proper box whatever
        // order the corners come in.
        Box box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
        for (const auto& c : corners) {
            box.left = std::min(box.left, c.x);
            box.right = std::max(box.right, c.x);
            box.bottom = std::min(box.bottom, c.y);
            box.top = std::max(box.top, c.y);
        }
        return box;
    }
    // Measures the laid out block, so it must run after Open(). It returns void because the ASSERT
    // macros can only be used in such functions.
    static void ExpectRowsAndBlockFit(TurnBlock* block, bool showMore) {
        ASSERT_NE(block, nullptr);
        ASSERT_FALSE(block->items().empty());
        const Box blockBox = BoxOf(block->gameObject());
        for (const auto& row : block->items()) {
            UserUIItem* user = row->_userUiItem.get();
            ASSERT_NE(user, nullptr);
            ASSERT_TRUE(user->avatarImage);
            EXPECT_TRUE(user->avatarImage->gameObject()->activeInHierarchy());
            EXPECT_NE(user->avatarImage->texture(), nullptr);
            const Box picture = BoxOf(user->avatarImage->gameObject());
            EXPECT_TRUE(BoxOf(row->gameObject()).Holds(picture));
            // The picture has to end at or before the point where the name starts, so the two
            // never cover each other.
            EXPECT_LE(picture.right, BoxOf(user->nameLabel->gameObject()).left);
        }
        const Box lastRow = BoxOf(block->items().back()->gameObject());
        EXPECT_GE(lastRow.bottom, blockBox.bottom);
        // The last row must end inside the block with at most 24 units below it. With the block's
        // bottom at 100, a row bottom of 124 passes and 130 fails.
        EXPECT_LE(lastRow.bottom - blockBox.bottom, 24.0f);
        EXPECT_EQ(block->_showMoreButton->gameObject()->activeSelf(), showMore);
        // The button's box is checked even when the button is hidden, so its place in the header
        // is verified for short blocks too.
        const Box more = BoxOf(block->_showMoreButton->gameObject());
        EXPECT_TRUE(blockBox.Holds(more));
        for (const auto& row : block->items())
            EXPECT_FALSE(BoxOf(row->gameObject()).Overlaps(more));
    }
    float ContentHeight() const { return screen->_scrollRect->content()->sizeDelta().y; }
    // Paddings and spacing are read from the scene's layout group, so the expected positions
    // follow the scene data instead of numbers copied into the tests.
    float Top() const { return screen->_contentLayoutGroup->padding().top; }
    float Bottom() const { return screen->_contentLayoutGroup->padding().bottom; }
    float Spacing() const { return screen->_contentLayoutGroup->spacing(); }
    // Gives the event names in the order they were recorded, duplicates included.
    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> names;
        for (const auto& call : sent.gameplayAnalytics->Named("design"))
            names.push_back(call.at("event").get<std::string>());
        return names;
    }
    bool Sent(const std::string& event) const {
        const auto events = DesignEvents();
        return std::find(events.begin(), events.end(), event) != events.end();
    }

    device::AnalyticsServices::Recorders sent;
    testsupport::LogRecorder log;
    // Owned by the world and set in SetUp().
    GamesScreen* screen = nullptr;
};

TEST_F(GamesScreenTest, WithoutGamesEveryBlockHidesAndTheStripHoldsThePlaceholderAlone) {
    SignUp("empty@quiz.example");
    Open();
    // The player is told there are no games and how to start one.
    ASSERT_TRUE(screen->_noGamesNote);
    EXPECT_TRUE(screen->_noGamesNote->activeInHierarchy());
    for (const auto& block : screen->turnBlocks()) {
        SCOPED_TRACE(block->gameObject()->name());
        EXPECT_FALSE(block->gameObject()->activeSelf());
        EXPECT_EQ(block->Height(), 0.0f);
    }
    // Hidden blocks add neither height nor spacing, which leaves just the two paddings.
    EXPECT_FLOAT_EQ(ContentHeight(), Top() + Bottom());
    const auto& users = screen->_friendsScrollAdapter->items();
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0], UserManager::RandomOpponentUserData());
    // The placeholder's row reads as what it stands for.
    auto* row = screen->_friendsScrollAdapter->gameObject()->GetComponentInChildren<UserUIItem>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->nameLabel->text(), UserManager::RandomOpponentUserData()->name);
    // The invite buttons for an account without Facebook.
    EXPECT_TRUE(screen->_facebookConnectButton->gameObject()->activeSelf());
    EXPECT_TRUE(screen->_inviteFriendButton->gameObject()->activeSelf());
    EXPECT_FALSE(screen->_inviteFriendBigButton->gameObject()->activeSelf());
}

TEST_F(GamesScreenTest, GamesFillTheirBlockWhichIsPlacedBelowTheTopPadding) {
    SignUp("player@quiz.example");
    StartBotGames(3);
    Open();
    TurnBlock* mine = BlockOf(GameStatus::UserTurn);
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->gameObject()->activeSelf());
    // Three games were started but the block lists two. The remaining one is reachable through
    // show more.
    EXPECT_EQ(mine->items().size(), 2u);
    // Positions grow downwards as negative y, and a spacing precedes the block. With a top padding
    // of 20 and a spacing of 10, the block would sit at -30, and a height of 200 with a bottom
    // padding of 30 would make the content 260 high.
    EXPECT_FLOAT_EQ(mine->transform().localPosition().y, -Top() - Spacing());
    EXPECT_FLOAT_EQ(ContentHeight(), Top() + Spacing() + mine->Height() + Bottom());
    EXPECT_FALSE(screen->_noGamesNote->activeSelf());
    for (const auto& block : screen->turnBlocks()) {
        if (block.get() != mine) {
            EXPECT_FALSE(block->gameObject()->activeSelf()) << block->gameObject()->name();
        }
    }

    // Show more pages the whole group in the turn popup.
    mine->ShowMore();
    ASSERT_TRUE(world.RunUntil([&] { return screen->_turnPopup->IsVisible(); }, 30));
    EXPECT_TRUE(Sent("games_screen:" + mine->overviewGroup()->StatusToAnalyticsName()));
    // The popup's data is awaited separately from its visibility, and it must reach all three
    // games, not the two rows of the block.
    ASSERT_TRUE(
        world.RunUntil([&] { return screen->_turnPopup->ScrollAdapter()->Data.Count() == 3; }, 30));
}

// A row shows who the game is against by picture and name, and a block ends
// just below its last row: show more sits in its header, clear of the rows.
TEST_F(GamesScreenTest, RowsShowTheOpponentsPictureAndABlockEndsBelowItsLastRow) {
    SignUp("player@quiz.example");
    StartBotGames(1);
    Open();
    ExpectRowsAndBlockFit(BlockOf(GameStatus::UserTurn), false);
}

TEST_F(GamesScreenTest, ShowMoreSitsInTheBlocksHeaderClearOfItsRows) {
    SignUp("player@quiz.example");
    StartBotGames(3);
    Open();
    ExpectRowsAndBlockFit(BlockOf(GameStatus::UserTurn), true);
}

TEST_F(GamesScreenTest, OnlyAStatusChangeOfAListedGameRefreshesTheOverview) {
    SignUp("watcher@quiz.example");
    StartBotGames(1);
    Open();
    // Taken after Open(), so the screen's own first request is already counted.
    const std::size_t before = OverviewRequests();
    const auto listed = GameManager::GamesOverviewData->users_turn->items.at(0);
    auto unlisted = std::make_shared<GameData>();
    unlisted->id = "not-in-the-overview";

    // Each call breaks one condition only: the first has a real status change but an unknown game,
    // the second a listed game whose status stays the same.
    GameManager::GameStatusChanged(unlisted, GameStatus::Undefined, GameStatus::UserTurn);
    GameManager::GameStatusChanged(listed, GameStatus::UserTurn, GameStatus::UserTurn);
    // Gives a wrongly sent request time to reach the server's log before the count is compared.
    world.RunFor(0.5);
    EXPECT_EQ(OverviewRequests(), before);

    GameManager::GameStatusChanged(listed, GameStatus::UserTurn, GameStatus::OpponentTurn);
    ASSERT_TRUE(world.RunUntil([&] { return OverviewRequests() == before + 1; }, 30));
}

TEST_F(GamesScreenTest, AFailedOverviewOffersTheServerErrorPopup) {
    SignUp("unlucky@quiz.example");
    ScriptError("GET", "/games/overview", 500, "server_exception");
    // Created before the screen is shown so that the popup's start is caught. Open() would not fit
    // here, as it waits for overview data and this request is answered with a 500.
    testsupport::PopupRecorder popups;
    GlobalUIManager::Instance()->TryShowObject<GamesScreen>(false);
    ASSERT_TRUE(world.RunUntil([&] { return !popups.Of(Action::ShowStarted).empty(); }, 30));
    for (const auto& block : screen->turnBlocks())
        EXPECT_FALSE(block->gameObject()->activeSelf());
}

TEST_F(GamesScreenTest, AUsernameSearchAnswersWithAPopupOnlyWhenNobodyIsFound) {
    SignUp("seeker@quiz.example");
    Open();
    testsupport::PopupRecorder popups;
    screen->SearchButtonHandler();
    world.RunFrames(2);
    // The popup the screen opened.
    UIPopup* search = nullptr;
    // Other popups may be visible as well, so the search popup is picked by its template name.
    for (UIPopup* popup : UIPopup::VisiblePopups())
        if (popup->templateName() == "SearchUserPopup")
            search = popup;
    ASSERT_NE(search, nullptr);
    auto* controller = search->gameObject()->GetComponentInChildren<SearchController>(true);
    ASSERT_NE(controller, nullptr);

    controller->OnSearchClick.Invoke("nobody_by_this_name");
    ASSERT_TRUE(world.RunUntil(
        [&] {
            for (const auto& entry : popups.Of(Action::Queued))
                if (entry.templateName == "NoUserFoundNotificationPopup")
                    return true;
            return false;
        },
        30));
    EXPECT_TRUE(Sent("games_screen:search_friend"));

    ScriptError("GET", "/users/by_username/{name}", 500, "server_exception");
    // The popup from the first search is already in this count, so an equal count later means the
    // server error queued nothing new.
    const std::size_t queued = popups.Of(Action::Queued).size();
    controller->OnSearchClick.Invoke("anyone");
    // The log line marks the point where the failed search has been handled. Without it, the
    // missing popup could just mean the answer had not arrived yet.
    ASSERT_TRUE(world.RunUntil([&] { return log.Contains("InternalError on user search: "); }, 30));
    EXPECT_EQ(popups.Of(Action::Queued).size(), queued);
}

TEST_F(GamesScreenTest, FacebookOutcomesDisableTheButtonExplainOrDoNothing) {
    SignUp("linker@quiz.example");
    Open();
    testsupport::PopupRecorder popups;
    const auto facebook = UserManager::LoginType::Facebook;
    InternalResponse answer;

    // Two outcomes that must leave the screen alone are sent together: a cancelled Facebook login
    // and a completed login of another type.
    answer.Result = Result::Canceled;
    UserManager::OnAuthenticationAttemptComplete.Invoke(facebook, answer);
    answer.Result = Result::Completed;
    UserManager::OnAuthenticationAttemptComplete.Invoke(UserManager::LoginType::Email, answer);
    world.RunFrames(2);
    // Looks at entries of every action, so a popup that was merely queued would fail this too.
    EXPECT_TRUE(popups.entries().empty());
    EXPECT_TRUE(screen->_facebookConnectButton->interactable());

    answer.Result = Result::NotAvailable;
    UserManager::OnAuthenticationAttemptComplete.Invoke(facebook, answer);
    world.RunFrames(2);
    const auto shown = popups.Of(Action::ShowStarted);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].labels.at(0), "Can't connect to Facebook");

    answer.Result = Result::Completed;
    UserManager::OnAuthenticationAttemptComplete.Invoke(facebook, answer);
    // Checked without running a frame, so the button has to be disabled within the event call
    // itself.
    EXPECT_FALSE(screen->_facebookConnectButton->interactable());
}

}  // namespace
