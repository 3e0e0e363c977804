/*
 * Opens the daily challenge screen against scripted server answers and checks the mission views,
 * the countdown, the way out to the games list and the handling of bad or late answers. The
 * helpers at the top write the JSON page. OpenOn scripts it, opens the screen and waits until
 * loading has finished, and Look reduces a view to a short text to compare. Closing the screen
 * must drop the page and reset its views, so several tests close and reopen it within one run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "data/DateTime.h"
#include "data/MissionData.h"
#include "data/MissionsPage.h"
#include "device/HttpClient.h"
#include "economy/DailyChallengeScreen.h"
#include "economy/DailyMissionUIItem.h"
#include "economy/MissionScreensFixture.h"
#include "engine/GameObject.h"
#include "game/GamesScreen.h"
#include "support/LogRecorder.h"
#include "support/UiTap.h"
#include "toolkit/Image.h"
#include "toolkit/Text.h"
#include "toolkit/TweenAnimation.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/DateTimeTimer.h"
#include "ui/ProgressUIManager.h"

namespace {

// A mission of the day: done, or `current` of `max` wins.
std::string DayMission(const std::string& id, bool done, int current = 3, int max = 5,
                       const char* reward = "coins") {
    // The percentage comes from the done flag alone, not from current and max. DayMission("a",
    // true) therefore says 3 of 5 wins at 100 percent and still has to be shown as completed.
    return R"({"id": ")" + id + R"(", "title": "Win )" + id + R"(", "reward_type": ")" + reward +
           R"(", "reward_amount": 25, "progress_current": )" + std::to_string(current) +
           R"(, "progress_max": )" + std::to_string(max) + R"(, "progress_percentage": )" +
           (done ? "100" : "40") + "}";
}

// An hour from now, as the server writes its dates.
std::string InAnHour() {
    const auto now =
        std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    return DateTime(now + std::chrono::hours(1)).ToIso8601();
}

// The default end time is worked out at each call, so every page ends an hour after it was built.
// It is inserted as plain text, which lets a test pass something that isn't a date.
std::string DayPage(const std::vector<std::string>& missions,
                    const std::string& endsAt = InAnHour()) {
    std::string items;
    for (const std::string& mission : missions)
        items += (items.empty() ? "" : ", ") + mission;
    return R"({"page": 1, "pages": 1, "items": [)" + items + R"(], "ends_at": ")" + endsAt +
           R"("})";
}

class DailyChallengeScreenTest : public MissionScreensTest {
protected:
    // Two waits are needed. The status may still be the finished one from an earlier opening, so
    // the helper first waits for a new request to reach the server and only then for the status to
    // leave Processing. The extra second lets the views settle.
    void OpenOn(const std::string& body, int status = 200) {
        server.Script("GET", "/missions/daily", ServerAnswer::Json(status, body));
        const std::size_t before = server.RequestsTo("GET", "/missions/daily").size();
        Open<DailyChallengeScreen>();
        ASSERT_TRUE(world.RunUntil(
            [&] { return server.RequestsTo("GET", "/missions/daily").size() > before; }, 10));
        ASSERT_TRUE(world.RunUntil(
            [&] {
                return daily->loadingProgressStatus() !=
                       DailyChallengeScreen::ProgressStatus::Processing;
            },
            10));
        world.RunFor(1.0);
    }

    DailyMissionUIItem* View(std::size_t i) const { return daily->uiItems.at(i).get(); }

    // What a view shows: "active", "passed" or "upcoming" by its background,
    // then its result text.
    static std::string Look(DailyMissionUIItem* view) {
        // A view without a mission is switched off as a whole, so its backgrounds and text are not
        // looked at.
        if (!view->gameObject()->activeSelf())
            return "off";
        // The names are joined without a separator, so two backgrounds showing at once would give
        // "activepassed" and fail the comparison.
        std::string background;
        if (view->currentBgImage->gameObject()->activeSelf())
            background += "active";
        if (view->passedBgImage->gameObject()->activeSelf())
            background += "passed";
        if (view->upcomingBgImage->gameObject()->activeSelf())
            background += "upcoming";
        return background + " " + view->resultLabel->text();
    }
};

TEST_F(DailyChallengeScreenTest, OnlyTheFirstCompletedMissionIsTheActiveStep) {
    struct Case {
        std::vector<std::string> missions;
        std::vector<std::string> looks;
    };
    // The number left is max minus current, with the defaults 5 - 3 = 2.
    const std::string toGo = "upcoming <size=85%>2 wins to go</size>";
    // The first completed mission in page order is active, later completed ones are passed, and
    // unfinished ones are upcoming wherever they stand. The active label itself begins with four
    // spaces; with the one Look adds, that makes the five seen here. In the last case two missions
    // leave the third view off.
    const std::vector<Case> cases = {
        {{DayMission("a", true), DayMission("b", true), DayMission("c", false)},
         {"active     Completed", "passed Completed", toGo}},
        {{DayMission("a", false), DayMission("b", true), DayMission("c", true)},
         {toGo, "active     Completed", "passed Completed"}},
        {{DayMission("a", false), DayMission("b", false)}, {toGo, toGo, "off"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.looks.front());
        OpenOn(DayPage(c.missions));
        std::vector<std::string> looks;
        for (std::size_t i = 0; i < daily->uiItems.size(); ++i)
            looks.push_back(Look(View(i)));
        EXPECT_EQ(looks, c.looks);
        daily->Close();
        world.RunFor(1.0);
    }
}

TEST_F(DailyChallengeScreenTest, ViewsShowTitleRewardColoursAndTheTweenOfWinsToGo) {
    // Each mission has a different reward type, so the three views must choose three different
    // sprites.
    OpenOn(DayPage({DayMission("a", true, 5, 5, "time_extensions"),
                    DayMission("b", true, 5, 5, "fifty_fifties"), DayMission("c", false)}));
    EXPECT_EQ(View(0)->titleLabel->text(), "Win a");
    EXPECT_EQ(View(0)->rewardLabel->text(), "x25");
    EXPECT_EQ(View(0)->rewardImage->sprite(), View(0)->timeExtensionsSprite);
    EXPECT_EQ(View(1)->rewardImage->sprite(), View(1)->fiftyFiftiesSprite);
    EXPECT_EQ(View(2)->rewardImage->sprite(), View(2)->coinsSprite);
    EXPECT_EQ(View(0)->titleLabel->color().r, View(0)->activeColor.r);
    EXPECT_EQ(View(1)->titleLabel->color().r, View(1)->completedColor.r);
    // An upcoming mission uses the active colour for its title; only a passed one takes the
    // completed colour.
    EXPECT_EQ(View(2)->titleLabel->color().r, View(2)->activeColor.r);
    EXPECT_TRUE(View(2)->textTween->isActive());
    EXPECT_TRUE(View(0)->hasActiveState());
    EXPECT_FALSE(View(1)->hasActiveState());
}

TEST_F(DailyChallengeScreenTest, MoreMissionsThanViewsShowsAsManyAsThereAreViews) {
    OpenOn(DayPage({DayMission("a", false), DayMission("b", false), DayMission("c", false),
                    DayMission("d", true)}));
    ASSERT_EQ(daily->uiItems.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(View(i)->gameObject()->activeSelf());
    // The views are filled in page order and the fourth mission is dropped without an error, even
    // though it is the only completed one.
    EXPECT_EQ(View(2)->data()->id, "c");
    EXPECT_EQ(daily->loadingProgressStatus(), DailyChallengeScreen::ProgressStatus::Completed);
}

TEST_F(DailyChallengeScreenTest, CountdownRunsToTheEndOfThePeriodWhenItReadsAsADate) {
    OpenOn(DayPage({DayMission("a", false)}));
    EXPECT_TRUE(daily->timer->IsRunning());
    EXPECT_TRUE(daily->timerUIView->IsVisible());
    EXPECT_TRUE(daily->playButtonUIView->IsVisible());
    daily->Close();
    world.RunFor(1.0);
    EXPECT_FALSE(daily->timer->IsRunning());

    // An end time that can't be read leaves the countdown stopped, but its view is still shown and
    // the page loads as usual.
    OpenOn(DayPage({DayMission("a", false)}, "whenever"));
    EXPECT_FALSE(daily->timer->IsRunning());
    EXPECT_TRUE(daily->timerUIView->IsVisible());
}

TEST_F(DailyChallengeScreenTest, PlayLandsOnTheGamesListWithAnEmptyHistory) {
    OpenOn(DayPage({DayMission("a", false)}));
    ASSERT_TRUE(testsupport::TapPath("Canvas/Screens/DailyChallengeScreen/PlayButton"));
    world.RunFor(2.0);
    EXPECT_TRUE(games->IsVisible());
    // With no previous screens recorded, going back from the games list can't lead to the daily
    // challenge again.
    EXPECT_TRUE(games->previousScreens.empty());
    EXPECT_FALSE(daily->IsVisible());
    const std::vector<std::string> events = DesignEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "daily_challenge_screen:play"), events.end());
}

TEST_F(DailyChallengeScreenTest, FailedOrUnreadableAnswerShowsTheInternalError) {
    // One answer fails by its status, the other arrives with 200 but its JSON is cut off. Both
    // must end in the same popup.
    for (const auto& [status, body] :
         std::vector<std::pair<int, std::string>>{{500, "{}"}, {200, "[1, 2"}}) {
        SCOPED_TRACE(status);
        testsupport::LogRecorder log;
        OpenOn(body, status);
        EXPECT_EQ(daily->loadingProgressStatus(), DailyChallengeScreen::ProgressStatus::Error);
        toolkit::UIPopup* popup = TopPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetLabelText(0)->text(), "Whoops!");
        // Only the unreadable body is logged with its text; the 500 never gets as far as a parse
        // error check here.
        if (status == 200) {
            EXPECT_TRUE(log.Contains("Couldn't parse stats page data from: [1, 2"));
        }
        // Go back returns to where the screen was opened from.
        ASSERT_TRUE(testsupport::TapObject(popup->GetButton(1)->gameObject()));
        world.RunFor(2.0);
        EXPECT_FALSE(daily->IsVisible());
        EXPECT_TRUE(opener->IsVisible());
    }
}

TEST_F(DailyChallengeScreenTest, AnAnswerAfterTheHideBeganLeavesNoOverlayAndNoMissions) {
    // The answer is held at the server so that the screen can be closed while its request is still
    // open.
    auto page = server.ScriptHeld("GET", "/missions/daily",
                                  ServerAnswer::Json(200, DayPage({DayMission("a", false)})));
    Open<DailyChallengeScreen>();
    ASSERT_TRUE(world.RunUntil([&] { return page->waiting() == 1; }));
    EXPECT_TRUE(overlay->IsActive());
    daily->Close();
    world.RunFor(2.0);
    EXPECT_FALSE(daily->IsVisible());
    page->Open();
    // Waiting until no transfer is active makes sure the late answer has been dealt with before
    // the checks below, which would otherwise pass too early.
    ASSERT_TRUE(world.RunUntil([] { return device::HttpClient::activeTransfers() == 0; }));
    world.RunFor(1.0);
    EXPECT_FALSE(overlay->IsActive());
    // The late page must not be stored or raise a popup, since the screen that asked for it is
    // already hidden.
    EXPECT_EQ(daily->missionsPage(), nullptr);
    EXPECT_EQ(TopPopup(), nullptr);
}

TEST_F(DailyChallengeScreenTest, HidingLetsGoOfTheMissionsAndTheViews) {
    OpenOn(DayPage({DayMission("a", true), DayMission("b", false)}));
    daily->Close();
    world.RunFor(1.0);
    EXPECT_EQ(daily->missionsPage(), nullptr);
    EXPECT_EQ(View(0)->data(), nullptr);
    EXPECT_FALSE(View(0)->hasActiveState());
    // The second view was animating its wins to go, and that tween must stop with the hide.
    EXPECT_FALSE(View(1)->textTween->isPlaying());
}

}  // namespace
