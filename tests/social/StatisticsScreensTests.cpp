/*
 * Drives the statistics, leaderboard and topic board screens through the client against a local
 * game server. A test first makes history on the server by signing up accounts and playing games
 * as them, then signs the player in with the full record, shows a screen and waits with Settle
 * until the answers have arrived. What is shown is compared with the server's own answers, its
 * request log and the recorded analytics events. Requests go out as whichever account signed in
 * last, so the order of sign-ins matters throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CaptureScene.h"
#include "CharactersScene.h"
#include "ChallengeScreenScene.h"
#include "FriendGamesScreenScene.h"
#include "GamesScreenScene.h"
#include "HistoryScreenScene.h"
#include "LeaderboardScreensScene.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "UserStatsScreenScene.h"
#include "accounts/UserManager.h"
#include "core/ObjectPool.h"
#include "data/JsonRecord.h"
#include "data/LeaderboardPage.h"
#include "data/TopicStatsData.h"
#include "data/UserFullData.h"
#include "data/UserStatsPage.h"
#include "device/AnalyticsServices.h"
#include "device/CallRecorder.h"
#include "device/RecordingShareSheet.h"
#include "device/Services.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/GameManager.h"
#include "game/TopicsManager.h"
#include "core/StringExtension.h"
#include "engine/Culture.h"
#include "data/GameData.h"
#include "data/CurrenciesData.h"
#include "game/GameManagerServerFixture.h"
#include "game/GamesScreen.h"
#include "game/TopicUIItem.h"
#include "match/ChallengeScreen.h"
#include "match/HistoryScreen.h"
#include "social/ChallengeSharePopup.h"
#include "social/GeneralStatsSharePopup.h"
#include "social/TopicGeneralStatsSharePopup.h"
#include "toolkit/Image.h"
#include "toolkit/RawImage.h"
#include "toolkit/EventSystem.h"
#include "toolkit/ScrollRect.h"
#include "social/LeaderboardController.h"
#include "social/LeagueRankingController.h"
#include "ui/ObjectSwitcherToggleWrapper.h"
#include "social/LeaderboardRequest.h"
#include "social/LeaderboardScreen.h"
#include "social/LeaderboardScrollAdapter.h"
#include "social/LeaderboardUIItem.h"
#include "social/MeanestFriendsController.h"
#include "social/OverallStatsController.h"
#include "social/TopicStatsScreen.h"
#include "social/TopicStatsUIItem.h"
#include "social/TopicsPodium.h"
#include "social/TopicsStatsScrollAdapter.h"
#include "social/TournamentRewardPopup.h"
#include "social/RankingViewItem.h"
#include "social/UserStatsScreen.h"
#include "support/ImageFiles.h"
#include "support/LogRecorder.h"
#include "support/PopupRecorder.h"
#include "ui/HomeScreen.h"
#include "ui/ProgressUIManager.h"
#include "support/UiTap.h"
#include "toolkit/ScrollContentDecorator.h"
#include "toolkit/SceneSnapshot.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/FormatLabel.h"
#include "ui/GlobalUIManager.h"
#include "ui/SimpleLabel.h"
#include "ui/UIPopupExtensions.h"
#include "ui/UserUIItem.h"
#include "device/PreferenceStore.h"
#include "support/JsonTrees.h"

namespace {

using Callback = ApiManager::Callback;
using nlohmann::json;
using LeaderboardType = LeaderboardUserData::LeaderboardType;

// Topic ids as the server knows them. Tests match cards, games and request paths by these ids,
// since titles only arrive later with the topic's data.
constexpr const char* kKnowledge = "59bac81d-b1f3-4de5-9c28-21bb8432f2a9";
constexpr const char* kCapitals = "6f1c2a9e-3d4b-4c8a-9e21-7b5d0c4a1f02";
// A bot is challenged like an account: its id goes into RequestStartGame where PlayFriendGame puts
// the friend's id.
constexpr const char* kBots[] = {"b0710001-0000-4000-8000-000000000001",
                                 "b0710002-0000-4000-8000-000000000002",
                                 "b0710003-0000-4000-8000-000000000003"};

// The app's statistics and leaderboard screens (and the screens they lead
// to) under the app's UI root, against the local game server over HTTPS.
class StatisticsScreensTest : public GameManagerServerFixture {
protected:
    // The recorders and the share sheet are in place before SetUp builds the screens, so the
    // screens find the recording versions when they start.
    StatisticsScreensTest() : sent(device::AnalyticsServices::InstallRecorders()) {
        shares = std::make_shared<device::RecordingShareSheet>();
        device::Services::Set<device::ShareSheet>(shares);
    }

    void SetUp() override {
        // The base class goes first, as the steps below build on what it sets up.
        GameManagerServerFixture::SetUp();
        // A failed ASSERT in SetUp makes the test framework skip the test body, so a missing asset
        // folder ends here and not in a null pointer later.
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
        world.world().CreateObject("ObjectPool")->AddComponent<ObjectPool>();
        BuildCharacters(world.world(), CLIENT_ASSETS_DIR);
        // In the app's order: the statistics screen last, as it opens on top.
        BuildUiRoot(world.world(), [](engine::GameObject* screens) {
            BuildChallengeScreen(screens);
            BuildFriendGamesScreen(screens);
            BuildGamesScreen(screens);
            BuildHistoryScreen(screens, CLIENT_ASSETS_DIR);
            BuildLeaderboardScreen(screens);
            BuildTopicStatsScreen(screens);
            BuildUserStatsScreen(screens, CLIENT_ASSETS_DIR);
        });
        BuildCaptureScene(world.world());
        // Looked up by type once the UI root has been built. The screens live as long as the
        // test's world, so the tests use these pointers without searching again.
        stats = world.world().FindObjectOfType<UserStatsScreen>();
        leaderboard = world.world().FindObjectOfType<LeaderboardScreen>();
        topicBoard = world.world().FindObjectOfType<TopicStatsScreen>();
        ASSERT_NE(stats, nullptr);
        world.RunFrames(2);
    }

    // An account on the server, signed in with its full record as the app
    // keeps it after a sign-in.
    Account Register(const std::string& email) {
        const Account account = SignUp(email);
        SignInWithRecord(account);
        return account;
    }
    // The record is a snapshot taken at the time of the call. Anything played afterwards is on the
    // server but not in PlayerData()->user, so call this last, after the games a test wants to see
    // counted.
    void SignInWithRecord(const Account& account) {
        SignInAs(account);
        const json user =
            Ok([&](Callback done) { ApiManager::RequestUserData(account.id, done); });
        auto record = JsonRecord::Parse<UserData>(user.dump());
        // Set by hand, because the record is parsed here directly from the server's answer and the
        // screens have to tell the player from other users.
        record->IsPlayer = true;
        UserManager::PlayerData()->user = record;
        const json wallet =
            Ok([&](Callback done) { ApiManager::RequestUserCurrencies(account.id, done); });
        UserManager::PlayerData()->set_Currencies(JsonRecord::Parse<CurrenciesData>(wallet.dump()));
    }

    // A whole game against a bot or a friend who plays at once: both turns,
    // the fight's end and the prize.
    void PlayTurn(const std::string& gameId) {
        for (int number = 1; number <= 7; ++number) {
            const json question =
                Ok([&](Callback done) { ApiManager::RequestFetchQuestion(gameId, done); });
            // The option alternates with the question number: odd numbers take index 1 and even
            // ones index 0, so a turn picks 1, 0, 1, 0, 1, 0, 1 whatever the right answers are.
            Ok([&](Callback done) {
                ApiManager::RequestGuessQuestion(gameId, question["id"], 1500,
                                                 question["options"][number % 2]["id"], done);
            });
        }
    }
    // Plays as the account signed in last, so a caller who wants the game on another account signs
    // that one in first. The order is fixed: start, the player's turn, finish, then the prize. The
    // id returned lets a test fetch the finished game.
    std::string PlayBotGame(const std::string& bot, const std::string& topic) {
        const std::string gameId =
            Ok([&](Callback done) { ApiManager::RequestStartGame(bot, topic, done); })["id"];
        PlayTurn(gameId);
        Ok([&](Callback done) { ApiManager::RequestFinishGame(gameId, done); });
        Ok([&](Callback done) { ApiManager::RequestRedeemGamePrize(gameId, done); });
        return gameId;
    }
    // `me` challenges `friendAccount`, who accepts and plays; both finish.
    void PlayFriendGame(const Account& me, const Account& friendAccount, const std::string& topic) {
        // Signs in here itself, unlike PlayBotGame, because the game changes hands: the challenger
        // starts it and plays, then the friend accepts and plays.
        SignInAs(me);
        const std::string gameId = Ok([&](Callback done) {
            ApiManager::RequestStartGame(friendAccount.id, topic, done);
        })["id"];
        PlayTurn(gameId);
        SignInAs(friendAccount);
        Ok([&](Callback done) { ApiManager::RequestAcceptGame(gameId, done); });
        PlayTurn(gameId);
        // Each side finishes and takes its prize under its own sign-in. `me` comes last and so is
        // still signed in at the end, though without a fresh record; tests call SignInWithRecord
        // for that.
        for (const Account* side : {&friendAccount, &me}) {
            SignInAs(*side);
            Ok([&](Callback done) { ApiManager::RequestFinishGame(gameId, done); });
            Ok([&](Callback done) { ApiManager::RequestRedeemGamePrize(gameId, done); });
        }
    }

    // The first page as the server gives it to the test, to compare with what the screen shows.
    json ServerStats(const std::string& userId) {
        return Ok([&](Callback done) { ApiManager::RequestUserStats(userId, 1, done); });
    }

    // True only when the screen has both switched to the user and received a page of statistics.
    // The selected user is checked for null before its id is read, as there may be none while the
    // screen is still opening.
    bool StatsShownFor(const std::string& userId) {
        return stats->IsVisible() && stats->selectedUser() && stats->selectedUser()->id == userId &&
               stats->statsPage() != nullptr;
    }
    template <typename Screen>
    bool Current() const {
        // The cast gives null both for another screen and for no screen, so either one counts as
        // not current.
        return dynamic_cast<Screen*>(GlobalUIManager::CurrentScreen()) != nullptr;
    }
    // Waits for a condition and returns whether it came true in time, so callers wrap it in
    // ASSERT_TRUE. world.Settle, used beside it, takes only a time and is there to let animations
    // and late answers finish.
    bool Settle(const std::function<bool()>& condition, double seconds = 30) {
        return world.RunUntil(condition, seconds);
    }
    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> names;
        for (const auto& call : sent.gameplayAnalytics->Named("design"))
            names.push_back(call.at("event").get<std::string>());
        return names;
    }
    // Looks for the exact name anywhere in the list, so it says nothing of order or of how often
    // the event was sent.
    bool Sent(const std::string& event) const {
        const auto events = DesignEvents();
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    // The visible popup made from the template, or null.
    static toolkit::UIPopup* VisiblePopup(const std::string& templateName) {
        for (toolkit::UIPopup* popup : toolkit::UIPopup::VisiblePopups())
            if (popup->templateName() == templateName)
                return popup;
        return nullptr;
    }
    // Scrolls the topic list to the card, as a player would, and answers it.
    TopicStatsViewHolder* ScrollToCard(int index) {
        // The list makes holders for the cards in view, so a card has to be scrolled to before its
        // holder can be asked for.
        stats->_topicsStatsScrollAdapter->ScrollTo(index);
        world.RunFrames(3);
        // A card's topic title comes with its topic's data, asked for when
        // the card binds: wait for the answers rather than for some frames.
        EXPECT_TRUE(world.RunUntilAnswered());
        // Null when the card is not in view, which is why callers check the result before they use
        // it.
        return stats->_topicsStatsScrollAdapter->GetItemViewsHolderIfVisible(index);
    }
    // Saves what the screen shows, for a person to look at, when asked to.
    static void Snapshot(const std::string& name) {
        // Without the STATS_SNAPSHOTS variable this does nothing, so an ordinary run writes no
        // pictures.
        if (const char* folder = std::getenv("STATS_SNAPSHOTS"))
            toolkit::SceneSnapshot::SavePng(std::string(folder) + "/" + name + ".png");
    }

    // Shares the card on the visible popup and checks the picture that went
    // to the share sheet: the card's own face, not an empty frame.
    void ShareAndCheckPicture(toolkit::UIPopup* popup, const std::string& fileName) {
        // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore
        // wrap the call in ASSERT_NO_FATAL_FAILURE, which also stops the test. This one also
        // catches a VisiblePopup that found nothing.
        ASSERT_NE(popup, nullptr);
        // Counted first, since earlier shares in the same test stay in the list. Exactly one more
        // must come.
        const std::size_t before = shares->shared().size();
        ASSERT_TRUE(testsupport::TapObject(popup->GetButton("share")->gameObject()));
        ASSERT_TRUE(Settle([&] { return shares->shared().size() == before + 1; }, 5));
        const std::string path = shares->shared().back().path;
        // Only the file name is compared; the folder is the test's own data folder.
        EXPECT_EQ(std::filesystem::path(path).filename(), fileName);
        const engine::Texture picture = testsupport::DecodeImageFile(path);
        ASSERT_GT(picture.width(), 100);
        ASSERT_GT(picture.height(), 100);
        // The face's colour fills most of it; labels and pictures stand on it.
        std::set<std::uint32_t> colours;
        int opaque = 0;
        // Every fourth pixel in both directions is enough to judge the face and keeps the loop
        // sixteen times shorter.
        for (int y = 0; y < picture.height(); y += 4)
            for (int x = 0; x < picture.width(); x += 4) {
                const engine::Color pixel = picture.GetPixel(x, y);
                if (pixel.a > 0.9f)
                    ++opaque;
                // Packs the three channels into one number, red highest, so the set counts
                // distinct colours. Alpha is left out, as opacity is counted separately.
                colours.insert(static_cast<std::uint32_t>(pixel.r * 255) << 16 |
                               static_cast<std::uint32_t>(pixel.g * 255) << 8 |
                               static_cast<std::uint32_t>(pixel.b * 255));
            }
        // Rounded up to match the loops, which start at 0: a width of 101 gives (101 + 3) / 4 = 26
        // columns, the last at x = 100.
        const int samples = ((picture.width() + 3) / 4) * ((picture.height() + 3) / 4);
        // More than nine tenths must be opaque: of 26 x 26 = 676 samples that is at least 609, as
        // 676 * 9 / 10 is 608 in whole numbers. Rounded corners may stay clear, an empty frame may
        // not.
        EXPECT_GT(opaque, samples * 9 / 10) << fileName;
        // A plain filled rectangle would pass the opacity check with a single colour; more than
        // eight show that labels and pictures were drawn on it.
        EXPECT_GT(colours.size(), 8u) << fileName;
        // Named after the popup's template, because several cards share under the same file name,
        // stats_share.png, and would otherwise overwrite each other.
        if (const char* folder = std::getenv("STATS_SNAPSHOTS"))
            std::filesystem::copy_file(path, std::string(folder) + "/picture_" + popup->templateName() + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
    }

    device::AnalyticsServices::Recorders sent;
    std::shared_ptr<device::RecordingShareSheet> shares;
    // Lives as long as the fixture, so messages logged while a screen opens are already caught and
    // tests need not start it themselves.
    testsupport::LogRecorder log;
    UserStatsScreen* stats = nullptr;
    LeaderboardScreen* leaderboard = nullptr;
    TopicStatsScreen* topicBoard = nullptr;
};

// Three games on two topics give known figures: three fights, 14 answers on one topic and 7 on the
// other. The ranks are not predictable in the same way, so they are compared with the server's
// answer.
TEST_F(StatisticsScreensTest, OwnStatisticsAfterDecidedGamesShowTheCountsAndTheTopics) {
    const Account me = SignUp("counts@quiz.example");
    PlayBotGame(kBots[0], kKnowledge);
    PlayBotGame(kBots[1], kKnowledge);
    PlayBotGame(kBots[0], kCapitals);
    // Signs in again after the games, so that the client's record includes the three fights
    // checked below.
    SignInWithRecord(me);
    const json expected = ServerStats(me.id);

    GlobalUIManager::Instance()->TryShowObject<UserStatsScreen>(false);
    ASSERT_TRUE(Settle([&] { return StatsShownFor(me.id); }));
    // The page and the cards made from it are waited for separately: two topics played, two cards.
    ASSERT_TRUE(Settle([&] { return stats->_topicsStatsScrollAdapter->Items().size() == 2; }));
    world.Settle(2.5);
    Snapshot("own_statistics");

    // A player without a picture of their own shows at once, with the default avatar.
    EXPECT_TRUE(stats->_userItemUIView->IsVisible());
    // Friends and fights from the player's record.
    ASSERT_TRUE(stats->_overallStats->gameObject()->activeSelf());
    // The second label holds the fights, one for each PlayBotGame above.
    EXPECT_EQ(stats->_overallStats->_labels[1]->label->text(), "3");
    EXPECT_EQ(stats->_playButton->label()->text(), "Play");
    EXPECT_TRUE(stats->_changeCharacterButton->gameObject()->activeSelf());
    EXPECT_FALSE(stats->_historyButton->gameObject()->activeSelf());
    EXPECT_EQ(stats->_medalLabel->label->text(),
              "World rank #" + std::to_string(expected["league_rankings"]["world"].get<int>()));
    EXPECT_TRUE(stats->_leagueRanking->gameObject()->activeSelf());

    // One card per topic played, with the questions answered there.
    std::map<std::string, int> guessed;
    // Collected by topic id, so the check does not depend on the order in which the list puts the
    // cards.
    for (const auto& item : stats->_topicsStatsScrollAdapter->Items())
        guessed[item->topic_id] = item->questions_guessed;
    // Two games of seven questions make 14 for kKnowledge; the single game on kCapitals makes 7.
    EXPECT_EQ(guessed, (std::map<std::string, int>{{kKnowledge, 14}, {kCapitals, 7}}));
    auto* first = ScrollToCard(0);
    ASSERT_NE(first, nullptr);
    Snapshot("own_statistics_cards");
    EXPECT_EQ(first->item->_playButton->label()->text(), "Play now");
    EXPECT_FALSE(first->item->_topicTitleLabel->text().empty());

    // The best topics on the podium: two places taken, the third off.
    ASSERT_TRUE(stats->_topicsPodium->gameObject()->activeSelf());
    ASSERT_EQ(stats->_topicsPodium->Topics().size(), 2u);
    EXPECT_TRUE(stats->_topicsPodium->_topicUiItems[1]->gameObject()->activeSelf());
    EXPECT_FALSE(stats->_topicsPodium->_topicUiItems[2]->gameObject()->activeSelf());
    // The blocks above the cards take their room in the list.
    EXPECT_GT(stats->_contentDecorator->height(), 300);
    EXPECT_FLOAT_EQ(stats->_topicsStatsScrollAdapter->params.paddingStart,
                    stats->_contentDecorator->height() + stats->_contentDecorator->gap);
    EXPECT_TRUE(Sent("user_stats_screen:user_profile_selected"));

    // Play on one's own card offers the play-now popup for that topic.
    first->item->PlayClickHandler();
    world.RunFrames(2);
    EXPECT_NE(VisiblePopup("PlayNowPopup"), nullptr);
    EXPECT_EQ(GameManager::Topic()->id, first->item->Data->topic_id);
}

// The blocks above the cards and the cards are one page: a drag up the page
// brings the cards into view, a drag down goes back to the blocks.
TEST_F(StatisticsScreensTest, APlayerDragsThePageFromTheBlocksToTheTopicCardsAndBack) {
    const Account me = SignUp("drags@quiz.example");
    PlayBotGame(kBots[0], kKnowledge);
    PlayBotGame(kBots[1], kCapitals);
    SignInWithRecord(me);
    GlobalUIManager::Instance()->TryShowObject<UserStatsScreen>(false);
    ASSERT_TRUE(Settle([&] { return StatsShownFor(me.id); }));
    ASSERT_TRUE(Settle([&] { return stats->_topicsStatsScrollAdapter->Items().size() == 2; }));
    world.Settle(2.5);
    auto* list = stats->_topicsStatsScrollAdapter.get();
    // The drags only mean something when the page is longer than its window. If it all fitted, the
    // offset could not move.
    ASSERT_GT(list->contentSize(), list->viewportSize());
    EXPECT_NEAR(list->scrollOffset(), 0, 1e-3);

    const engine::Vector2 centre = testsupport::ScreenCenterOf(list->gameObject());
    // The offset grows as the finger goes up. Only 200 of the 500 are asked for, which leaves room
    // for the drag's threshold and for a page that ends sooner.
    toolkit::EventSystem::Drag(centre, {centre.x, centre.y + 500}, 10);
    world.Settle(1.5);
    EXPECT_GT(list->scrollOffset(), 200) << "the page moved up under the finger";
    EXPECT_NE(list->GetItemViewsHolderIfVisible(0), nullptr) << "the first card is in view";

    // The way back is longer than the way up, 900 against 500, so the page is pushed against its
    // top and has to come to rest there.
    toolkit::EventSystem::Drag(centre, {centre.x, centre.y - 900}, 10);
    world.Settle(1.5);
    EXPECT_NEAR(list->scrollOffset(), 0, 1) << "back at the blocks";
}

// Ann meets Bob through one shared game, opens his profile from its row and challenges him from
// one of his cards. Two facts make the difference from her own page: the selected user is not the
// player, and the finished game has made the two a connection.
TEST_F(StatisticsScreensTest, AnotherUsersProfileOpensOnTopAndItsPlayStartsAGameAgainstThem) {
    const Account bob = SignUp("bob@quiz.example");
    const Account ann = SignUp("ann@quiz.example");
    PlayFriendGame(ann, bob, kKnowledge);
    // Bob gets a second topic of his own, so his page has two cards and the one to tap has to be
    // picked by topic.
    SignInAs(bob);
    PlayBotGame(kBots[2], kCapitals);
    // PlayFriendGame left Ann signed in, but Bob's bot game has changed that, so she signs in
    // again and gets her record.
    SignInWithRecord(ann);

    GlobalUIManager::Instance()->TryShowObject<GamesScreen>(false);
    ASSERT_TRUE(Settle([&] { return GameManager::GamesOverviewData != nullptr && Current<GamesScreen>(); }));
    world.Settle(1);
    // The decided game's row shows Bob; his avatar is the profile button.
    UserUIItem* bobItem = nullptr;
    // Many user items exist, some without data, without a profile button or on hidden screens. The
    // checks for null come before the id is read, and the last one keeps out items that a tap
    // could not reach.
    for (UserUIItem* item : world.world().FindObjectsOfType<UserUIItem>())
        if (item->Data && item->Data->id == bob.id && item->profileButton &&
            item->gameObject()->activeInHierarchy())
            bobItem = item;
    ASSERT_NE(bobItem, nullptr);
    ASSERT_TRUE(testsupport::TapObject(bobItem->profileButton->gameObject()));
    ASSERT_TRUE(Settle([&] { return StatsShownFor(bob.id); }));
    ASSERT_TRUE(Settle([&] { return stats->_topicsStatsScrollAdapter->Items().size() == 2; }));
    world.Settle(1.5);
    Snapshot("other_statistics");

    // On top: the games screen stays shown beneath.
    EXPECT_TRUE(world.world().FindObjectOfType<GamesScreen>()->IsVisible());
    // Opening the profile has made Bob the opponent, which is how the screens pass on whom they
    // are about.
    EXPECT_EQ(GameManager::Opponent()->id, bob.id);
    EXPECT_EQ(stats->_playButton->label()->text(), "Challenge");
    EXPECT_FALSE(stats->_changeCharacterButton->gameObject()->activeSelf());
    EXPECT_TRUE(stats->_historyButton->gameObject()->activeSelf());  // a connection by now

    // A card's Challenge starts a game against Bob on that topic at once.
    TopicStatsViewHolder* capitals = nullptr;
    // The order of the cards is up to the server, so both are tried and the one for kCapitals is
    // recognised by its id.
    for (int i = 0; i < 2; ++i)
        if (auto* holder = ScrollToCard(i); holder != nullptr && holder->item->Data->topic_id == kCapitals)
            capitals = holder;
    ASSERT_NE(capitals, nullptr);
    EXPECT_EQ(capitals->item->_playButton->label()->text(), "Challenge");
    ASSERT_TRUE(testsupport::TapObject(capitals->item->_playButton->gameObject()));
    ASSERT_TRUE(Settle([&] { return Current<ChallengeScreen>(); }));
    ASSERT_TRUE(GameManager::Game());
    EXPECT_EQ(GameManager::Game()->topic_id, kCapitals);
    // Bob may stand on either side of the game, so both fields are accepted.
    EXPECT_TRUE(GameManager::Game()->challengee == bob.id || GameManager::Game()->challenger == bob.id);
    // The topic's title becomes part of the event name, split by underscores, so the test builds
    // the name with the same helper.
    EXPECT_TRUE(Sent("user_stats_screen:topic_stats_play:" +
                     StringExtension::ToSplitByUnderscore(capitals->item->Data->topic_title)));
    EXPECT_TRUE(Sent("user_stats_screen:play_with_friend"));
}

// Three accounts are set up so that the boards differ: Di is the player's connection through their
// shared game, while Cy has only played a bot. The network board therefore has two rows and the
// other two boards three.
TEST_F(StatisticsScreensTest, EachLeaderboardTabShowsThePlayersRowAndTheRankedRows) {
    const Account cy = SignUp("cy@quiz.example");
    const Account di = SignUp("di@quiz.example");
    const Account me = SignUp("me@quiz.example");
    PlayFriendGame(me, di, kKnowledge);
    SignInAs(cy);
    PlayBotGame(kBots[0], kKnowledge);
    // The last sign-in before the screens open, so the player's own row belongs to `me`.
    SignInWithRecord(me);

    struct Case {
        LeaderboardType type;
        const char* path;
        std::size_t rows;  // all three, the same country, the player and Di
    };
    // Global comes first because the board opens on Local: starting with Local would tap the tab
    // that is already selected. In this order each tap changes the tab.
    const Case cases[] = {{LeaderboardType::Global, "/leaderboard", 3},
                          {LeaderboardType::Local, "/leaderboard/local", 3},
                          {LeaderboardType::Network, "/leaderboard/network", 2}};
    // Home's "Ranks" opens the board on the tab last preset.
    LeaderboardScreen::PredefinedLeaderboardType = LeaderboardType::Local;
    GlobalUIManager::Instance()->TryShowObject<HomeScreen>(false);
    ASSERT_TRUE(Settle([&] { return Current<HomeScreen>(); }));
    world.Settle(1);
    toolkit::UIButton* ranks = nullptr;
    // Buttons without a label are passed over before the text is read, as many carry only a
    // picture.
    for (toolkit::UIButton* button :
         world.world().FindObjectOfType<HomeScreen>()->gameObject()->GetComponentsInChildren<toolkit::UIButton>())
        if (button->label() != nullptr && button->label()->text() == "Ranks")
            ranks = button;
    ASSERT_NE(ranks, nullptr);
    ASSERT_TRUE(testsupport::TapObject(ranks->gameObject()));
    ASSERT_TRUE(Settle([&] { return Current<LeaderboardScreen>() && leaderboard->page(); }));
    // Exactly one request shows that the preset tab was used directly, without loading another
    // board first.
    EXPECT_EQ(server.log().CountOf("GET", "/leaderboard/local"), 1u);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path);
        // Taken again on each pass, since the opening of the board and the test's own requests
        // below add to the same log.
        const std::size_t before = server.log().CountOf("GET", test.path);
        // The toggles are indexed by the enum's value, so their order in the scene has to follow
        // that of LeaderboardType.
        ASSERT_TRUE(testsupport::TapObject(
            leaderboard->_toggles[static_cast<std::size_t>(test.type)]->gameObject()));
        ASSERT_TRUE(Settle([&] { return server.log().CountOf("GET", test.path) == before + 1; }));
        world.Settle(1.5);
        // The expected page is asked for only once the screen's request has been counted, so the
        // test's own request does not spoil that count.
        const json page = Ok([&](Callback done) {
            test.type == LeaderboardType::Global  ? ApiManager::RequestGlobalLeaderboard("", done)
            : test.type == LeaderboardType::Local ? ApiManager::RequestLocalLeaderboard("", done)
                                                  : ApiManager::RequestNetworkLeaderboard("", done);
        });
        // The player's own row is a separate item outside the list, filled from the page's
        // player_rank; the same player also stands among the ranked rows.
        LeaderboardController* controller = leaderboard->_leaderboardController.get();
        LeaderboardUIItem* mine = controller->_playerUiItem.get();
        ASSERT_TRUE(mine->gameObject()->activeSelf());
        EXPECT_EQ(mine->data()->id, me.id);
        EXPECT_EQ(mine->_rankText->text(), std::to_string(page["player_rank"].get<int>()));
        ASSERT_EQ(controller->Adapter()->Items().size(), test.rows);
        // The rows have to keep the server's order, so each is compared with the item at the same
        // index. The rows must also fit on the screen together, as a row out of view has no
        // holder.
        for (std::size_t i = 0; i < test.rows; ++i) {
            auto* row = controller->Adapter()->GetItemViewsHolderIfVisible(static_cast<int>(i));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->item->data()->id, page["items"][i]["user_id"].get<std::string>());
            EXPECT_EQ(row->item->_pointsText->text(),
                      engine::Culture::FormatN0(page["items"][i]["league_points"].get<int>()));
            EXPECT_EQ(row->item->_rankText->text(),
                      std::to_string(page["items"][i]["rank"].get<int>()));
        }
        EXPECT_TRUE(Sent("leaderboard_screen:" + LeaderboardRequest::LowerName(test.type)));
    }
    Snapshot("leaderboard");
}

// Follows a player from their own topic card to that topic's board, shares the board's card, goes
// back and shares the topic's own card. Each step depends on the screen the one before has left
// behind.
TEST_F(StatisticsScreensTest, TheTopicBoardPutsTheFirstThreeOnThePodiumAndSharesItsCard) {
    const Account me = Register("podium@quiz.example");
    PlayBotGame(kBots[0], kKnowledge);
    SignUp("second@quiz.example");
    PlayBotGame(kBots[1], kKnowledge);
    // SignUp of the second account moved the sign-in away from `me`, so it is brought back before
    // the statistics are opened.
    SignInWithRecord(me);

    GlobalUIManager::Instance()->TryShowObject<UserStatsScreen>(false);
    ASSERT_TRUE(Settle([&] { return StatsShownFor(me.id); }));
    ASSERT_TRUE(Settle([&] { return stats->_topicsStatsScrollAdapter->Items().size() == 1; }));
    world.Settle(1.5);
    auto* card = ScrollToCard(0);
    ASSERT_NE(card, nullptr);
    // The label is only text; the button that reacts to the tap is its parent.
    ASSERT_TRUE(testsupport::TapObject(
        card->item->_rankingItem->_localRankLabel->gameObject()->parent()));
    ASSERT_TRUE(Settle([&] { return Current<TopicStatsScreen>() && topicBoard->page(); }));
    world.Settle(1.5);
    Snapshot("topic_leaderboard");
    // The path ends in /local because the local rank was tapped, which the analytics event below
    // names as well.
    EXPECT_EQ(server.log().CountOf("GET", std::string("/leaderboard/topics/") + kKnowledge + "/local"),
              1u);
    EXPECT_TRUE(Sent("user_stats_screen:topic_leaderboard:Local:" +
                     StringExtension::ToSplitByUnderscore(card->item->Data->topic_title)));
    // Two players: two podium places, the third off, and no runners-up list.
    EXPECT_TRUE(topicBoard->_topUserUiItems[0]->gameObject()->activeSelf());
    EXPECT_TRUE(topicBoard->_topUserUiItems[1]->gameObject()->activeSelf());
    EXPECT_FALSE(topicBoard->_topUserUiItems[2]->gameObject()->activeSelf());
    EXPECT_FALSE(topicBoard->_leaderboardController->gameObject()->activeSelf());
    EXPECT_TRUE(topicBoard->_noRunnersUpLabel->gameObject()->activeSelf());
    // The label is made of the first item's points, grouped by FormatN0, and the word after them.
    EXPECT_EQ(topicBoard->_topPointsLabels[0]->text(),
              engine::Culture::FormatN0(topicBoard->page()->items[0]->league_points) + " points");
    EXPECT_EQ(topicBoard->GetAnalyticsName(), "opponent_topic_stats_screen");

    ASSERT_TRUE(testsupport::TapObject(topicBoard->_shareUiButton->gameObject()));
    world.Settle(1);
    toolkit::UIPopup* shareCard = VisiblePopup("TopicGeneralStatsSharePopup");
    auto* boardCard = shareCard->gameObject()->GetComponentInChildren<TopicGeneralStatsSharePopup>(true);
    // The card's topic title comes with a later answer. Waiting for it keeps the picture from
    // being taken of an unfinished card.
    ASSERT_TRUE(Settle([&] { return !boardCard->_topicUiItem->_titleLabel->text().empty(); }, 5));
    EXPECT_EQ(boardCard->_leagueLabel->text(), "Local leaderboard");
    ASSERT_NO_FATAL_FAILURE(ShareAndCheckPicture(shareCard, "stats_share.png"));
    // The name has three parts: the screen that opened the popup, the popup itself and the action.
    EXPECT_TRUE(Sent("opponent_topic_stats_screen:topic_general_stats_share_popup:share"));

    // Back on the statistics screen, a card's own share opens the topic card.
    ASSERT_TRUE(testsupport::TapObject(shareCard->GetButton("continue")->gameObject()));
    world.Settle(1);
    topicBoard->Back();
    ASSERT_TRUE(Settle([&] { return StatsShownFor(me.id) && stats->_topicsStatsScrollAdapter->Items().size() == 1; }));
    world.Settle(1.5);
    // Scrolled to and looked up again, because the list has been reloaded since the first holder
    // was fetched.
    card = ScrollToCard(0);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(testsupport::TapObject(card->root->Find("Share")));
    world.Settle(1);
    ASSERT_NO_FATAL_FAILURE(ShareAndCheckPicture(VisiblePopup("TopicStatsSharePopup"), "stats_share.png"));
}

// Shows three cards directly from their templates with real data from the server. For each one the
// order is the same: get the popup, give the card its data, show it, let it settle and only then
// share, as the picture holds whatever is drawn at that moment.
TEST_F(StatisticsScreensTest, TheGeneralFightAndTournamentCardsShareAPictureOfTheirFace) {
    const Account me = Register("cards@quiz.example");
    const std::string gameId = PlayBotGame(kBots[0], kKnowledge);
    // The server's answer is turned into text and parsed again, since the manager takes a
    // document's root. The temporary document lives to the end of the whole expression, so the
    // root stays valid during the call.
    const std::shared_ptr<GameData> game = GameManager::RegisterNewOrUpdateExistingGame(
        testsupport::Document(Json(Ok([&](Callback done) { ApiManager::RequestGame(gameId, done); })))
            .Root());
    GlobalUIManager::Instance()->TryShowObject<UserStatsScreen>(false);
    ASSERT_TRUE(Settle([&] { return StatsShownFor(me.id); }));
    world.Settle(1.5);

    // Nothing in the game opens the general card; it is shown as its template makes it.
    toolkit::UIPopup* general = toolkit::UIPopup::GetPopup("GeneralStatsSharePopup");
    ASSERT_NE(general, nullptr);
    // Uses what the statistics screen has already loaded, which is why the test waited for its
    // page first.
    general->GetComponent<GeneralStatsSharePopup>()->SetData(
        UserManager::PlayerData()->user, stats->_topicsPodium->Topics(),
        stats->statsPage()->league_rankings);
    general->Show();
    world.Settle(1);
    ASSERT_NO_FATAL_FAILURE(ShareAndCheckPicture(general, "stats_share.png"));
    ASSERT_TRUE(testsupport::TapObject(general->GetButton("continue")->gameObject()));
    world.Settle(1);

    toolkit::UIPopup* fight = toolkit::UIPopup::GetPopup(ChallengeSharePopup::TEMPLATE_NAME);
    // No screen opens this popup here, so its analytics name is set by hand. The two parts come
    // out as challenge_result_screen:challenge_share_popup in the events checked below.
    UIPopupExtensions::SetPopupAnalyticsName(fight, "challenge_result_screen", "ChallengeSharePopup");
    fight->GetComponent<ChallengeSharePopup>()->SetData(game);
    fight->Show();
    world.Settle(1);
    ASSERT_NO_FATAL_FAILURE(ShareAndCheckPicture(fight, "fight_share.png"));
    // The never-show-again switch, back after the picture, sets the preference.
    engine::GameObject* never = fight->gameObject()->Find("Container/Card/NeverShowAgain/Toggle");
    ASSERT_NE(never, nullptr);
    ASSERT_TRUE(never->activeInHierarchy());
    ASSERT_TRUE(testsupport::TapObject(never));
    // As the fallback is 1 when 0 is expected, and 0 when 1 is expected after the second tap, an
    // unwritten preference fails both checks.
    EXPECT_EQ(device::Services::Get<device::PreferenceStore>().GetInt(
                  ChallengeSharePopup::SHOW_SHARE_POPUP_KEY, 1),
              0);
    ASSERT_TRUE(testsupport::TapObject(never));
    EXPECT_EQ(device::Services::Get<device::PreferenceStore>().GetInt(
                  ChallengeSharePopup::SHOW_SHARE_POPUP_KEY, 0),
              1);
    EXPECT_TRUE(Sent("challenge_result_screen:challenge_share_popup:never_show_again:True"));
    EXPECT_TRUE(Sent("challenge_result_screen:challenge_share_popup:never_show_again:False"));
    ASSERT_TRUE(testsupport::TapObject(fight->GetButton("close")->gameObject()));
    world.Settle(1);

    toolkit::UIPopup* reward = toolkit::UIPopup::GetPopup("TournamentRewardPopup");
    auto* tournament = reward->gameObject()->GetComponentInChildren<TournamentRewardPopup>(true);
    // The reward is written with a separator and a sign, 1250 as "+1,250 coins", and the place
    // goes in as it is. Both are checked before the popup is shown, as SetData fills the labels at
    // once.
    tournament->SetData(TopicsManager::GetGeneralTopic(kKnowledge), 1250, 4);
    EXPECT_EQ(tournament->_rewardText->text(), "+1,250 coins");
    EXPECT_EQ(tournament->_rankText->text(), "You finished in place #4");
    reward->Show();
    world.Settle(1);
    ASSERT_NO_FATAL_FAILURE(ShareAndCheckPicture(reward, "stats_share.png"));
}

// One long walk: own statistics, then Di's in the same screen, the world board on top, Cy's
// statistics through a row there, and home at the end. It shows that the one statistics screen is
// reused for each user.
TEST_F(StatisticsScreensTest, AnotherUserPickedWhileShownReloadsInPlaceAndALeaderboardRowLeadsBack) {
    const Account cy = SignUp("cy@quiz.example");
    PlayBotGame(kBots[0], kCapitals);
    const Account di = SignUp("di@quiz.example");
    PlayBotGame(kBots[1], kCapitals);
    const Account me = SignUp("me@quiz.example");
    // Di beats me: I give up our game.
    const std::string gameId =
        Ok([&](Callback done) { ApiManager::RequestStartGame(di.id, kKnowledge, done); })["id"];
    Ok([&](Callback done) { ApiManager::RequestForfeitGame(gameId, done); });
    SignInWithRecord(me);
    // Asked from the server for comparison. With a single rival, the first place is filled and the
    // second has to be switched off.
    const json meanest =
        Ok([&](Callback done) { ApiManager::RequestMeanestFriends(me.id, done); });
    ASSERT_EQ(meanest["items"].size(), 1u);

    GlobalUIManager::Instance()->TryShowObject<UserStatsScreen>(false);
    ASSERT_TRUE(Settle([&] { return StatsShownFor(me.id) && stats->_meanestFriends->gameObject()->activeSelf(); }));
    world.Settle(1.5);
    UserUIItem* rival = stats->_meanestFriends->_userUiItems[0].get();
    EXPECT_EQ(rival->Data->id, di.id);
    EXPECT_EQ(stats->_meanestFriends->_usersRankLabels[0]->text(),
              "World #" + std::to_string(meanest["items"][0]["world"].get<int>()));
    EXPECT_FALSE(stats->_meanestFriends->_userUiItems[1]->gameObject()->activeSelf());

    // Di's profile button: the screen stays, blocks input and reloads for Di.
    const std::size_t diStats = server.log().CountOf("GET", "/users/" + di.id + "/stats");
    ASSERT_TRUE(testsupport::TapObject(rival->profileButton->gameObject()));
    world.RunFrames(2);
    EXPECT_TRUE(ProgressUIManager::Instance()->_backgroundUiView->IsVisible());
    EXPECT_EQ(server.log().CountOf("GET", "/users/" + di.id + "/stats"), diStats);
    // Both conditions are needed: the count proves that Di's page was asked for once, and
    // StatsShownFor that it has arrived.
    ASSERT_TRUE(Settle([&] {
        return server.log().CountOf("GET", "/users/" + di.id + "/stats") == diStats + 1 &&
               StatsShownFor(di.id);
    }));
    EXPECT_TRUE(Current<UserStatsScreen>());
    world.Settle(1);
    EXPECT_FALSE(ProgressUIManager::Instance()->_backgroundUiView->IsVisible());
    EXPECT_EQ(stats->_playButton->label()->text(), "Challenge");
    // Picking the shown user again changes nothing.
    GameManager::set_Opponent(stats->selectedUser());
    world.Settle(1);
    EXPECT_EQ(server.log().CountOf("GET", "/users/" + di.id + "/stats"), diStats + 1);

    // The world board over the statistics: Cy's row brings them back, showing Cy.
    ASSERT_TRUE(testsupport::TapObject(stats->_generalRakingItem->_worldRankLabel->gameObject()->parent()));
    ASSERT_TRUE(Settle([&] { return Current<LeaderboardScreen>() && leaderboard->page(); }));
    EXPECT_TRUE(Sent("user_stats_screen:leaderboard:Global"));
    world.Settle(1);
    LeaderboardUIItem* cyRow = nullptr;
    // Three accounts have played, so three rows are enough to look at. A holder can be null when
    // its row is out of view and is checked before its data is read.
    for (int i = 0; i < 3; ++i)
        if (auto* row = leaderboard->_leaderboardController->Adapter()->GetItemViewsHolderIfVisible(i);
            row != nullptr && row->item->data()->id == cy.id)
            cyRow = row->item;
    ASSERT_NE(cyRow, nullptr);
    // The row stores its user item under a more general type; the cast reaches the profile button.
    auto* cyUser = static_cast<UserUIItem*>(cyRow->_userUiItem.get());
    ASSERT_TRUE(testsupport::TapObject(cyUser->profileButton->gameObject()));
    ASSERT_TRUE(Settle([&] { return Current<UserStatsScreen>() && StatsShownFor(cy.id); }));
    // The statistics were already open beneath the board, so going back to them closes the board
    // instead of piling up screens.
    EXPECT_FALSE(leaderboard->IsVisible());

    // Closing with nothing behind leads home and lets the opponent go.
    world.Settle(1);
    ASSERT_TRUE(testsupport::TapPath("UICanvas/Screens/UserStatsScreen/CloseButton"));
    ASSERT_TRUE(Settle([&] { return Current<HomeScreen>(); }));
    // An opponent left behind would make the next screen treat the player as looking at someone
    // else.
    EXPECT_EQ(GameManager::Opponent(), nullptr);
}

TEST_F(StatisticsScreensTest, FailedAnswersShowTheirPopupAndKeepWhatIsShown) {
    Register("broken@quiz.example");
    // Created after the sign-in, so only popups from here on are in its list, and before the
    // screen opens, so the first one is not missed.
    testsupport::PopupRecorder popups;
    // Two of the screen's requests fail. The block filled by the first stays hidden, and without
    // the second there is no page.
    ScriptError("GET", "/users/{id}/meanest_friends", 500, "server_exception");
    ScriptError("GET", "/users/{id}/stats", 500, "server_exception");
    GlobalUIManager::Instance()->TryShowObject<UserStatsScreen>(false);
    ASSERT_TRUE(Settle([&] { return !popups.Of(toolkit::UIPopup::Action::ShowStarted).empty(); }));
    EXPECT_EQ(popups.Of(toolkit::UIPopup::Action::ShowStarted)[0].labels.at(0), "Whoops!");
    EXPECT_FALSE(stats->_meanestFriends->gameObject()->activeSelf());
    EXPECT_EQ(stats->statsPage(), nullptr);
}

TEST_F(StatisticsScreensTest, ALeaderboardAnswerThatIsNoPageShowsTheInternalErrorPopup) {
    Register("unreadable@quiz.example");
    testsupport::PopupRecorder popups;
    // The answer has status 200 and is valid JSON, but a list where an object is expected. That
    // tests the reading of the page, not the handling of a failed request.
    server.router().Add("GET", "/leaderboard", [](const localserver::ReceivedRequest&) {
        return localserver::ServerAnswer::Json(200, "[1, 2]");
    });
    // Counted before the board opens, so the wait below ends on a new popup and not on one shown
    // earlier.
    const std::size_t shown = popups.Of(toolkit::UIPopup::Action::ShowStarted).size();
    LeaderboardScreen::PredefinedLeaderboardType = LeaderboardType::Global;
    GlobalUIManager::Instance()->TryShowObject<LeaderboardScreen>(false);
    ASSERT_TRUE(Settle([&] { return popups.Of(toolkit::UIPopup::Action::ShowStarted).size() > shown; }));
    EXPECT_EQ(popups.Of(toolkit::UIPopup::Action::ShowStarted).back().labels.at(0), "Whoops!");
    // The message repeats the body as received, which ties the popup to this answer.
    EXPECT_TRUE(log.Contains("Couldn't parse leaderboard data from: [1, 2]"));
    EXPECT_EQ(leaderboard->page(), nullptr);
}

// Five players on one topic are enough for a full podium and two runners-up: rows 0 to 2 go on the
// podium, rows 3 and 4 into the list below it.
TEST_F(StatisticsScreensTest, ATopicBoardOfFivePlayersListsTheRunnersUpBelowThePodium) {
    std::vector<Account> players;
    for (const char* email : {"p1@quiz.example", "p2@quiz.example", "p3@quiz.example",
                              "p4@quiz.example", "p5@quiz.example"}) {
        // SignUp leaves the new account signed in, so the game that follows counts for that
        // player.
        players.push_back(SignUp(email));
        PlayBotGame(kBots[0], kKnowledge);
    }
    SignInWithRecord(players.back());
    // Opened from another user's statistics the board offers no share card.
    GameManager::set_Opponent(UserManager::GetUser(players.front().id, false));
    // The board takes its topic and its type from these static values when it opens, so both come
    // before TryShowObject.
    TopicStatsScreen::PredefinedTopicData = TopicsManager::GetGeneralTopic(kKnowledge);
    TopicStatsScreen::PredefinedLeaderboardType = LeaderboardType::Global;
    GlobalUIManager::Instance()->TryShowObject<TopicStatsScreen>(false);
    ASSERT_TRUE(Settle([&] { return Current<TopicStatsScreen>() && topicBoard->page(); }));
    world.Settle(1.5);
    Snapshot("topic_leaderboard_runners_up");

    EXPECT_FALSE(topicBoard->_shareUiButton->gameObject()->activeSelf());
    for (const auto& item : topicBoard->_topUserUiItems)
        EXPECT_TRUE(item->gameObject()->activeSelf());
    ASSERT_TRUE(topicBoard->_leaderboardController->gameObject()->activeSelf());
    EXPECT_FALSE(topicBoard->_noRunnersUpLabel->gameObject()->activeSelf());
    const auto& rows = topicBoard->page()->items;
    ASSERT_EQ(rows.size(), 5u);
    LeaderboardScrollAdapter* list = topicBoard->_leaderboardController->Adapter();
    ASSERT_EQ(list->Items().size(), 2u);
    // The list holds the page's own records, not copies, so the pointers can be compared.
    EXPECT_EQ(list->Items()[0], rows[3]);
    EXPECT_EQ(list->Items()[1], rows[4]);
    // The page has to reach past the end of the list: the list's distance from the top, its height
    // and 60 more. With the list at -700 and 400 high, that makes 700 + 400 + 60 = 1160. abs is
    // there because positions below the top are negative.
    EXPECT_FLOAT_EQ(topicBoard->_scrollRect->content()->sizeDelta().y,
                    std::abs(topicBoard->_leaderboardControllerRT->anchoredPosition().y) +
                        topicBoard->_leaderboardControllerRT->sizeDelta().y + 60);
    LeaderboardUIItem* mine = topicBoard->_leaderboardController->_playerUiItem.get();
    EXPECT_EQ(mine->data()->id, players.back().id);
    // The player's own row takes rank and points from the page's player fields, not from the item
    // in the list.
    EXPECT_EQ(mine->data()->rank, topicBoard->page()->player_rank);
    EXPECT_EQ(mine->data()->league_points, topicBoard->page()->player_league_points);
    // Rows below the podium have no medal border.
    auto* fourth = list->GetItemViewsHolderIfVisible(0);
    ASSERT_NE(fourth, nullptr);
    // The border goes by rank, not by place in the list. The check is made only when the fourth
    // row's rank is really below third.
    if (fourth->item->data()->rank > 3) {
        EXPECT_FALSE(fourth->item->_borderImage->enabled());
    }
}

// The topic board's page follows a finger put down on an empty part of it,
// and one put down on a runner-up while the page has not reached its bottom.
TEST_F(StatisticsScreensTest, TheTopicBoardsPageIsDraggedFromAnyPartOfIt) {
    // Five players again, so that the page has a list of runners-up and is long enough to be
    // dragged.
    std::vector<Account> players;
    for (const char* email : {"d1@quiz.example", "d2@quiz.example", "d3@quiz.example",
                              "d4@quiz.example", "d5@quiz.example"}) {
        players.push_back(SignUp(email));
        PlayBotGame(kBots[0], kKnowledge);
    }
    SignInWithRecord(players.back());
    TopicStatsScreen::PredefinedTopicData = TopicsManager::GetGeneralTopic(kKnowledge);
    TopicStatsScreen::PredefinedLeaderboardType = LeaderboardType::Global;
    GlobalUIManager::Instance()->TryShowObject<TopicStatsScreen>(false);
    ASSERT_TRUE(Settle([&] { return Current<TopicStatsScreen>() && topicBoard->page(); }));
    world.Settle(1.5);
    toolkit::ScrollRect* page = topicBoard->_scrollRect.get();
    // 1 is the top of the page and 0 its bottom, so moving on through the page makes the number
    // smaller.
    ASSERT_NEAR(page->verticalNormalizedPosition(), 1, 1e-3);
    const engine::Rect box = toolkit::RectTransform::Of(page->gameObject())->worldRect();
    // The page's right edge beside the podium holds nothing of its own.
    const engine::Vector2 empty{box.xMax() - 12, box.y + box.height * 0.6f};
    toolkit::EventSystem::Drag(empty, {empty.x, empty.y + 300}, 12);
    world.Settle(1.5);
    EXPECT_LT(page->verticalNormalizedPosition(), 0.8) << "the page went up";
    const float afterFirst = page->verticalNormalizedPosition();
    // Worked out after the first drag, because the list has moved with the page.
    const engine::Vector2 onList =
        testsupport::ScreenCenterOf(topicBoard->_leaderboardController->gameObject());
    // Starting on a runner-up must move the page and not the list. The 200 down are fewer than the
    // 300 up, so only a clear step back is asked for, not the top.
    toolkit::EventSystem::Drag(onList, {onList.x, onList.y - 200}, 12);
    world.Settle(1.5);
    EXPECT_GT(page->verticalNormalizedPosition(), afterFirst + 0.05) << "the page came down";
}

TEST_F(StatisticsScreensTest, TheTopicBoardWithoutItsTopicSaysSoAndHides) {
    Register("notopic@quiz.example");
    // The value is static and may still hold a topic from an earlier test in the same run, so it
    // is cleared here.
    TopicStatsScreen::PredefinedTopicData.reset();
    GlobalUIManager::Instance()->TryShowObject<TopicStatsScreen>(false);
    world.Settle(1.5);
    EXPECT_TRUE(log.Contains("No topic set to PredefinedTopicData, returning..."));
    EXPECT_FALSE(topicBoard->IsVisible());
    // The board gives up before it asks the server for anything on this topic.
    EXPECT_EQ(server.log().CountOf("GET", std::string("/leaderboard/topics/") + kKnowledge), 0u);
}

// The history button depends on a finished game between the two, so the test plays one first and
// reaches Bob's statistics through the games screen, as a player would.
TEST_F(StatisticsScreensTest, TheHistoryButtonOfAConnectionsStatisticsOpensTheHistoryWithThem) {
    const Account bob = SignUp("bob@quiz.example");
    const Account ann = SignUp("ann@quiz.example");
    PlayFriendGame(ann, bob, kKnowledge);
    SignInWithRecord(ann);
    GlobalUIManager::Instance()->TryShowObject<GamesScreen>(false);
    ASSERT_TRUE(Settle([&] { return GameManager::GamesOverviewData != nullptr && Current<GamesScreen>(); }));
    world.Settle(1);
    UserUIItem* bobItem = nullptr;
    for (UserUIItem* item : world.world().FindObjectsOfType<UserUIItem>())
        if (item->Data && item->Data->id == bob.id && item->profileButton &&
            item->gameObject()->activeInHierarchy())
            bobItem = item;
    ASSERT_NE(bobItem, nullptr);
    ASSERT_TRUE(testsupport::TapObject(bobItem->profileButton->gameObject()));
    // The button is waited for along with the page, since it appears only when Bob is known to be
    // a connection.
    ASSERT_TRUE(Settle([&] { return StatsShownFor(bob.id) && stats->_historyButton->gameObject()->activeSelf(); }));
    world.Settle(1.5);
    ASSERT_TRUE(testsupport::TapObject(stats->_historyButton->gameObject()));
    ASSERT_TRUE(Settle([&] { return Current<HistoryScreen>(); }));
    // The opponent survives the change of screen, which is how the history knows whose games to
    // show.
    EXPECT_EQ(GameManager::Opponent()->id, bob.id);
    EXPECT_FALSE(stats->IsVisible());
}

TEST_F(StatisticsScreensTest, TheTopicListAsksForTheNextPageNearItsEndUntilTheLastHasCome) {
    const Account me = Register("pages@quiz.example");
    // Five topics over two pages, in front of the server's one-page answer.
    const std::vector<std::string> topics = {kKnowledge, kCapitals,
                                             "a3e5b7c9-1d2f-4a6b-8c0e-2f4a6c8e0b13",
                                             "c7d9e1f3-5a6b-4c8d-9e0f-1a2b3c4d5e24",
                                             "e2f4a6b8-0c1d-4e3f-8a5b-6c7d8e9f0a35"};
    // guessed gives each card a number of its own, which also goes into its title; the other
    // values are the same for all five.
    const auto stat = [](const std::string& id, int guessed) {
        return json{{"topic_id", id},
                    {"topic_title", "Topic " + std::to_string(guessed)},
                    {"questions_guessed", guessed},
                    {"correctness", 50},
                    {"topic_rankings", {{"world", 3}, {"local", 2}, {"network", 1}}},
                    {"eligible", true}};
    };
    server.router().Add("GET", "/users/{id}/stats", [&](const localserver::ReceivedRequest& request) {
        // The first request comes without a query, so anything but page=2 gets the first page.
        const bool second = request.query == "page=2";
        json items = json::array();
        // Page one holds indices 0 to 2 and page two 3 and 4, with guessed counts from 1 to 5 and
        // no topic on both pages.
        for (std::size_t i = second ? 3 : 0; i < (second ? 5u : 3u); ++i)
            items.push_back(stat(topics[i], static_cast<int>(i) + 1));
        json page = {{"page", second ? 2 : 1}, {"per_page", 3}, {"pages", 2},
                     {"total_items", 5}, {"items", items},
                     {"league_rankings", {{"world", 3}, {"local", 2}, {"network", 1}}},
                     {"topic_correctness_top_3", json::array()}};
        return localserver::ServerAnswer::Json(200, page.dump());
    });
    GlobalUIManager::Instance()->TryShowObject<UserStatsScreen>(false);
    ASSERT_TRUE(Settle([&] { return StatsShownFor(me.id); }));
    // No best topics: no podium.
    EXPECT_FALSE(stats->_topicsPodium->gameObject()->activeSelf());
    // Three cards leave the end in view, so the next page is asked for.
    ASSERT_TRUE(Settle([&] { return stats->_topicsStatsScrollAdapter->Items().size() == 5; }));
    EXPECT_TRUE(stats->_topicsStatsScrollAdapter->loadedAll());
    // The second page is merged into the first: the page number moves on to 2 while the items of
    // both stay, 3 + 2 = 5.
    EXPECT_EQ(stats->statsPage()->page, 2);
    EXPECT_EQ(stats->statsPage()->items.size(), 5u);
    // Going to the last card would ask for a third page if the list did not know that it has
    // loaded everything.
    ScrollToCard(4);
    world.Settle(1);
    std::vector<std::string> queries;
    for (const auto& request : server.log().Matching("GET", "/users/" + me.id + "/stats"))
        queries.push_back(request.query);
    // Exactly two requests in this order: no page asked for twice and none after the last.
    EXPECT_EQ(queries, (std::vector<std::string>{"", "page=2"}));
}

}  // namespace
