/*
 * Follows the rating prompt from the count of completed games to its outcome. The app manager
 * queues a first popup that asks whether the player likes the app; yes leads to a request for a
 * rating, no to a request for feedback. Answers kept in the preferences decide whether the
 * question may come again at 30 games. The tests set the counter, tap the buttons of the real
 * popups and read the results from recorders for popups, analytics calls and opened addresses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppRootFixture.h"
#include "UiSceneData.h"
#include "core/Constants.h"
#include "device/DesktopStoreRating.h"
#include "device/Services.h"
#include "engine/Application.h"
#include "support/PopupRecorder.h"
#include "support/UiTap.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"

namespace {

using toolkit::UIPopup;

// The rating prompt over the app root, the shipped popup templates and the
// desktop store rating service.
class RatingPromptTest : public AppRootTest {
protected:
    void SetUp() override {
        BuildScene();
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
        // The store link that the prompt opens carries this identifier, so the expected address
        // below depends on it.
        engine::Application::set_identifier("com.example.quiz");
        world.RunFrames(2);
        // Calls made while the app starts are dropped here, so each test sees just the events it
        // causes itself.
        analytics->Clear();
    }

    // The redeemed prizes so far, as the result screen counts them.
    void CompletedGames(int count) { AppManager::set_CompletedGamesCounter(count); }

    // Lets the queued popup finish showing, then taps its button of that name.
    void Answer(const std::string& buttonName) {
        // A queued popup may still be on its way in, so the tap waits up to 5 s for the Visible
        // state.
        ASSERT_TRUE(world.RunUntil(
            [] {
                return UIPopup::VisibleQueuedPopup() != nullptr &&
                       UIPopup::VisibleQueuedPopup()->visibility() ==
                           toolkit::VisibilityState::Visible;
            },
            5));
        UIPopup* popup = UIPopup::VisibleQueuedPopup();
        toolkit::UIButton* button = popup->GetButton(buttonName);
        // A failed assertion here ends Answer but not the test that called it; the checks after
        // the call still run.
        ASSERT_NE(button, nullptr) << buttonName;
        EXPECT_TRUE(testsupport::TapObject(button->gameObject()));
        // The second gives the answered popup time to go and the next one time to be queued.
        // Without it, a following Answer could find the old popup still visible.
        world.RunFor(1);
    }

    // Flattens the recorded calls into short strings in the order they were sent. A design event
    // gives its name, a progression event gives status and name, as in "Start rate_dialog_result",
    // and other kinds of call are left out.
    std::vector<std::string> Sent() const {
        std::vector<std::string> sent;
        for (const auto& call : analytics->calls()) {
            if (call["call"] == "design")
                sent.push_back(call["event"].get<std::string>());
            else if (call["call"] == "progression")
                sent.push_back(call["status"].get<std::string>() + " " +
                               call["progression"].get<std::string>());
        }
        return sent;
    }

    // Set up with the fixture object, so the desktop service is in place before SetUp builds the
    // app root.
    device::DesktopStoreRating& storeRating =
        device::Services::Use<device::StoreRating, device::DesktopStoreRating>();
    testsupport::PopupRecorder popups;
};

TEST_F(RatingPromptTest, AtTwoGamesTheLikePopupIsQueuedAndTheStartIsReported) {
    CompletedGames(2);
    EXPECT_TRUE(AppManager::TryShowRateDialog());
    const auto queued = popups.Of(UIPopup::Action::Queued);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].templateName, "RatingPopup");
    EXPECT_EQ(queued[0].labels, std::vector<std::string>{"Do you like the app?"});
    EXPECT_EQ(queued[0].buttons, (std::vector<std::string>{"yes", "no"}));
    EXPECT_EQ(queued[0].analyticsName, "rating_popup_like");
    EXPECT_EQ(Sent(), std::vector<std::string>{"Start rate_dialog_result"});
    EXPECT_TRUE(log.Contains("App Manager :: TryShowRateDialog. Completed games: 2"));
}

TEST_F(RatingPromptTest, YesThenOkReportsBothTapsAndOpensTheStorePage) {
    CompletedGames(2);
    ASSERT_TRUE(AppManager::TryShowRateDialog());
    Answer("yes");
    // This stored yes is what lets the question come back at 30 games, as long as no rating
    // follows it.
    EXPECT_TRUE(preferences().HasKey(AppManager::RATE_DIALOG_YES_WAS_SELECTED_IN_FIRST_DIALOG_KEY));
    const auto queued = popups.Of(UIPopup::Action::Queued);
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[1].labels, std::vector<std::string>{"Would you mind rating\nthe app, then?"});
    Answer("ok");
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"Start rate_dialog_result", "rating_popup_like:yes",
                                        "rating_popup_rate:ok", "Complete rate_dialog_result"}));
    EXPECT_EQ(urlOpener.opened(), std::vector<std::string>{"market://details?id=com.example.quiz"});
    EXPECT_TRUE(
        preferences().HasKey(AppManager::RATE_DIALOG_YES_WAS_SELECTED_IN_SECOND_DIALOG_KEY));

    // Having rated, the player is not asked again at 30.
    CompletedGames(30);
    EXPECT_FALSE(AppManager::TryShowRateDialog());
}

TEST_F(RatingPromptTest, NoThenOkSendsTheFeedbackMail) {
    CompletedGames(2);
    ASSERT_TRUE(AppManager::TryShowRateDialog());
    Answer("no");
    EXPECT_FALSE(
        preferences().HasKey(AppManager::RATE_DIALOG_YES_WAS_SELECTED_IN_FIRST_DIALOG_KEY));
    const auto queued = popups.Of(UIPopup::Action::Queued);
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[1].analyticsName, "rating_popup_feedback");
    EXPECT_EQ(queued[1].labels,
              std::vector<std::string>{"Would you mind giving\nus some feedback?"});
    Answer("ok");
    EXPECT_EQ(urlOpener.opened(), std::vector<std::string>{"mailto:" + Constants::SUPPORT_EMAIL() +
                                                           "?subject=Feedback&body="});
    // On this path the list ends with sent_feedback and holds neither Complete nor Fail for the
    // dialog.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Start rate_dialog_result", "rating_popup_like:no",
                                                "rating_popup_feedback:ok", "sent_feedback"}));

    // A player who did not like the app is not asked again at 30.
    CompletedGames(30);
    EXPECT_FALSE(AppManager::TryShowRateDialog());
}

TEST_F(RatingPromptTest, AYesWithoutARatingIsAskedOnceMoreAtThirtyGames) {
    CompletedGames(2);
    ASSERT_TRUE(AppManager::TryShowRateDialog());
    Answer("yes");
    // This second popup is the request for a rating; declining it reports Fail but keeps the
    // earlier yes in the preferences.
    Answer("no");
    EXPECT_EQ(Sent().back(), "Fail rate_dialog_result");
    EXPECT_TRUE(urlOpener.opened().empty());

    // With the same stored answers, 29 shows nothing and 30 asks again, so the second question
    // waits for its threshold.
    CompletedGames(29);
    EXPECT_FALSE(AppManager::TryShowRateDialog());
    CompletedGames(30);
    EXPECT_TRUE(AppManager::TryShowRateDialog());
    EXPECT_EQ(popups.Of(UIPopup::Action::Queued).back().analyticsName, "rating_popup_like");
}

TEST_F(RatingPromptTest, OffThresholdCountsShowNothing) {
    // 30 is in the list because no earlier yes is stored here; without one, it is treated like the
    // other counts.
    for (int count : {0, 1, 3, 30, 31}) {
        CompletedGames(count);
        EXPECT_FALSE(AppManager::TryShowRateDialog()) << count;
    }
    EXPECT_TRUE(popups.entries().empty());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(RatingPromptTest, AStoreThatRefusesRequestsLeavesAWarningAndTheCounter) {
    // The count of 2 would otherwise bring up the popup, as the first test shows, so the refusal
    // alone accounts for the false result.
    storeRating.set_allowsRequests(false);
    CompletedGames(2);
    EXPECT_FALSE(AppManager::TryShowRateDialog());
    EXPECT_TRUE(log.Contains("the store rating service does not allow a rating request now"));
    EXPECT_TRUE(popups.entries().empty());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(AppManager::CompletedGamesCounter(), 2);
}

TEST_F(RatingPromptTest, TheStoreDialogsAnswerResetsTheCounterAndReportsTheResult) {
    struct Case {
        device::StoreRating::UserAction action;
        const char* reported;
        bool disablesRequests;
    };
    using Action = device::StoreRating::UserAction;
    // Refuse and Postpone both report Fail, but only Refuse also switches off further requests.
    const Case cases[] = {{Action::Refuse, "Fail rate_dialog_result", true},
                          {Action::Postpone, "Fail rate_dialog_result", false},
                          {Action::Feedback, "Complete rate_dialog_result", false},
                          {Action::Rate, "Complete rate_dialog_result", false}};
    for (const Case& c : cases) {
        // Each case gets a new service; otherwise the switch-off caused by Refuse, the first case,
        // would still be set when the later ones are checked.
        device::DesktopStoreRating& fresh =
            device::Services::Use<device::StoreRating, device::DesktopStoreRating>();
        analytics->Clear();
        // The counter starts above zero so that its reset can be seen.
        CompletedGames(5);
        AppManager::RatingCallback(c.action);
        EXPECT_EQ(AppManager::CompletedGamesCounter(), 0);
        EXPECT_EQ(Sent(), std::vector<std::string>{c.reported});
        EXPECT_EQ(fresh.requestsDisabled(), c.disablesRequests);
    }
}

}  // namespace
