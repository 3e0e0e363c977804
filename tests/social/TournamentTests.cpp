/*
 * Runs the tournament screen through whole visits in a simulated UI world: opening it, showing
 * progress, countdown, leaderboard and player row, dragging the page, entering by coins or by
 * video, and coping with late or unreadable answers. The fixture builds the screen next to an
 * opener and a question screen, and replaces the HTTP server, the video ads and the analytics with
 * scripted or recording ones. OpenOn starts a visit and waits for its leaderboard, PickBot
 * completes an entry, and showing the opener again ends the visit and drops its data. Results are
 * read from the widgets, the recorded popups and events, and the server's list of requests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "TopicScreensScene.h"
#include "TournamentScreenScene.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/UpdateManager.h"
#include "data/CurrenciesData.h"
#include "data/GameData.h"
#include "data/JsonRecord.h"
#include "data/TournamentLeaderboardPage.h"
#include "data/TournamentUserData.h"
#include "data/UserFullData.h"
#include "device/AnalyticsServices.h"
#include "device/CallRecorder.h"
#include "device/HttpClient.h"
#include "device/ScriptedAdMediation.h"
#include "device/Services.h"
#include "economy/AdsManager.h"
#include "engine/GameObject.h"
#include "game/BotSelectionPopup.h"
#include "game/GameManager.h"
#include "localserver/JsonAnswer.h"
#include "match/ChallengeScreen.h"
#include "social/TournamentScreen.h"
#include "social/TournamentScrollAdapter.h"
#include "social/TournamentTopUserUIItem.h"
#include "support/LogRecorder.h"
#include "support/LoopbackServer.h"
#include "support/PopupRecorder.h"
#include "support/RenderCheck.h"
#include "support/UiTap.h"
#include "support/UiTest.h"
#include "toolkit/EventSystem.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIProgressor.h"
#include "toolkit/UIView.h"
#include "ui/DateTimeTimer.h"
#include "ui/FormatLabel.h"
#include "ui/GlobalUIManager.h"
#include "ui/ProgressUIManager.h"

namespace {

using testsupport::ServerAnswer;
using Action = toolkit::UIPopup::Action;

// PickBot chooses "b1", and the scripted game and the expected event name it too, so the id has to
// stay the same in all of them.
constexpr const char* kBots = R"([
    {"user_id": "b1", "difficulty": "easy", "coin_reward": 10},
    {"user_id": "b2", "difficulty": "medium", "coin_reward": 25}])";

// The wide dates keep the tournament running whenever the tests are run; EndingIn replaces the end
// where the countdown matters. The id is also part of the leaderboard path that OpenOn scripts.
std::string Tournament(int played, int max) {
    return Json({{"id", "tour-1"},
                 {"max_games", max},
                 {"played_games", played},
                 {"starts_at", "2020-01-01T00:00:00Z"},
                 {"ends_at", "2099-01-01T00:00:00Z"},
                 {"topic", {{"id", "t1"}, {"name", "Topic one"}}}})
        .dump();
}

// Points fall by 1000 with each rank: rank 4 gets 1000 * 6 + 234 = 6234, and from rank 11 on they
// are negative. Names and ids are derived from the rank, so entries never share one.
Json Entry(int rank, Json prize) {
    return {{"user_id", "u" + std::to_string(rank)},
            {"username", "user" + std::to_string(rank)},
            {"league_points", 1000 * (10 - rank) + 234},
            {"rank", rank},
            {"prize", std::move(prize)}};
}

// All entries come in one page of one, so the list counts as fully loaded whatever their number.
// The coins are an integer division, 100 / 4 = 25 for rank 4 and 33 for rank 3. The player's own
// rank is independent of the entries and may lie far outside them.
std::string Leaderboard(int entries, int playerRank = 7,
                        Json expected = Json::array({{{"coins", 20}}})) {
    Json items = Json::array();
    for (int rank = 1; rank <= entries; ++rank)
        items.push_back(Entry(rank, Json::array({{{"coins", 100 / rank}}})));
    return Json({{"page", 1},
                 {"per_page", 20},
                 {"pages", 1},
                 {"total_items", entries},
                 {"items", items},
                 {"player_rank", playerRank},
                 {"player_league_points", 321},
                 {"player_expected_prize", std::move(expected)}})
        .dump();
}

// The answer to a started game: the signed-in player "me-1" is the one to guess, and the given bot
// has yet to play.
std::string TournamentGame(const std::string& bot) {
    return Json({{"id", "g9"},
                 {"topic_id", "t1"},
                 {"challenge_type", "tournament"},
                 {"challenger", "me-1"},
                 {"challenger_state", "guessing"},
                 {"challengee", bot},
                 {"challengee_state", "pending"}})
        .dump();
}

// The screen the tournament is opened from in these tests.
class TournamentOpenerScreen : public UIScreen {};

// The tournament screen as the scene lays it out, under the scene's UI root
// with the bot picker's template, a plain question screen, scripted videos, a
// signed-in player and the API client on a loopback HTTPS server.
class TournamentTest : public testsupport::UiTest {
protected:
    // The order matters: the recorders, the scripted ads and the scene data go in before the
    // managers and screens that are created on top of them, and the player is signed in before the
    // first screen is shown.
    void SetUp() override {
        server.TrustInClient();
        ApiManager::SetApiUrl(server.baseUrl());
        recorders = device::AnalyticsServices::InstallRecorders();
        mediation = &device::Services::Use<device::AdMediation, device::ScriptedAdMediation>();
        // Videos are ready to play by default, so a test that shows none does so because the
        // screen did not ask for one.
        mediation->rewardedAvailable = true;
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
        RegisterOpponentPopups();
        engine::GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
        engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
        engine::GameObject::Create("Managers")->AddComponent<UserManager>();
        // The callback receives the parent for the screens while the root is being built. It fills
        // in the three screen pointers, which the tests use from then on.
        BuildUiRoot(world.world(), [this](engine::GameObject* screens) {
            opener = Plain<TournamentOpenerScreen>("Opener", screens);
            question = Plain<ChallengeScreen>("Question", screens);
            screen = BuildTournamentScreen(screens);
        });
        // Can be fetched only now, since the manager comes to life with the UI root.
        manager = GlobalUIManager::Instance();
        // 1000 coins are well above the entry fee of 50, so only tests that lower the balance run
        // into a shortage.
        SignIn(1000);
        server.Script("GET", "/bots", ServerAnswer::Json(200, kBots));
        world.RunFrames(2);
        // Gives the tournament a current screen to be opened from; the same screen is shown again
        // to end a visit.
        manager->TryShowObject<TournamentOpenerScreen>(false);
        world.RunFor(1.0);
    }

    template <typename Screen>
    static Screen* Plain(const char* name, engine::GameObject* screens) {
        engine::GameObject* go = toolkit::RectTransform::Create(name, screens)->gameObject();
        // Starts the view hidden without reporting a hide, so no screen reacts to a change that no
        // one made.
        go->AddComponent<toolkit::UIView>()->SetHiddenWithoutNotify();
        auto* made = go->AddComponent<Screen>();
        // Showing one of these screens has to put the current one away. The tests depend on that
        // to end a tournament visit by showing the opener.
        made->IsConcurrentWithScreens = false;
        return made;
    }

    void SignIn(int coins) {
        player = std::make_shared<UserFullData>();
        player->user = std::make_shared<UserData>();
        player->user->id = "me-1";
        player->user->username = "ann";
        player->user->IsPlayer = true;
        // The wallet is filled before the player is published, so listeners never see a player
        // without a balance.
        SetCoins(coins);
        UserManager::set_PlayerData(player);
    }
    // Replaces the wallet through its setter instead of changing the number in place. Tests use
    // this in the middle of a visit to stand for coins arriving from the server.
    void SetCoins(int coins) {
        auto wallet = std::make_shared<CurrenciesData>();
        wallet->coins = coins;
        player->set_Currencies(wallet);
    }
    // Looks up the wallet each time, as a change of balance may come with a new wallet object.
    int Coins() const { return player->Currencies()->coins; }

    // Opens the screen on a tournament and its leaderboard and waits for both.
    void OpenOn(const std::string& tournament, const std::string& leaderboard) {
        server.Script("GET", "/tournaments/current", ServerAnswer::Json(200, tournament));
        server.Script("GET", "/tournaments/tour-1/leaderboard",
                      ServerAnswer::Json(200, leaderboard));
        // Earlier visits of the same test leave their requests in the list, so the wait is for one
        // more than before; waiting for the first would pass at once on a second visit.
        const std::size_t before = Requests("GET", "/tournaments/tour-1/leaderboard");
        manager->TryShowObject<TournamentScreen>(false);
        ASSERT_TRUE(world.RunUntil(
            [&] { return Requests("GET", "/tournaments/tour-1/leaderboard") > before; }, 10));
        // A sent request does not yet mean a merged page, hence the second wait. The page is null
        // between visits, so an old one cannot satisfy it.
        ASSERT_TRUE(world.RunUntil([&] { return screen->leaderboardPage() != nullptr; }, 10));
        world.RunFor(1.0);
    }
    // Counts since the start of the test or the last ClearRequests, including requests that are
    // still held.
    std::size_t Requests(const std::string& method, const std::string& path) const {
        return server.RequestsTo(method, path).size();
    }

    // Picks the first bot of the popup the entry opened.
    void PickBot() {
        ASSERT_TRUE(world.RunUntil([&] { return screen->botSelectionPopup() != nullptr; }, 5));
        BotSelectionPopup* bots = screen->botSelectionPopup();
        world.RunFor(0.5);
        // The choice is reported straight to the popup, with a user that carries nothing but an
        // id. The half second before it lets the popup finish its show.
        auto bot = std::make_shared<BaseUserData>();
        bot->id = "b1";
        bots->BotUserSelected(bot);
    }
    // Set up before the pick, because the start request may go out as soon as a bot is chosen.
    void ScriptGameStart() {
        server.Script("POST", "/games/tournament", ServerAnswer::Json(200, TournamentGame("b1")));
    }
    void ScriptGameError(int status, const std::string& code, const std::string& message) {
        server.Script("POST", "/games/tournament",
                      localserver::JsonAnswer::Error(status, code, message));
    }

    // Counts shows that began, so a popup that has closed since is still included. That makes it
    // fit for checking that something appeared exactly once.
    std::vector<testsupport::PopupRecorder::Entry> Shown(const std::string& templateName) const {
        std::vector<testsupport::PopupRecorder::Entry> found;
        for (const auto& entry : popups.Of(Action::ShowStarted))
            if (entry.templateName == templateName)
                found.push_back(entry);
        return found;
    }
    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> names;
        for (const auto& call : recorders.gameplayAnalytics->Named("design"))
            names.push_back(call.at("event").get<std::string>());
        return names;
    }
    // Events carry the screen's analytics name in front. The whole name is compared, so
    // "pay_and_play" does not match a longer event that merely contains it.
    bool Sent(const std::string& suffix) const {
        const std::vector<std::string> events = DesignEvents();
        const std::string wanted = screen->GetAnalyticsName() + ":" + suffix;
        return std::find(events.begin(), events.end(), wanted) != events.end();
    }
    // An object whose parent is switched off counts as inactive too, which its own flag would not
    // tell.
    static bool Active(engine::GameObject* go) { return go->activeInHierarchy(); }
    static std::string Text(const engine::Ref<FormatLabel>& label) {
        return label->Label()->text();
    }

    testsupport::LoopbackServer server;
    device::AnalyticsServices::Recorders recorders;
    device::ScriptedAdMediation* mediation = nullptr;
    // Records from the fixture's construction on, so popups opened during SetUp would be seen as
    // well.
    testsupport::PopupRecorder popups;
    std::shared_ptr<UserFullData> player;
    GlobalUIManager* manager = nullptr;
    TournamentOpenerScreen* opener = nullptr;
    ChallengeScreen* question = nullptr;
    TournamentScreen* screen = nullptr;
};

TEST_F(TournamentTest, ProgressLabelBarAndEntryButtonsFollowTheGamesPlayed) {
    struct Case {
        int played;
        int max;
        const char* text;
        bool entryOpen;
    };
    // The number in brackets is the maximum less the games played, 5 - 1 = 4. The first row covers
    // the singular "game", the last one a used-up tournament, where both ways of entering close.
    const Case cases[] = {{1, 5, "1 game played (4 available)", true},
                          {0, 3, "0 games played (3 available)", true},
                          {3, 3, "3 games played (0 available)", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        OpenOn(Tournament(c.played, c.max), Leaderboard(2));
        EXPECT_EQ(Text(screen->_progressLabel), c.text);
        // The bar counts in games and not in fractions: its range is the maximum and its value the
        // games played.
        EXPECT_EQ(screen->_progressor->maxValue(), static_cast<float>(c.max));
        EXPECT_EQ(screen->_progressor->value(), static_cast<float>(c.played));
        EXPECT_EQ(screen->_payAndPlayButton->interactable(), c.entryOpen);
        EXPECT_EQ(screen->_watchAndPlayButton->interactable(), c.entryOpen);
        ASSERT_TRUE(TournamentScreen::TournamentData);
        EXPECT_EQ(TournamentScreen::TournamentData->id, "tour-1");
        // The data is held in a static, so it would outlive the visit if hiding the screen did not
        // reset it. Both checks below run before the next case loads anything.
        manager->TryShowObject<TournamentOpenerScreen>(false);
        world.RunFor(1.0);
        // Each visit starts afresh.
        EXPECT_FALSE(TournamentScreen::TournamentData);
        EXPECT_EQ(screen->leaderboardPage(), nullptr);
    }
}

// A tournament of no games played yet that ends this far from now.
std::string EndingIn(std::chrono::seconds fromNow) {
    using std::chrono::system_clock;
    // Converted by way of UTC, because the text ends in "Z"; local time would shift the end by the
    // machine's offset.
    const std::time_t ends = system_clock::to_time_t(system_clock::now() + fromNow);
    std::tm utc{};
    gmtime_r(&ends, &utc);
    // The formatted time has 20 characters and a terminator, so 32 bytes are enough.
    char endsAt[32];
    std::strftime(endsAt, sizeof endsAt, "%Y-%m-%dT%H:%M:%SZ", &utc);
    Json tournament = Json::parse(Tournament(0, 5));
    tournament["ends_at"] = endsAt;
    return tournament.dump();
}

// A tournament lasts days: its countdown tells them as hours, and counts.
TEST_F(TournamentTest, TheCountdownCountsTheDaysLeftAsHours) {
    using namespace std::chrono;
    // 147 hours are six days and three hours, so a display that dropped the days would show 3. The
    // extra half hour keeps the hour from falling to 146 while the screen opens.
    OpenOn(EndingIn(147h + 30min), Leaderboard(2));
    toolkit::Text* label = screen->_timer->label.get();
    const std::string shown = label->text();
    EXPECT_EQ(shown.substr(0, shown.find(':')), "147h") << shown;
    // Any change of the text within three seconds will do, which proves the label ticks without
    // depending on the exact second.
    EXPECT_TRUE(world.RunUntil([&] { return label->text() != shown; }, 3)) << shown;
}

// The entry closes with the tournament: one already over opens with both
// entry buttons off, and one whose countdown runs out while the player picks
// a bot turns them off then and takes the bot picker away, so no fee goes to
// a tournament that is over.
TEST_F(TournamentTest, TheEntryClosesWhenTheTournamentsCountdownRunsOut) {
    using namespace std::chrono_literals;
    // No games are played yet in this tournament, so the buttons are off because of its end alone.
    OpenOn(EndingIn(-10s), Leaderboard(2));
    EXPECT_FALSE(screen->_payAndPlayButton->interactable());
    EXPECT_FALSE(screen->_watchAndPlayButton->interactable());
    manager->TryShowObject<TournamentOpenerScreen>(false);
    world.RunFor(1.0);

    // Eight seconds leave time to open the screen, tap and see the picker before the countdown
    // runs out; the wait further down allows 20 for it.
    OpenOn(EndingIn(8s), Leaderboard(2));
    EXPECT_TRUE(screen->_watchAndPlayButton->interactable());
    // Scripted although no game may start: a request sent by mistake would then succeed and show
    // up in the count and the coins below.
    ScriptGameStart();
    ASSERT_TRUE(testsupport::TapObject(screen->_payAndPlayButton->gameObject()));
    ASSERT_TRUE(world.RunUntil([&] { return screen->botSelectionPopup() != nullptr; }, 5));
    ASSERT_TRUE(world.RunUntil([&] { return !screen->_payAndPlayButton->interactable(); }, 20));
    EXPECT_FALSE(screen->_watchAndPlayButton->interactable());
    EXPECT_EQ(screen->botSelectionPopup(), nullptr);
    world.RunFor(1.0);
    EXPECT_TRUE(toolkit::UIPopup::VisiblePopups().empty());
    EXPECT_EQ(Requests("POST", "/games/tournament"), 0u);
    EXPECT_EQ(Coins(), 1000);
}

// As drawn: the bar is filled from its left end as far as the games played go.
TEST_F(TournamentTest, TheProgressBarIsFilledFromItsLeftEndAsFarAsTheGamesPlayed) {
    OpenOn(Tournament(1, 5), Leaderboard(2));
    // The bar moves to its value over time, so a picture taken earlier would catch it part of the
    // way.
    ASSERT_TRUE(world.RunUntil([&] { return !screen->_progressor->isAnimating(); }, 10));
    engine::GameObject* bar = screen->_progressor->gameObject();
    // The expected colours are read from the images themselves and made opaque, so they can be
    // compared with rendered pixels.
    const testsupport::Rgba fill =
        testsupport::Opaque(bar->Find("Fill")->GetComponent<toolkit::Image>()->color());
    const testsupport::Rgba track = testsupport::Opaque(bar->GetComponent<toolkit::Image>()->color());
    const engine::TexturePtr picture = testsupport::RenderScreen("tournament-bar");
    // One game of five fills the bar to 0.2. The samples at 0.05 and 0.15 must show the fill and
    // the other three the track; none lies close to the edge, where colours blend. Three heights
    // rule out a fill that covers only part of the bar's thickness.
    for (const float across : {0.05f, 0.15f, 0.3f, 0.6f, 0.9f})
        for (const float up : {0.2f, 0.5f, 0.8f}) {
            const testsupport::Rgba seen = testsupport::PixelWithin(*picture, bar, across, up);
            EXPECT_TRUE(testsupport::Near(seen, across < 0.2f ? fill : track, 12))
                << "at " << across << " across, " << up << " up: " << seen;
        }
}

// The fill keeps the track's round ends: its corners show what is behind the
// bar, not the fill's colour, whether it is partly or wholly filled.
TEST_F(TournamentTest, TheProgressBarsFillHasTheRoundEndsOfItsTrack) {
    struct Case {
        int played;
        bool full;
    };
    // The right end belongs to the fill only when all five games are played, so it is checked in
    // that case alone.
    for (const Case c : {Case{1, false}, Case{5, true}}) {
        SCOPED_TRACE(c.played);
        OpenOn(Tournament(c.played, 5), Leaderboard(2));
        ASSERT_TRUE(world.RunUntil([&] { return !screen->_progressor->isAnimating(); }, 10));
        engine::GameObject* bar = screen->_progressor->gameObject();
        const testsupport::Rgba fill =
            testsupport::Opaque(bar->Find("Fill")->GetComponent<toolkit::Image>()->color());
        const engine::TexturePtr picture = testsupport::RenderScreen("tournament-bar-ends");
        // Points this close to the edge, taken near the top and the bottom, fall outside the
        // rounding and so inside the bar's box but off its shape.
        std::vector<float> ends{0.004f};
        if (c.full)
            ends.push_back(0.996f);
        for (const float across : ends) {
            for (const float up : {0.04f, 0.96f}) {
                const testsupport::Rgba corner = testsupport::PixelWithin(*picture, bar, across, up);
                // The wide tolerance makes this check strict: a corner that still leans towards
                // the fill's colour counts as filled.
                EXPECT_FALSE(testsupport::Near(corner, fill, 40))
                    << "corner at " << across << " across, " << up << " up: " << corner;
            }
            // The end's middle is filled to the edge.
            const float inside = across < 0.5f ? 0.01f : 0.99f;
            // Without this, a fill that stopped short of the end, or was not drawn at all, would
            // pass the corner checks.
            EXPECT_TRUE(testsupport::Near(testsupport::PixelWithin(*picture, bar, inside, 0.5f), fill, 12))
                << "end at " << inside;
        }
        manager->TryShowObject<TournamentOpenerScreen>(false);
        world.RunFor(1.0);
    }
}

TEST_F(TournamentTest, TopCardsTakeTheFirstThreePlacesAndTheListTheRest) {
    struct Case {
        int entries;
        int cards;
        bool list;
    };
    // Four entries are the first count that leaves something for the list, a single row with rank
    // 4. Two entries leave the third card off, and none switches off the whole leaderboard.
    const Case cases[] = {{0, 0, false}, {2, 2, false}, {3, 3, false}, {4, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        OpenOn(Tournament(0, 5), Leaderboard(c.entries));
        for (int i = 0; i < 3; ++i) {
            TournamentTopUserUIItem* card =
                screen->_topUserUIItems[static_cast<std::size_t>(i)].get();
            // The cards are shared by all cases, so this also checks that a card filled in one
            // visit does not linger in a later one with fewer entries.
            EXPECT_EQ(Active(card->gameObject()), i < c.cards) << i;
            if (i < c.cards) {
                EXPECT_EQ(card->data()->rank, i + 1);
                // The index counts from 0 and the rank from 1, so the first card has index 0 and
                // rank 1.
                EXPECT_EQ(card->index(), i);
            }
        }
        for (const auto& object : screen->_leaderboardObjects)
            EXPECT_EQ(Active(object.get()), c.entries > 0);
        TournamentScrollAdapter* list = screen->_leaderboardScrollAdapter.get();
        EXPECT_EQ(Active(list->gameObject()), c.list);
        if (c.list) {
            ASSERT_EQ(list->Entries().size(), 1u);
            EXPECT_EQ(list->Entries()[0]->rank, 4);
            EXPECT_TRUE(list->loadedAll());
        }
        manager->TryShowObject<TournamentOpenerScreen>(false);
        world.RunFor(1.0);
    }
}

// A long leaderboard: the page goes up under a finger anywhere on it until
// its bottom, where the list of places takes the drags, and the list handed
// back at its start lets the page come down again.
TEST_F(TournamentTest, APlayerDragsThePageToTheListOfPlacesAndBack) {
    // Three of the 30 go to the cards, which leaves 27 rows, enough for the list to scroll by
    // itself.
    OpenOn(Tournament(0, 5), Leaderboard(30));
    toolkit::ScrollRect* page = screen->_screenScroll.get();
    TournamentScrollAdapter* list = screen->_leaderboardScrollAdapter.get();
    ASSERT_TRUE(Active(list->gameObject()));
    // The normalized position is 1 at the top of the page and 0 at its bottom.
    ASSERT_NEAR(page->verticalNormalizedPosition(), 1, 1e-3);
    // Positive values move the finger up. The time after the release lets the page come to rest,
    // so the position read next is final.
    auto drag = [&](engine::GameObject* from, float by) {
        const engine::Vector2 at = testsupport::ScreenCenterOf(from);
        toolkit::EventSystem::Drag(at, {at.x, at.y + by}, 12);
        world.RunFor(1.5);
    };
    // From the words above the places, clear of any row or button, then
    // from the middle of the page, over the places.
    drag(screen->_progressLabel->gameObject(), 600);
    drag(page->gameObject(), 800);
    EXPECT_LT(page->verticalNormalizedPosition(), 0.05) << "the page at its bottom";
    // While the page can still move, the list leaves drags to it; this flag shows that the page's
    // bottom has been reached and noticed.
    ASSERT_TRUE(list->dragEnabled()) << "the list takes over";
    // On the part of the list the page shows.
    auto onList = [&](float by) {
        // The list may reach beyond the part of the page that is on screen, so the drag starts in
        // the middle of the overlap of both boxes, not in the middle of the list.
        const engine::Rect pageBox = toolkit::RectTransform::Of(page->gameObject())->worldRect();
        const engine::Rect listBox = toolkit::RectTransform::Of(list->gameObject())->worldRect();
        const float top = std::min(pageBox.yMax(), listBox.yMax());
        const float bottom = std::max(pageBox.y, listBox.y);
        const engine::Vector2 at{listBox.x + listBox.width / 2, (top + bottom) / 2};
        toolkit::EventSystem::Drag(at, {at.x, at.y + by}, 12);
        world.RunFor(1.5);
    };
    onList(300);
    EXPECT_GT(list->scrollOffset(), 100) << "the list moved up";
    // Far more than the list has moved, to show that it stops at its start and does not run past
    // it.
    onList(-1500);
    EXPECT_NEAR(list->scrollOffset(), 0, 1) << "the list back at its start";
    // Below the list the page takes the drag again.
    const engine::Rect pageBox = toolkit::RectTransform::Of(page->gameObject())->worldRect();
    const engine::Rect listBox = toolkit::RectTransform::Of(list->gameObject())->worldRect();
    const engine::Vector2 below{pageBox.x + pageBox.width / 2, pageBox.y + 30};
    // Confirms that the starting point is on the page but off the list. Otherwise the drag could
    // land on the list and test something else.
    ASSERT_LT(below.y, listBox.y) << "room below the list";
    toolkit::EventSystem::Drag(below, {below.x, below.y - 1500}, 12);
    world.RunFor(1.5);
    EXPECT_GT(page->verticalNormalizedPosition(), 0.5) << "the page came down again";
}

TEST_F(TournamentTest, PlayerRowShowsRankPointsAndExpectedPrize) {
    // The player's place, 42, is not among the entries, so the row has to take it from the page's
    // own player fields.
    OpenOn(Tournament(0, 5), Leaderboard(1, 42));
    EXPECT_EQ(Text(screen->_playerRankLabel), "#42");
    EXPECT_EQ(screen->_pointsLabel->text(), "321");
    EXPECT_EQ(Text(screen->_rewardLabel), "20 coins");
    manager->TryShowObject<TournamentOpenerScreen>(false);
    world.RunFor(1.0);

    // A rank past the cap and a prize sent as an empty array.
    OpenOn(Tournament(0, 5), Leaderboard(1, 10500, Json::array()));
    // The cap replaces the "#" as well as the number. The second visit also has to clear the "20
    // coins" left from the first.
    EXPECT_EQ(Text(screen->_playerRankLabel), ">9,999");
    EXPECT_EQ(Text(screen->_rewardLabel), "");
}

// Before a first tournament game the player has no place (the server sends
// 0): the row shows none rather than "#0".
TEST_F(TournamentTest, APlayerWithoutAPlaceYetShowsNoRank) {
    // The leaderboard has entries of its own, so the missing place concerns the player alone, and
    // the points are still shown.
    OpenOn(Tournament(0, 5), Leaderboard(3, 0, Json::array()));
    EXPECT_EQ(Text(screen->_playerRankLabel), "-");
    EXPECT_EQ(screen->_pointsLabel->text(), "321");
}

TEST_F(TournamentTest, RowsAlternateBackgroundsAndShowZeroWithoutACoinsPrize) {
    OpenOn(Tournament(0, 5), Leaderboard(6));
    TournamentScrollAdapter* list = screen->_leaderboardScrollAdapter.get();
    std::vector<TournamentUserUIItem*> rows;
    // The holders come in no promised order, hence the sort by index before rows are compared with
    // their neighbours.
    for (const toolkit::ViewsHolder* holder : list->boundHolders())
        rows.push_back(holder->root->GetComponent<TournamentUserUIItem>());
    ASSERT_GE(rows.size(), 2u);
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->index() < b->index(); });
    EXPECT_EQ(rows[0]->index(), 0);
    // The list's index starts again at 0 behind the three cards, so its first row has rank 4 and
    // the even background.
    EXPECT_EQ(rows[0]->data()->rank, 4);
    EXPECT_EQ(rows[0]->_bgImage->color(), rows[0]->_evenBgColor);
    EXPECT_EQ(rows[1]->_bgImage->color(), rows[1]->_oddBgColor);
    EXPECT_NE(rows[0]->_evenBgColor, rows[0]->_oddBgColor);
    // 1000 * (10 - 4) + 234 = 6234, written with a thousands separator; the prize of rank 4 is 100
    // / 4 = 25 coins.
    EXPECT_EQ(rows[0]->_pointsText->text(), "6,234");
    EXPECT_EQ(rows[0]->_rankText->text(), "4");
    EXPECT_EQ(Text(rows[0]->_rewardText), "25 coins");

    // The prize list is not empty but holds only league points. A row then writes "0 coins",
    // whereas the player's own row stays blank when it has no prize at all.
    auto noPrize =
        JsonRecord::Read<TournamentUserData>(Entry(2, Json::array({{{"league_points", 5}}})));
    rows[1]->SetData(noPrize, 1);
    EXPECT_EQ(Text(rows[1]->_rewardText), "0 coins");

    // A top card of any other rank than the first three shows none of the places.
    TournamentTopUserUIItem* card = screen->_topUserUIItems[0].get();
    EXPECT_TRUE(Active(card->_firstContainer.get()));
    EXPECT_EQ(card->_borderImage->color(), card->_firstBorderColor);
    EXPECT_EQ(card->_placeIconImage->sprite(), card->_firstPlaceSprite);
    // The card keeps index 0 but gets rank 4, which shows that the place decoration follows the
    // rank. The card showed first place until now, so that has to be taken off too.
    card->SetData(JsonRecord::Read<TournamentUserData>(Entry(4, Json::array())), 0);
    for (const auto& container :
         {card->_firstContainer, card->_secondContainer, card->_thirdContainer})
        EXPECT_FALSE(Active(container.get()));
}

TEST_F(TournamentTest, PayingWithTooFewCoinsEarnsThemWithAVideoAndThenStarts) {
    // One coin short of the fee of 50, the closest balance that must still lead to the video.
    SetCoins(49);
    OpenOn(Tournament(0, 5), Leaderboard(3));
    ScriptGameStart();
    screen->PayAndPlay();
    PickBot();
    world.RunFor(0.5);
    ASSERT_EQ(Shown("FreeCoinsPopup").size(), 1u);
    EXPECT_EQ(
        Shown("FreeCoinsPopup")[0].labels,
        (std::vector<std::string>{"Free coins for you!", "Watch a video to\nunlock 50 coins"}));
    EXPECT_EQ(Requests("POST", "/games/tournament"), 0u);

    // The video closes first; the coins arrive after it.
    toolkit::UIPopup* freeCoins = toolkit::UIPopup::VisiblePopups().back();
    ASSERT_TRUE(testsupport::TapObject(freeCoins->GetButton("watch_now")->gameObject()));
    world.RunFor(1.0);
    EXPECT_EQ(mediation->Count("ShowRewardedVideo"), 1);
    // The video has closed, but the balance is still 49, so the entry keeps waiting for the coins.
    EXPECT_EQ(Requests("POST", "/games/tournament"), 0u);
    // 49 coins and the 50 earned. The start then takes the fee again, which gives the 49 checked
    // below.
    SetCoins(99);
    ASSERT_TRUE(world.RunUntil([&] { return Requests("POST", "/games/tournament") == 1; }, 10));
    ASSERT_TRUE(world.RunUntil([&] { return GlobalUIManager::CurrentScreen() == question; }, 10));
    EXPECT_EQ(Coins(), 49);
    EXPECT_TRUE(Sent("pay_and_play"));
    EXPECT_TRUE(Sent("tournament_started"));
    EXPECT_TRUE(Sent("b1:tour-1"));
    // The server learns of the opponent from the request body, so the picked bot has to be the one
    // sent.
    EXPECT_EQ(Json::parse(server.RequestsTo("POST", "/games/tournament")[0].body).at("user_id"),
              "b1");
}

TEST_F(TournamentTest, WatchingStartsOnceBothTheVideoClosedAndTheCoinsArrived) {
    SetCoins(0);
    OpenOn(Tournament(0, 5), Leaderboard(3));
    ScriptGameStart();
    // The coins arrive while the video still plays; the game waits for its end.
    mediation->rewardedShow = device::ScriptedAdMediation::Show::Stays;
    screen->WatchAndPlay();
    PickBot();
    world.RunFor(0.5);
    EXPECT_EQ(mediation->Count("ShowRewardedVideo"), 1);
    // The coins alone mark the reward as received, but the video is still on screen, so no game
    // may start underneath it.
    SetCoins(60);
    world.RunFor(0.5);
    EXPECT_TRUE(screen->adRewarded());
    EXPECT_EQ(Requests("POST", "/games/tournament"), 0u);
    // The scripted video never ends by itself here, so its closing is reported by hand. It is the
    // second of the two conditions, and the game starts at once.
    AdsManager::OnRewardedAdStateChange(AdsManager::AdResult::Closed);
    ASSERT_TRUE(world.RunUntil([&] { return Requests("POST", "/games/tournament") == 1; }, 10));
    EXPECT_TRUE(Sent("watch_and_play"));
}

TEST_F(TournamentTest, AfterARewardInTheVisitAFurtherWatchShowsNoVideoAndStartsNothing) {
    SetCoins(0);
    OpenOn(Tournament(0, 5), Leaderboard(3));
    // The refusal keeps the player on the screen after the reward, which makes a second attempt in
    // the same visit possible.
    ScriptGameError(400, "no_tournament_live", "No tournament.");
    screen->WatchAndPlay();
    PickBot();
    world.RunFor(0.5);
    SetCoins(50);
    ASSERT_TRUE(world.RunUntil([&] { return Shown("OneOptionNoSubtitleShortPopup").size() == 1; }, 10));
    // The extra second gives a second popup or a repeated request time to appear before both are
    // counted.
    world.RunFor(1.0);
    ASSERT_EQ(Shown("OneOptionNoSubtitleShortPopup").size(), 1u);
    EXPECT_EQ(Requests("POST", "/games/tournament"), 1u);
    EXPECT_EQ(Shown("OneOptionNoSubtitleShortPopup")[0].labels[0], "No available question sets");
    // A refused start must also forget the chosen opponent, or it would be carried over into
    // another game.
    EXPECT_FALSE(GameManager::Opponent());

    for (auto* popup : toolkit::UIPopup::VisiblePopups())
        popup->Hide(true);
    // The reward of this visit has been used, so the second pass ends after the pick: both counts
    // below stay where the first attempt left them.
    screen->WatchAndPlay();
    PickBot();
    world.RunFor(1.0);
    EXPECT_EQ(mediation->Count("ShowRewardedVideo"), 1);
    EXPECT_EQ(Requests("POST", "/games/tournament"), 1u);
}

TEST_F(TournamentTest, ServerFindingTooFewCoinsOffersTheVideo) {
    // The balance here is 1000, so the screen's own check passes and only the server's answer
    // reports the shortage.
    OpenOn(Tournament(0, 5), Leaderboard(3));
    ScriptGameError(400, "not_enough_coins", "you need more coins.");
    screen->PayAndPlay();
    PickBot();
    ASSERT_TRUE(world.RunUntil([&] { return !Shown("FreeRewardPopup").empty(); }, 10));
    const auto entry = Shown("FreeRewardPopup")[0];
    // The server's message is part of the text, with its first letter raised: "you need more
    // coins." becomes "You need more coins."
    EXPECT_EQ(entry.labels, (std::vector<std::string>{
                                "Can't start tournament!",
                                "You need more coins.\nYou can earn coins watching the ad!"}));
    EXPECT_EQ(entry.buttons, (std::vector<std::string>{"later", "watch_now"}));
    // A refused start costs nothing, although the player had chosen to pay.
    EXPECT_EQ(Coins(), 1000);
    ASSERT_TRUE(testsupport::TapObject(
        toolkit::UIPopup::VisiblePopups().back()->GetButton("watch_now")->gameObject()));
    world.RunFor(0.5);
    // Accepting the offer turns the paid entry into one by video, so the rest of the entry follows
    // the rules for videos.
    EXPECT_EQ(screen->entryMethod(), TournamentScreen::EntryMethod::Ads);
    EXPECT_EQ(mediation->Count("ShowRewardedVideo"), 1);
}

TEST_F(TournamentTest, AWaitingTournamentGameBlocksANewStart) {
    OpenOn(Tournament(1, 5), Leaderboard(3));
    auto game = JsonRecord::Parse<GameData>(TournamentGame("b1"));
    // It is the player's turn in this game, the state in which a second start is turned away.
    game->set_Status(GameData::GameStatus::UserTurn);
    GameManager::set_Game(game);
    // A start that slipped through would be answered and counted, so the zero below is not due to
    // a missing answer.
    ScriptGameStart();
    testsupport::LogRecorder log;
    screen->PayAndPlay();
    PickBot();
    world.RunFor(1.0);
    EXPECT_TRUE(
        log.Contains("The tournament game already started and awaiting for a player turn!"));
    EXPECT_EQ(Requests("POST", "/games/tournament"), 0u);
}

TEST_F(TournamentTest, ATournamentAnswerAfterTheHideBeganIsIgnored) {
    auto late = server.ScriptHeld("GET", "/tournaments/current", ServerAnswer::Json(200, Tournament(0, 5)));
    server.Script("GET", "/tournaments/tour-1/leaderboard",
                  ServerAnswer::Json(200, Leaderboard(3)));
    manager->TryShowObject<TournamentScreen>(false);
    // Leaves only after the request has reached the server; otherwise the hide might come before
    // there is any answer to be late.
    ASSERT_TRUE(world.RunUntil([&] { return late->waiting() == 1; }, 10));
    world.RunFor(0.5);
    manager->TryShowObject<TournamentOpenerScreen>(false);
    world.RunFor(1.0);
    late->Open();
    // The late answer still takes the busy overlay down, and does nothing else.
    ASSERT_NE(ProgressUIManager::Instance(), nullptr);
    ASSERT_TRUE(world.RunUntil([] { return !ProgressUIManager::Instance()->IsActive(); }, 30));
    // With no transfer left the answer has been delivered, so the checks that nothing happened are
    // not made too soon.
    ASSERT_TRUE(world.RunUntil([] { return device::HttpClient::activeTransfers() == 0; }));
    world.RunFor(0.5);
    EXPECT_FALSE(TournamentScreen::TournamentData);
    EXPECT_EQ(Requests("GET", "/tournaments/tour-1/leaderboard"), 0u);
}

// Answers of a visit that ended come during the next one: neither the
// tournament nor its leaderboard page counts twice.
TEST_F(TournamentTest, AnswersOfAnEarlierVisitAreNotMergedIntoTheNext) {
    // Holds a different request in each round: first the leaderboard, with the tournament already
    // known, then the tournament itself, before any leaderboard was asked for.
    for (const char* held : {"/tournaments/tour-1/leaderboard", "/tournaments/current"}) {
        SCOPED_TRACE(held);
        server.Script("GET", "/tournaments/current", ServerAnswer::Json(200, Tournament(0, 5)));
        server.Script("GET", "/tournaments/tour-1/leaderboard", ServerAnswer::Json(200, Leaderboard(6)));
        // The scripted answer stays the same; the hold only delays its delivery until it is
        // opened.
        auto firstVisit = server.Hold("GET", held);
        manager->TryShowObject<TournamentScreen>(false);
        ASSERT_TRUE(world.RunUntil([&] { return firstVisit->waiting() == 1; }, 10));
        world.RunFor(1.0);  // the show
        manager->TryShowObject<TournamentOpenerScreen>(false);
        world.RunFor(1.0);
        ASSERT_FALSE(screen->IsVisible());
        ASSERT_EQ(screen->leaderboardPage(), nullptr);

        // A separate hold for the second visit keeps both answers back together, so the test
        // decides when and in which order they are let go.
        auto secondVisit = server.Hold("GET", held);
        manager->TryShowObject<TournamentScreen>(false);
        ASSERT_TRUE(world.RunUntil([&] { return secondVisit->waiting() == 1; }, 10));
        // The old answer is let go first, while the new visit still waits for its own, which is
        // when the two are easiest to mix up.
        firstVisit->Open();
        secondVisit->Open();
        ASSERT_TRUE(world.RunUntil([] { return device::HttpClient::activeTransfers() == 0; }));
        ASSERT_TRUE(world.RunUntil([&] { return screen->leaderboardPage() != nullptr; }, 10));
        // An accepted tournament starts a leaderboard request of its own, so the transfers have to
        // run dry a second time before anything is counted.
        ASSERT_TRUE(world.RunUntil([] { return device::HttpClient::activeTransfers() == 0; }));
        world.RunFor(1.0);
        // A page merged twice would give 12 items. Of the six, three go to the cards and three to
        // the list.
        EXPECT_EQ(screen->leaderboardPage()->items.size(), 6u);
        EXPECT_EQ(screen->_leaderboardScrollAdapter->Entries().size(), 3u);
        // One page per visit that got its tournament.
        const bool leaderboardHeld = std::string(held).find("leaderboard") != std::string::npos;
        // With the leaderboard held, both visits had their tournament and each asked for a page,
        // which makes two. With the tournament held, the first visit ended without one, so only
        // the second asked.
        EXPECT_EQ(Requests("GET", "/tournaments/tour-1/leaderboard"), leaderboardHeld ? 2u : 1u);
        manager->TryShowObject<TournamentOpenerScreen>(false);
        world.RunFor(1.0);
        // The next round scripts the same paths and counts from zero, so neither answers nor
        // requests may carry over.
        server.ClearScripts();
        server.ClearRequests();
    }
}

TEST_F(TournamentTest, UnreadableAnswersShowTheInternalErrorPopup) {
    testsupport::LogRecorder log;
    // The status is 200, so the request itself succeeds and the failure comes from reading the
    // body.
    server.Script("GET", "/tournaments/current", ServerAnswer::Json(200, "not json"));
    manager->TryShowObject<TournamentScreen>(false);
    ASSERT_TRUE(world.RunUntil([&] { return !popups.Of(Action::ShowStarted).empty(); }, 10));
    EXPECT_TRUE(log.Contains("Couldn't parse tournament data from: not json"));
    // Without a readable tournament there is no id to ask a leaderboard for, so the chain has to
    // stop at the popup.
    EXPECT_EQ(Requests("GET", "/tournaments/tour-1/leaderboard"), 0u);
}

}  // namespace
