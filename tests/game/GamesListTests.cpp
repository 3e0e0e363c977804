/*
 * Drives the turn blocks, their rows and the scrolling games list on views assembled by hand, with
 * games made in memory. BuildRow makes a row of one kind and wires its views, Game and Group make
 * the data, and MakeBlock joins a block to a row template. GamesListTest's constructor sets up the
 * row pool, the characters and the signed-in player before any block or row is filled. A test then
 * hands data to SetData or SetItems, runs frames where the views need them, and reads the view
 * state back. GamesScrollAdapterTest reuses the same rows and games inside a scrolling list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accounts/UserManager.h"
#include "core/ObjectPool.h"
#include "data/UserFullData.h"
#include "game/GamesScrollAdapter.h"
#include "game/HistoryTopicUIItem.h"
#include "game/HistoryUIItem.h"
#include "game/OpponentTurnUIItem.h"
#include "game/TurnBlock.h"
#include "game/UserTurnUIItem.h"
#include "match/CharacterAssetManager.h"
#include "match/CharacterController.h"
#include "support/LogRecorder.h"
#include "support/UiTest.h"
#include "toolkit/Image.h"
#include "toolkit/LayoutElement.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "ui/Badge.h"
#include "ui/UserUIItem.h"

namespace {

using toolkit::RectTransform;

// Serves both as the id of the signed-in player and as the player's side in Game, so the two must
// stay equal for a game to count as the player's own.
constexpr const char* kPlayer = "me";

// Builds the views every row kind has, then the kind's own.
template <typename Kind>
Kind* BuildRow(engine::GameObject* parent) {
    engine::GameObject* row = RectTransform::Create("Row", parent)->gameObject();
    auto* topic =
        RectTransform::Create("Topic", row)->gameObject()->AddComponent<HistoryTopicUIItem>();
    topic->_wonBadge = RectTransform::Create("Won", topic->gameObject())->gameObject();
    topic->_lostBadge = RectTransform::Create("Lost", topic->gameObject())->gameObject();
    topic->_tieBadge = RectTransform::Create("Tie", topic->gameObject())->gameObject();
    auto* user = RectTransform::Create("User", row)->gameObject()->AddComponent<UserUIItem>();
    engine::GameObject* character = RectTransform::Create("Character", row)->gameObject();
    auto* controller = character->AddComponent<CharacterController>();
    // Starts hidden, so a row whose character is active later must have switched it on itself when
    // it was given a game.
    character->SetActive(false);
    Kind* item = row->AddComponent<Kind>();
    item->_historyTopicUiItem = topic;
    item->_userUiItem = user;
    item->_characterController = controller;
    // Each row kind has view fields of its own. The branches for other kinds are discarded at
    // compile time, so a field needs to exist just in the kind that is being built.
    if constexpr (std::is_same_v<Kind, UserTurnUIItem>) {
        item->_playButton = RectTransform::Create("Play", row)->gameObject();
        item->_acceptButton = RectTransform::Create("Accept", row)->gameObject();
        item->_declineButton = RectTransform::Create("Decline", row)->gameObject();
    } else if constexpr (std::is_same_v<Kind, OpponentTurnUIItem>) {
        item->_nudgeButton = RectTransform::Create("Nudge", row)->gameObject();
        item->_unknownCharacterImage =
            RectTransform::Create("Unknown", row)->gameObject()->AddComponent<toolkit::Image>();
    } else if constexpr (std::is_same_v<Kind, HistoryUIItem>) {
        item->_resultStripeImage =
            RectTransform::Create("Stripe", row)->gameObject()->AddComponent<toolkit::Image>();
        item->_resultBadgeImage =
            RectTransform::Create("Badge", row)->gameObject()->AddComponent<toolkit::Image>();
        item->_resultLabel =
            RectTransform::Create("Result", row)->gameObject()->AddComponent<toolkit::Text>();
        // A starting text that matches none of the result labels, so a label read later as WINNER,
        // LOSER or TIE was written by SetData.
        item->_resultLabel->set_text("as designed");
        // The three sprites are separate objects with nothing drawn in them. The history checks
        // compare pointers, so sharing one sprite would let a wrong choice pass.
        item->_winSprite = std::make_shared<toolkit::Sprite>();
        item->_lossSprite = std::make_shared<toolkit::Sprite>();
        item->_tieSprite = std::make_shared<toolkit::Sprite>();
    }
    return item;
}

class GamesListTest : public testsupport::UiTest {
protected:
    // The pool, the character assets and the player data are in place before a test body runs.
    // Blocks draw their rows from the pool, and rows look up the opponent's character among the
    // assets.
    GamesListTest() {
        world.world().CreateObject("Pool")->AddComponent<ObjectPool>();
        auto* assets =
            world.world().CreateObject("Characters")->AddComponent<CharacterAssetManager>();
        // The slug "brown-bear" has to be among these, because Game gives it to the opponent and a
        // row is later expected to resolve it to this asset.
        for (const char* slug : {"classic-professor", "brown-bear"}) {
            auto asset = std::make_shared<CharacterScriptableData>();
            asset->Slug = asset->SkinName = slug;
            assets->_characters.push_back(asset);
        }
        auto player = std::make_shared<UserFullData>();
        player->user = std::make_shared<UserData>();
        player->user->id = kPlayer;
        UserManager::set_PlayerData(player);
    }

    // A game of the player against `opponent`, with both sides' states.
    static std::shared_ptr<GameData> Game(const std::string& id, bool owner,
                                          UserGameState playerState,
                                          UserGameState opponentState = UserGameState::waiting,
                                          std::shared_ptr<BaseUserData> opponent = nullptr) {
        // `owner` decides which side the player takes. With owner true the player is the
        // challenger, so playerState goes to challenger_state and opponentState to
        // challengee_state; with false both swap. "brown-bear" goes to the opponent's side either
        // way.
        auto game = std::make_shared<GameData>();
        game->id = id;
        game->challenger = owner ? kPlayer : "them";
        game->challengee = owner ? "them" : kPlayer;
        game->challenger_state = owner ? playerState : opponentState;
        game->challengee_state = owner ? opponentState : playerState;
        game->challengee_character = owner ? "brown-bear" : "";
        game->challenger_character = owner ? "" : "brown-bear";
        game->Topic = std::make_shared<TopicData>();
        game->Initialize(true);
        // Callers that don't care about the opponent get a plain user with the id "them", matching
        // the other side of the game. It is assigned after Initialize, so the opponent given here
        // is the one the game ends up with.
        if (!opponent) {
            opponent = std::make_shared<BaseUserData>();
            opponent->id = "them";
        }
        game->OpponentUserData = opponent;
        return game;
    }

    // `total` and `listed` are separate because a group can count more games than it carries:
    // Group(12, 10) reports twelve and holds ten. The ids run from g0 in list order, so the second
    // row's game is g1.
    static std::shared_ptr<OverviewData::OverviewGroup> Group(int total, int listed) {
        auto group = std::make_shared<OverviewData::OverviewGroup>();
        group->total_items = total;
        for (int i = 0; i < listed; ++i)
            group->items.push_back(Game("g" + std::to_string(i), true, UserGameState::guessing));
        return group;
    }

    TurnBlock* MakeBlock() {
        RectTransform* rect = RectTransform::Create("Block", canvas->gameObject());
        engine::GameObject* go = rect->gameObject();
        content = RectTransform::Create("Content", go);
        auto* badge = RectTransform::Create("Badge", go)->gameObject()->AddComponent<Badge>();
        auto* more =
            RectTransform::Create("More", go)->gameObject()->AddComponent<toolkit::UIButton>();
        TurnBlock* block = go->AddComponent<TurnBlock>();
        block->_content = content;
        block->_notificationUiItem = badge;
        block->_showMoreButton = more;
        block->_layoutElement = go->AddComponent<toolkit::LayoutElement>();
        // The sizes are chosen so that each part shows in the height. Padding adds 10 + 20, a row
        // 100 and each gap 5, so one row gives 130 and two rows give 30 + 200 + 5 = 235.
        block->_padding = {0, 0, 10, 20};
        block->_spacing = 5;
        block->_itemDefaultHeight = 100;
        block->GamesStatus = GameStatus::UserTurn;
        block->_rowTemplate = rowTemplate;
        // Counts the block's content notifications. Tests reset the counter before a SetData call
        // to see how many that single call raised.
        block->OnContentUpdate += [this](auto*) { ++contentUpdates; };
        return block;
    }

    // The function runs when a row is needed, not here, so the block and the pool can make as many
    // rows as they lack from this one template.
    std::shared_ptr<engine::Prefab> rowTemplate = engine::Prefab::Create(
        "UserTurnRow",
        [](engine::GameObject* parent) { return BuildRow<UserTurnUIItem>(parent)->gameObject(); });
    RectTransform* content = nullptr;
    int contentUpdates = 0;
};

// One block is refilled through all the cases in turn, so each SetData must also undo what the
// previous case left: rows, badge, button and height.
TEST_F(GamesListTest, ABlockShowsUpToTwoRowsWithBadgeAndShowMoreBeyond) {
    struct Case {
        int total;
        int listed;
        bool active;
        std::size_t rows;
        bool more;
        int badge;
        float height;
    };
    // The third game is the turning point: 2 games give two rows, no badge and no button, while 3
    // still give two rows but add the button and a badge of 3. The last case shows that the badge
    // takes the group's total of 12 and not the 10 games listed.
    const Case cases[] = {
        {0, 0, false, 0, false, 0, 0},    {1, 1, true, 1, false, 0, 130},
        {2, 2, true, 2, false, 0, 235},   {3, 3, true, 2, true, 3, 235},
        {12, 10, true, 2, true, 12, 235},
    };
    TurnBlock* block = MakeBlock();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        contentUpdates = 0;
        // An empty block is expressed as a null group. It must hide the block, drop its rows and
        // bring the height to 0, and still raise one content update.
        block->SetData(c.total == 0 ? nullptr : Group(c.total, c.listed));
        EXPECT_EQ(block->gameObject()->activeSelf(), c.active);
        EXPECT_EQ(contentUpdates, 1);
        ASSERT_EQ(block->items().size(), c.rows);
        EXPECT_FLOAT_EQ(block->Height(), c.height);
        if (!c.active)
            continue;
        EXPECT_EQ(block->_showMoreButton->gameObject()->activeSelf(), c.more);
        EXPECT_EQ(block->_notificationUiItem->value(), c.badge);
        for (std::size_t i = 0; i < c.rows; ++i) {
            const TurnUIItem* row = block->items()[i].get();
            // Compares the game instances, so the rows must follow the order of the group and hold
            // its own games, not copies.
            EXPECT_EQ(row->data(), block->overviewGroup()->items[i]);
            EXPECT_EQ(row->gameObject()->parent(), content->gameObject());
            // Each row sits one row height plus one gap below the row before it: 0 for the first
            // and -(100 + 5) = -105 for the second.
            EXPECT_FLOAT_EQ(row->transform().localPosition().y, -105.0f * static_cast<float>(i));
        }
    }
    // Rows went back to the pool and come out of it again.
    EXPECT_EQ(content->gameObject()->GetComponentsInChildren<TurnUIItem>(false).size(), 2u);
}

// A row doesn't know the block's owner. Its clicks go through delegates that the block sets, and
// the block passes on the row's game, which is how "g1" arrives here from the second row.
TEST_F(GamesListTest, RowActionsReachTheBlocksHandlersUntilTheBlockIsEmptied) {
    TurnBlock* block = MakeBlock();
    std::vector<std::string> picked;
    block->PlaySelectDelegate = [&picked](auto game) { picked.push_back("play " + game->id); };
    block->DeclineSelectDelegate = [&picked](auto game) {
        picked.push_back("decline " + game->id);
    };
    std::shared_ptr<OverviewData::OverviewGroup> shownMore;
    block->OnShowMoreClick += [&shownMore](auto group) { shownMore = group; };
    auto group = Group(3, 3);
    block->SetData(group);
    world.RunFrames(1);
    // This plain pointer is used again after the block is emptied. That works because an emptied
    // block gives its rows back to the pool instead of destroying them.
    TurnUIItem* second = block->items()[1].get();
    second->PlayClicked();
    second->DeclineClicked();
    second->NudgeClicked();  // no handler: nothing
    block->_showMoreButton->OnClick.Invoke();
    EXPECT_EQ(picked, (std::vector<std::string>{"play g1", "decline g1"}));
    EXPECT_EQ(shownMore, group);

    // A row waiting in the pool must not keep the old block's handler, or a later click could
    // reach a block that no longer shows it. Both the cleared delegate and the inactive object are
    // checked.
    block->SetData(nullptr);
    EXPECT_FALSE(second->PlaySelectDelegate);
    EXPECT_FALSE(second->gameObject()->activeSelf());
}

TEST_F(GamesListTest, RowsShowTheActionsAndResultOfTheirGame) {
    // Your turn: accept and decline only while exactly challenged.
    auto* yourTurn = BuildRow<UserTurnUIItem>(canvas->gameObject());
    // The states are flags that can be combined. The middle case has the challenged bit set
    // together with waiting and must still offer Play, so a test of that bit alone would be wrong.
    // The same row is used throughout, which means buttons have to be hidden again as well as
    // shown.
    const struct {
        UserGameState state;
        bool challenged;
    } turns[] = {{UserGameState::challenged, true},
                 {UserGameState::challenged | UserGameState::waiting, false},
                 {UserGameState::guessing, false}};
    for (const auto& c : turns) {
        yourTurn->SetData(Game("y", false, c.state));
        EXPECT_EQ(yourTurn->_acceptButton->activeSelf(), c.challenged);
        EXPECT_EQ(yourTurn->_declineButton->activeSelf(), c.challenged);
        EXPECT_EQ(yourTurn->_playButton->activeSelf(), !c.challenged);
    }
    // A real opponent's character stands idle in the row.
    EXPECT_TRUE(yourTurn->_characterController->gameObject()->activeSelf());
    EXPECT_EQ(yourTurn->_characterController->CharacterAssetData()->Slug, "brown-bear");

    // Opponent's turn: nudge as the server allows; the unknown character for a random match.
    auto* opponentTurn = BuildRow<OpponentTurnUIItem>(canvas->gameObject());
    auto placeholder = std::make_shared<BaseUserData>();
    placeholder->IsRandomOpponent = true;
    auto nudgeable = Game("o", true, UserGameState::waiting, UserGameState::challenged);
    // The player is the challenger in this game, so the challenger's flag is the one that counts
    // for the nudge button.
    nudgeable->challenger_can_nudge = true;
    opponentTurn->SetData(nudgeable);
    EXPECT_TRUE(opponentTurn->_nudgeButton->activeSelf());
    EXPECT_FALSE(opponentTurn->_unknownCharacterImage->enabled());
    // The previous game may have left the character showing. Hiding it by hand means the check
    // further down tells whether the random match switches it back on.
    opponentTurn->_characterController->gameObject()->SetActive(false);
    opponentTurn->SetData(
        Game("r", true, UserGameState::waiting, UserGameState::challenged, placeholder));
    EXPECT_FALSE(opponentTurn->_nudgeButton->activeSelf());
    EXPECT_TRUE(opponentTurn->_unknownCharacterImage->enabled());
    EXPECT_FALSE(opponentTurn->_characterController->gameObject()->activeSelf());

    // History: the player's result marks the row and the topic tile.
    auto* history = BuildRow<HistoryUIItem>(canvas->gameObject());
    // The expected sprites, colours and badges are taken from the row itself before the loop, so
    // the table checks which one is picked and not what it looks like.
    const struct {
        UserGameResult result;
        const char* label;
        toolkit::SpritePtr stripe;
        engine::Color color;
        engine::Ref<engine::GameObject> badge;
    } results[] = {
        {UserGameResult::win, "WINNER", history->_winSprite, history->_winColor,
         history->_historyTopicUiItem->_wonBadge},
        {UserGameResult::loss, "LOSER", history->_lossSprite, history->_lossColor,
         history->_historyTopicUiItem->_lostBadge},
        {UserGameResult::tie, "TIE", history->_tieSprite, history->_tieColor,
         history->_historyTopicUiItem->_tieBadge},
    };
    for (const auto& c : results) {
        auto game = Game("h", true, UserGameState::prize_redeemed, UserGameState::prize_redeemed);
        // The result is set on the player's side after Game has initialised the game, and before
        // the row reads it in SetData.
        game->PlayerGameUser()->Result = c.result;
        history->SetData(game);
        EXPECT_EQ(history->_resultLabel->text(), c.label);
        EXPECT_EQ(history->_resultStripeImage->sprite(), c.stripe);
        EXPECT_EQ(history->_resultBadgeImage->color(), c.color);
        EXPECT_TRUE(c.badge->activeSelf());
    }
    // An undecided result keeps what the row showed.
    history->SetData(Game("u", true, UserGameState::prize_redeemed, UserGameState::waiting));
    EXPECT_EQ(history->_resultLabel->text(), "TIE");
    EXPECT_FALSE(history->_historyTopicUiItem->_tieBadge->activeSelf());
}

class GamesScrollAdapterTest : public GamesListTest {
protected:
    void SetUp() override {
        RectTransform* viewport = RectTransform::Create("List", canvas->gameObject());
        // With items of 100, a height of 500 fits five rows. The paging test relies on this: ten
        // games fill two views, so the end is out of sight until the list is scrolled.
        viewport->set_sizeDelta({400, 500});
        list = viewport->gameObject()->AddComponent<GamesScrollAdapter>();
        list->params.defaultItemSize = 100;
        // Templates are given for the player's turn and for history and for no other status, which
        // the test of an unlisted status depends on.
        list->_params._yourTurnTemplate = [](engine::GameObject* parent) {
            return BuildRow<UserTurnUIItem>(parent)->gameObject();
        };
        list->_params._historyTemplate = [](engine::GameObject* parent) {
            return BuildRow<HistoryUIItem>(parent)->gameObject();
        };
        list->StartedFetching += [this] { ++fetches; };
        // Gives the new list two frames to start up before a test sets its items.
        world.RunFrames(2);
    }

    std::vector<std::shared_ptr<GameData>> Games(int count) {
        std::vector<std::shared_ptr<GameData>> games;
        for (int i = 0; i < count; ++i) {
            games.push_back(Game("l" + std::to_string(i), true, UserGameState::guessing));
            // The status is set explicitly because the list picks the row template by it.
            games.back()->set_Status(GameStatus::UserTurn);
        }
        return games;
    }

    GamesScrollAdapter* list = nullptr;
    int fetches = 0;
};

// Covers both sides of the capacity rule. With -1 there is no limit and reaching the end starts a
// fetch; with 10 the ten loaded games already fill the list, so the same scroll asks for nothing.
TEST_F(GamesScrollAdapterTest, TheEndOfTheLoadedGamesAsksForTheNextPageOnce) {
    for (int capacity : {-1, 10}) {
        SCOPED_TRACE(capacity);
        fetches = 0;
        list->UpdateCapacity(capacity);
        // The first pass ends by adding a page with `true`, so the flag is put back here to let
        // the second pass start with games still to load.
        list->SetAllLoaded(false);
        list->SetItems(Games(10));
        world.RunFrames(3);
        EXPECT_EQ(fetches, 0);  // five of ten in view
        // Index 9 is the last of the ten games, so this brings the end of the loaded list into
        // view.
        list->ScrollTo(9);
        world.RunFrames(3);
        EXPECT_EQ(fetches, capacity < 0 ? 1 : 0);
        EXPECT_EQ(list->fetching(), capacity < 0);
        if (capacity < 0) {
            // The two added games carry the ids l0 and l1 again, yet the count goes from 10 to 12:
            // fetched items are appended, not merged by id.
            list->AddFetchedItems(Games(2), true);
            EXPECT_EQ(list->Data.Count(), 12);
            world.RunFrames(3);
            EXPECT_EQ(fetches, 1);
        }
    }
}

// Three rows of 100 would all fit into the 500 of the view, so a missing third row is due to its
// status and not to its position.
TEST_F(GamesScrollAdapterTest, RowsArePerStatusAndAListedGameOfAnotherGetsNone) {
    auto games = Games(2);
    games[1]->set_Status(GameStatus::History);
    auto awaiting = Games(1)[0];
    awaiting->set_Status(GameStatus::AwaitingMatch);
    games.push_back(awaiting);
    // Created before SetItems so that it is already listening when the list meets the status it
    // has no row for.
    testsupport::LogRecorder log;
    list->SetItems(games);
    world.RunFrames(2);
    ASSERT_TRUE(list->GetItemViewsHolderIfVisible(0));
    EXPECT_TRUE(dynamic_cast<UserTurnUIItem*>(list->GetItemViewsHolderIfVisible(0)->item));
    EXPECT_TRUE(dynamic_cast<HistoryUIItem*>(list->GetItemViewsHolderIfVisible(1)->item));
    EXPECT_FALSE(list->GetItemViewsHolderIfVisible(2));
    EXPECT_TRUE(log.Contains("Unrecognized model type: AwaitingMatch"));
    // Lowering the capacity below the current count trims the list at once, here from 3 games to
    // 1.
    list->UpdateCapacity(1);
    EXPECT_EQ(list->Data.Count(), 1);
}

}  // namespace
