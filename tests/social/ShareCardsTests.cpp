/*
 * Checks the popups that share a picture of a result or statistics card, without a server. Popup
 * builds a small popup in code, with one card script and a blue area to photograph; the test then
 * fills or operates the card through its methods and runs frames until the capture has ended. What
 * comes out is read from recorders installed by the fixture's constructor: the share sheet keeps
 * the shared paths, the analytics recorder the event names. The constructor also makes the main
 * camera and the ScreenshotManager, so they exist before a card is shared.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/ScreenshotManager.h"
#include "data/BaseUserData.h"
#include "data/LeaderboardUserData.h"
#include "data/RankData.h"
#include "data/TopicStatsData.h"
#include "device/AnalyticsServices.h"
#include "device/CallRecorder.h"
#include "device/PreferenceStore.h"
#include "device/RecordingShareSheet.h"
#include "device/Services.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Texture.h"
#include "social/ChallengeSharePopup.h"
#include "social/RankingViewItem.h"
#include "social/TopicGeneralStatsSharePopup.h"
#include "social/TopicStatsSharePopup.h"
#include "social/TournamentRewardPopup.h"
#include "support/ImageFiles.h"
#include "support/LogRecorder.h"
#include "support/UiTest.h"
#include "toolkit/Canvas.h"
#include "toolkit/Image.h"
#include "toolkit/Text.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/UserUIItem.h"

namespace {

using engine::GameObject;
using toolkit::RectTransform;
using Strings = std::vector<std::string>;

// Popup gives this name to the popup it builds, and the challenge card puts it before a colon and
// the action: a share is expected as result_screen:challenge_share_popup:share.
constexpr const char* kAnalyticsName = "result_screen:challenge_share_popup";

// The date as the cards write it, for now.
std::string Today() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // strftime is an argument of the constructor, so it has filled the buffer before the string is
    // built from it. It returns the length without the closing zero. The line break is part of the
    // text.
    return std::string(text, std::strftime(text, sizeof text, "%b %d,\n%Y", &local));
}

// The id is made from the username, so "ann7" gets the id u-ann7. An empty name is fine and makes
// a player known only by the handle.
std::shared_ptr<BaseUserData> User(const std::string& name, const std::string& username) {
    auto user = std::make_shared<BaseUserData>();
    user->id = "u-" + username;
    user->name = name;
    user->username = username;
    return user;
}

class ShareCardsTest : public testsupport::UiTest {
protected:
    // The recorders go in with the initialiser list and the share sheet straight after, before a
    // test builds its first popup, so the cards under test meet the recording versions from the
    // start.
    ShareCardsTest() : sent(device::AnalyticsServices::InstallRecorders()) {
        shares = std::make_shared<device::RecordingShareSheet>();
        // The fixture keeps its own pointer to the sheet it installs, so tests can read what a
        // card handed over.
        device::Services::Set<device::ShareSheet>(shares);
        GameObject* cameraObject = GameObject::Create("Main Camera");
        auto* camera = cameraObject->AddComponent<engine::Camera>();
        // Camera::main() has to find this camera; one test switches it off that way to keep a
        // capture from completing.
        camera->set_isMain(true);
        GameObject* shots = RectTransform::Create("Screenshots")->gameObject();
        shots->AddComponent<toolkit::Canvas>()->set_sortingOrder(100);
        shots->AddComponent<ScreenshotManager>();
    }

    // A popup with a 120 x 80 card area and a share button that must not be
    // in the picture; the card script T is added last, as templates do.
    template <typename T>
    T* Popup(const std::function<void(T*, GameObject* content)>& wire = {}) {
        // popup, area and button are overwritten at each call, so after a second Popup in one test
        // they refer to the newer one.
        GameObject* go = RectTransform::Create("SharePopup", canvas->gameObject())->gameObject();
        popup = go->AddComponent<toolkit::UIPopup>();
        GameObject* container = Box("Container", go, 20, 20, 160, 120)->gameObject();
        popup->Setup(container->AddComponent<toolkit::UIView>(), nullptr, {}, {}, {});
        popup->set_analyticsName(kAnalyticsName);
        area = Box("Area", container, 10, 10, 120, 80);
        area->gameObject()->GetComponent<toolkit::Image>()->set_color({0, 0, 1, 1});
        button = Box("ShareButton", container, 10, 95, 40, 20)->gameObject();
        // The object is off while the card is added, so the capture fields and whatever wire sets
        // are in place before SetActive(true) switches the script on.
        go->SetActive(false);
        T* card = go->AddComponent<T>();
        card->capture._gameObjectsToHideForScreenshot = {button};
        card->capture._screenshotAreaRT = area;
        // An empty function counts as false, so tests that need no labels pass nothing. wire runs
        // before Popup returns, which lets it capture the caller's locals by reference.
        if (wire)
            wire(card, container);
        go->SetActive(true);
        popup->Show(true);
        world.RunFrames(1);
        return card;
    }
    // The text given here is the template the card fills, such as "{0} pts". If a card left the
    // label alone, the braces would stay and the comparison would fail.
    static toolkit::Text* Label(const char* name, GameObject* parent, const std::string& text) {
        auto* label = Box(name, parent, 0, 0, 60, 20)->gameObject()->AddComponent<toolkit::Text>();
        label->set_text(text);
        return label;
    }
    // Names come in the order of the recorded calls, so comparing the whole list also catches an
    // extra event. at() throws on a call without an event.
    Strings DesignEvents() const {
        Strings names;
        for (const nlohmann::json& call : sent.gameplayAnalytics->Named("design"))
            names.push_back(call.at("event").get<std::string>());
        return names;
    }
    // Reads the data folder at the time of the call, so the result changes once a test has called
    // set_persistentDataPath.
    std::string SharePath(const std::string& name) const {
        return (std::filesystem::path(engine::Application::persistentDataPath()) / name).string();
    }

    device::AnalyticsServices::Recorders sent;
    std::shared_ptr<device::RecordingShareSheet> shares;
    toolkit::UIPopup* popup = nullptr;
    RectTransform* area = nullptr;
    GameObject* button = nullptr;
};

// Share has two paths: the first call waits for a capture, a later one reuses the texture kept in
// card->capture. The test takes both in turn and compares file path and texture.
TEST_F(ShareCardsTest, FirstShareCapturesTheAreaWithoutTheButtonAndLaterSharesReuseThePicture) {
    auto* card = Popup<ChallengeSharePopup>();
    card->Share();
    // The capture ends with the frame; until then the button is out of the picture.
    EXPECT_FALSE(button->activeSelf());
    EXPECT_TRUE(shares->shared().empty());
    world.RunFrames(2);

    ASSERT_EQ(shares->shared().size(), 1u);
    EXPECT_TRUE(button->activeSelf());
    // A copy: the next share may move the recorder's list.
    const device::RecordingShareSheet::Shared first = shares->shared()[0];
    EXPECT_EQ(first.path, SharePath("fight_share.png"));
    EXPECT_EQ(first.text, "");
    EXPECT_EQ(first.subject, "");
    engine::Texture written = testsupport::DecodeImageFile(first.path);
    // One pixel for each unit of the area made in Popup, 120 x 80. A size of 160 x 120 would mean
    // that the container was taken instead.
    EXPECT_EQ(written.width(), 120);
    EXPECT_EQ(written.height(), 80);
    engine::TexturePtr picture = card->capture.sharingTexture();
    ASSERT_TRUE(picture);

    // Shared again: at once, from the same picture, with nothing hidden.
    card->Share();
    EXPECT_TRUE(button->activeSelf());
    ASSERT_EQ(shares->shared().size(), 2u);
    EXPECT_EQ(shares->shared()[1].path, first.path);
    // The same texture object, so the second share made no new capture.
    EXPECT_EQ(card->capture.sharingTexture(), picture);
    EXPECT_EQ(DesignEvents(),
              (Strings{std::string(kAnalyticsName) + ":share",
                       std::string(kAnalyticsName) + ":share"}));
}

TEST_F(ShareCardsTest, ContinueHidesTheCardAndTheHiddenCardDestroysItsPicture) {
    auto* card = Popup<ChallengeSharePopup>();
    card->Share();
    world.RunFrames(2);
    // Taken now, because the test later asks this texture, and not the card, whether it was
    // destroyed.
    engine::TexturePtr picture = card->capture.sharingTexture();
    ASSERT_TRUE(picture);

    card->Continue();
    // Hiding takes time, so this waits up to 5 seconds for it. The two frames after it leave room
    // for the clean-up that follows.
    world.RunUntil([&] { return !popup || !popup->IsVisible(); }, 5);
    world.RunFrames(2);
    EXPECT_TRUE(picture->isDestroyed());
    EXPECT_EQ(DesignEvents(), (Strings{std::string(kAnalyticsName) + ":share",
                                       std::string(kAnalyticsName) + ":continue"}));
}

// With the main camera off nothing ends the capture. Three frames, one more than the other tests
// give a share, pass without the button coming back or the sheet being called.
TEST_F(ShareCardsTest, CaptureThatNeverCompletesKeepsTheButtonHiddenAndSharesNothing) {
    auto* card = Popup<ChallengeSharePopup>();
    engine::Camera::main()->gameObject()->SetActive(false);
    card->Share();
    world.RunFrames(3);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_TRUE(shares->shared().empty());
}

TEST_F(ShareCardsTest, PictureThatCannotBeWrittenIsReportedAndNotShared) {
    // The data folder is a plain file, so nothing can be written under it.
    const std::filesystem::path blocked =
        std::filesystem::path(engine::Application::persistentDataPath()) / "blocked";
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // data folder is switched to it.
    std::ofstream(blocked) << "x";
    auto* card = Popup<ChallengeSharePopup>();
    // Changed after blocked was worked out from the old folder and before Share, so it is the
    // writing of the picture that fails.
    engine::Application::set_persistentDataPath(blocked.string());
    // Has to exist before Share, to hear the message logged while the frames run.
    testsupport::LogRecorder logs;
    card->Share();
    world.RunFrames(2);
    EXPECT_TRUE(shares->shared().empty());
    EXPECT_TRUE(logs.Contains("Couldn't write the share picture"));
}

// {0} takes the opponent's name, or @ and the username when the name is empty, and {1} takes the
// topic title.
TEST_F(ShareCardsTest, FightCardNamesTheOpponentByNameOrHandle) {
    struct Case {
        std::string name;
        std::string username;
        std::string message;
    };
    // Another player's markup shows as written.
    for (const Case& c : {Case{"Ann", "ann7", "You beat Ann in Rivers!"},
                          Case{"", "ann7", "You beat @ann7 in Rivers!"},
                          Case{"<b>Ann</b>", "ann7", "You beat <b>Ann</b> in Rivers!"},
                          Case{"", "<size=90>ann", "You beat @<size=90>ann in Rivers!"}}) {
        // New pointers for each case, as Popup builds a new card with new labels on each pass. The
        // wire function has set them by the time Popup returns.
        toolkit::Text* message = nullptr;
        toolkit::Text* playerScore = nullptr;
        toolkit::Text* opponentScore = nullptr;
        toolkit::Text* date = nullptr;
        auto* card = Popup<ChallengeSharePopup>([&](ChallengeSharePopup* script, GameObject* root) {
            script->_messageLabel = message = Label("Message", root, "You beat {0} in {1}!");
            script->_playerScoreLabel = playerScore = Label("PlayerScore", root, "");
            script->_opponentScoreLabel = opponentScore = Label("OpponentScore", root, "");
            script->_dateLabel = date = Label("Date", root, "");
        });
        auto topic = std::make_shared<TopicData>();
        topic->title = "Rivers";
        card->SetData(User("Me", "me"), User(c.name, c.username), topic, 1250, 30);
        EXPECT_EQ(message->plainText(), c.message) << c.name;
        // Scores are written without a thousands separator: 1250, not 1,250.
        EXPECT_EQ(playerScore->text(), "1250");
        EXPECT_EQ(opponentScore->text(), "30");
        EXPECT_EQ(date->text(), Today());
    }
}

// The switch means "never show", so the stored number is its opposite: true stores 0 and false
// stores 1.
TEST_F(ShareCardsTest, NeverShowAgainSwitchedOnAndOffEndsAtOneWithAnEventEach) {
    auto* card = Popup<ChallengeSharePopup>();
    auto& preferences = device::Services::Get<device::PreferenceStore>();
    card->TogglePopupVisibility(true);
    // In both checks the fallback is the opposite of the expected value, so a preference that was
    // not written fails the test.
    EXPECT_EQ(preferences.GetInt("show_share_popup", 1), 0);
    card->TogglePopupVisibility(false);
    EXPECT_EQ(preferences.GetInt("show_share_popup", 0), 1);
    EXPECT_EQ(DesignEvents(), (Strings{std::string(kAnalyticsName) + ":never_show_again:True",
                                       std::string(kAnalyticsName) + ":never_show_again:False"}));
}

// Two users for three places, yet three point values: the place without a user goes, with its
// label disabled and its player item switched off, whatever its points say.
TEST_F(ShareCardsTest, TopicLeaderboardCardHidesMissingPlacesAndFillsPointsAndBoardName) {
    std::vector<toolkit::Text*> points;
    std::vector<UserUIItem*> items;
    toolkit::Text* league = nullptr;
    auto* card = Popup<TopicGeneralStatsSharePopup>(
        [&](TopicGeneralStatsSharePopup* script, GameObject* root) {
            for (int i = 0; i < 3; ++i) {
                points.push_back(Label("Points", root, "{0} pts"));
                items.push_back(Box("Player", root, 0, 0, 40, 40)
                                    ->gameObject()
                                    ->AddComponent<UserUIItem>());
                script->_topPointLabels.emplace_back(points.back());
                script->_playerUiItems.emplace_back(items.back());
            }
            script->_leagueLabel = league = Label("League", root, "{0} league");
        });
    auto first = std::make_shared<LeaderboardUserData>();
    first->id = "u-1";
    auto second = std::make_shared<LeaderboardUserData>();
    second->id = "u-2";
    card->SetData({first, second}, {1200, 9800, 0}, std::make_shared<TopicData>(),
                  LeaderboardUserData::LeaderboardType::Network);

    EXPECT_EQ(points[0]->text(), "1200 pts");
    EXPECT_EQ(points[1]->text(), "9800 pts");
    EXPECT_TRUE(points[1]->enabled());
    EXPECT_FALSE(points[2]->enabled());
    EXPECT_TRUE(items[1]->gameObject()->activeSelf());
    EXPECT_FALSE(items[2]->gameObject()->activeSelf());
    // Compares pointers: the item holds the very record passed in, not a copy.
    EXPECT_EQ(items[1]->Data, second);
    EXPECT_EQ(league->text(), "Network league");
}

// A correctness of 64 fills "{0}%" as 64%, while a world rank of 12000 is too long for the label
// and shows as >9,999.
TEST_F(ShareCardsTest, TopicCardShowsTheCorrectAnswerPercentageAndTheTopicRanks) {
    toolkit::Text* percentage = nullptr;
    toolkit::Text* worldRank = nullptr;
    auto* card = Popup<TopicStatsSharePopup>([&](TopicStatsSharePopup* script, GameObject* root) {
        script->_correctAnswersPercentageLabel = percentage = Label("Percent", root, "{0}%");
        auto* ranks = Box("Ranks", root, 0, 0, 60, 20)->gameObject()->AddComponent<RankingViewItem>();
        // Only the world label is wired, so the item fills this one while its local label is
        // unset.
        ranks->_worldRankLabel = worldRank = Label("World", ranks->gameObject(), "{0}{1}");
        script->_rankingViewItem = ranks;
    });
    auto stats = std::make_shared<TopicStatsData>();
    stats->correctness = 64;
    stats->topic_rankings = std::make_shared<RankData>();
    stats->topic_rankings->world = 12000;
    card->SetData(User("Me", "me"), std::make_shared<TopicData>(), stats);
    EXPECT_EQ(percentage->text(), "64%");
    EXPECT_EQ(worldRank->text(), ">9,999");
}

// Popup still sets kAnalyticsName, but this card reports under its own name. Sharing ends up among
// the design events, while closing goes to the subscribers of AnalyticsEvent, so the two lists
// stay apart.
TEST_F(ShareCardsTest, TournamentCardSharesUnderItsOwnNameAndClosesWithItsEvent) {
    auto* card = Popup<TournamentRewardPopup>();
    EXPECT_EQ(card->GetAnalyticsName(), "tournament_reward_popup");
    Strings raised;
    card->AnalyticsEvent += [&](std::string text) { raised.push_back(std::move(text)); };
    bool closeClicked = false;
    card->OnCloseClick = [&] { closeClicked = true; };

    card->Share();
    world.RunFrames(2);
    ASSERT_EQ(shares->shared().size(), 1u);
    EXPECT_EQ(shares->shared()[0].path, SharePath("stats_share.png"));
    engine::TexturePtr picture = card->capture.sharingTexture();
    ASSERT_TRUE(picture);

    card->Close();
    world.RunUntil([&] { return !popup || !popup->IsVisible(); }, 5);
    world.RunFrames(2);
    EXPECT_EQ(raised, Strings{"tournament_reward_popup:close"});
    EXPECT_TRUE(closeClicked);
    EXPECT_TRUE(picture->isDestroyed());
    EXPECT_EQ(DesignEvents(), Strings{"tournament_reward_popup:share"});
}

}  // namespace
