/*
 * Drives the error popups of GlobalUIManager through the popup templates on disk, checking
 * template, texts, buttons, callbacks and reported events. A test asks the manager for a
 * notification, advances the simulated world so the popup can open, then reads
 * UIPopup::VisiblePopups or taps a button of its last entry. The callbacks append to one shared
 * list of strings, so its content and order tell which of them ran. World time has to pass between
 * a request or tap and the checks on its result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "UiSceneData.h"
#include "api/APIConstants.h"
#include "device/RecordingUrlOpener.h"
#include "device/Services.h"
#include "support/UiTap.h"
#include "toolkit/EventSystem.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "ui/GlobalUIManager.h"

namespace {

using Strings = std::vector<std::string>;

// The whole body text expected of an internal error popup. It is compared character by character,
// so the blank line and the three dots count.
constexpr const char* kWhoops =
    "Something unexpected happened.\n\nGo back or report the bug to support if this keeps "
    "happening...";

// The screen manager with the popup templates of the scene data.
class ErrorPopupTest : public ScreenTest {
protected:
    // The recording opener is registered in the initializer list, before the manager exists, so a
    // mail link is recorded in mail instead of being opened.
    ErrorPopupTest()
        : mail(device::Services::Use<device::UrlOpener, device::RecordingUrlOpener>()) {
        // Animations and templates are loaded before the manager gets its first frame, so a popup
        // it opens later finds its template.
        LoadViewAnimations(std::string(CLIENT_ASSETS_DIR) + "/ui/animations.json");
        RegisterPopupTemplates(std::string(CLIENT_ASSETS_DIR) + "/ui/popups.json");
        manager = engine::GameObject::Create("Screens")->AddComponent<GlobalUIManager>();
        world.RunFrames(1);
    }

    // The tests rely on the order: back() is taken as the topmost popup, and front() is used where
    // just one is expected.
    static std::vector<toolkit::UIPopup*> Visible() { return toolkit::UIPopup::VisiblePopups(); }
    // Keeps the popup's own button order, so a comparison checks the order as well as the names.
    static Strings ButtonNames(toolkit::UIPopup* popup) {
        Strings names;
        for (toolkit::UIButton* button : popup->buttons())
            names.push_back(button->buttonName());
        return names;
    }
    static Strings ButtonLabels(toolkit::UIPopup* popup) {
        Strings labels;
        for (toolkit::UIButton* button : popup->buttons())
            labels.push_back(button->labelText());
        return labels;
    }
    // Taps a button of the topmost popup and lets it close.
    void Tap(const std::string& button) {
        // A failed ASSERT returns from this helper only. The calling test goes on, and its later
        // checks may fail as a consequence.
        ASSERT_FALSE(Visible().empty());
        toolkit::UIPopup* top = Visible().back();
        ASSERT_NE(top->GetButton(button), nullptr) << button;
        // By object: popups of one template share their path.
        EXPECT_TRUE(testsupport::TapObject(top->GetButton(button)->gameObject()));
        // One second covers the hide as well as the callbacks that wait for it, so a caller can
        // read actions right after Tap.
        world.RunFor(1.0);
    }

    device::RecordingUrlOpener& mail;
    GlobalUIManager* manager = nullptr;
    // Filled by the callbacks a test hands to the manager. A test that shows several popups in
    // turn clears it in between.
    Strings actions;
};

TEST_F(ErrorPopupTest, ConnectionFailuresShareOnePopupAndATapRunsEveryCallersAction) {
    // The first request decides the labels, Quit and Try again. Its retry callback also records
    // how many popups are visible at the moment it runs.
    manager->ShowConnectionErrorNotification(
        "Quit", "Try again", [&] { actions.push_back("quit 1"); },
        [&] { actions.push_back("retry 1 after hide: " + std::to_string(Visible().size())); });
    // This request arrives while the first popup is up. It opens nothing and its labels are
    // ignored, but its callbacks are kept beside the first caller's.
    manager->ShowConnectionErrorNotification(
        "Cancel", "Again", [&] { actions.push_back("quit 2"); },
        [&] { actions.push_back("retry 2"); });
    world.RunFor(1.0);
    ASSERT_EQ(Visible().size(), 1u);
    toolkit::UIPopup* popup = Visible().front();
    EXPECT_EQ(popup->templateName(), "TwoOptionsRedButtonPopup");
    EXPECT_EQ(popup->analyticsName(), "connection_error_popup");
    EXPECT_EQ(popup->labelsTexts(),
              (Strings{"Connection issue", "Please check your connection and try again..."}));
    EXPECT_EQ(ButtonNames(popup), (Strings{"quit", "retry"}));
    EXPECT_EQ(ButtonLabels(popup), (Strings{"Quit", "Try again"}));
    EXPECT_TRUE(GlobalUIManager::IsShowingErrorNotification());

    // The dimmed overlay does not close it.
    testsupport::TapPath(popup->gameObject()->path() + "/Overlay");
    world.RunFor(1.0);
    EXPECT_EQ(Visible().size(), 1u);

    Tap("retry");
    // Both retry callbacks ran in the order of the requests, and neither quit callback did. The 0
    // shows that the actions run after the popup has gone.
    EXPECT_EQ(actions, (Strings{"retry 1 after hide: 0", "retry 2"}));
    // One tap is one event, although two callers were served.
    EXPECT_EQ(DesignEvents(), Strings{"connection_error_popup:retry"});
    EXPECT_FALSE(GlobalUIManager::IsShowingErrorNotification());

    // The next popup starts with no actions of the last one.
    actions.clear();
    // Had the callbacks of the closed popup survived, the tap on quit would also record quit 1 and
    // quit 2. A null callback is accepted for the button that is not tapped.
    manager->ShowConnectionErrorNotification(
        "Quit", "Try again", [&] { actions.push_back("quit 3"); }, nullptr);
    world.RunFor(1.0);
    Tap("quit");
    EXPECT_EQ(actions, Strings{"quit 3"});
}

TEST_F(ErrorPopupTest, WhileTheConnectionPopupIsUpOtherErrorPopupsAreDropped) {
    // Both callbacks are null, so the tap on quit below merely closes the popup.
    manager->ShowConnectionErrorNotification("Quit", "Try again", nullptr, nullptr);
    // This request and the internal one after it are dropped, not queued: nothing opens once the
    // connection popup closes, and their callbacks never run.
    manager->ShowApiErrorNotification(APIConstants::GetApiResponseDataByCode(500),
                                      [&] { actions.push_back("api"); });
    manager->ShowInternalErrorNotification([&] { actions.push_back("internal"); });
    world.RunFor(1.0);
    ASSERT_EQ(Visible().size(), 1u);
    EXPECT_EQ(Visible().front()->analyticsName(), "connection_error_popup");
    Tap("quit");
    EXPECT_TRUE(actions.empty());
    EXPECT_TRUE(Visible().empty());
}

// The caller waits for a choice on each of them; the back key makes none.
TEST_F(ErrorPopupTest, TheBackKeyLeavesAnErrorPopupUpUntilAButtonIsChosen) {
    // The analytics name selects the request to make and is also the name expected on the popup.
    // The button is the one whose callback the request receives.
    struct Case {
        const char* analyticsName;
        const char* button;
    };
    for (const Case& c : {Case{"connection_error_popup", "retry"}, Case{"api_error_popup", "back"},
                          Case{"maintenance_popup", "ok"}, Case{"internal_error_popup", "back"}}) {
        SCOPED_TRACE(c.analyticsName);
        actions.clear();
        const auto chosen = [&] { actions.push_back("chosen"); };
        const std::string name = c.analyticsName;
        // The connection popup gets the callback as its retry action. Code 503 leads to the
        // maintenance popup and 500 to the general API error popup.
        if (name == "connection_error_popup")
            manager->ShowConnectionErrorNotification("Quit", "Try again", nullptr, chosen);
        else if (name == "internal_error_popup")
            manager->ShowInternalErrorNotification(chosen);
        else
            manager->ShowApiErrorNotification(
                APIConstants::GetApiResponseDataByCode(name == "maintenance_popup" ? 503 : 500),
                chosen);
        world.RunFor(1.0);
        ASSERT_EQ(Visible().size(), 1u);
        ASSERT_EQ(Visible().front()->analyticsName(), name);

        // After the back key a full second passes, so a popup that merely started to hide would be
        // gone by the next check.
        toolkit::EventSystem::PressBack();
        world.RunFor(1.0);
        ASSERT_EQ(Visible().size(), 1u);
        EXPECT_TRUE(actions.empty());
        Tap(c.button);
        EXPECT_EQ(actions, Strings{"chosen"});
        // The popup must be gone here, since the next case expects to find exactly one.
        EXPECT_TRUE(Visible().empty());
    }
}

// One row of expectations for a status code. Buttons are listed in display order, and the last one
// must be the button that runs the caller's action.
struct ServerErrorCase {
    std::int64_t code;
    const char* templateName;
    const char* analyticsName;
    Strings buttons;
    Strings labels;
};

class ServerErrorPopupTest : public ErrorPopupTest,
                             public ::testing::WithParamInterface<ServerErrorCase> {};

TEST_P(ServerErrorPopupTest, TheRowOfTheStatusTableIsShown) {
    const ServerErrorCase& expected = GetParam();
    // The expected texts come from the same table the request uses, so the test checks that title
    // and message reach the popup unchanged, whatever their wording.
    const APIConstants::ApiResponseData row = APIConstants::GetApiResponseDataByCode(expected.code);
    manager->ShowApiErrorNotification(row, [&] { actions.push_back("option"); });
    world.RunFor(1.0);
    ASSERT_EQ(Visible().size(), 1u);
    toolkit::UIPopup* popup = Visible().front();
    EXPECT_EQ(popup->templateName(), expected.templateName);
    EXPECT_EQ(popup->analyticsName(), expected.analyticsName);
    EXPECT_EQ(popup->labelsTexts(), (Strings{row.Title, row.Message}));
    // Without this, a row with an empty title would match an empty label and pass.
    EXPECT_FALSE(row.Title.empty());
    EXPECT_EQ(ButtonNames(popup), expected.buttons);
    EXPECT_EQ(ButtonLabels(popup), expected.labels);
    // The flag stays false although an API error popup is visible; in the connection test above it
    // is true.
    EXPECT_FALSE(GlobalUIManager::IsShowingErrorNotification());

    // For 503 this taps ok, for 500 and 404 it taps back.
    Tap(expected.buttons.back());
    EXPECT_EQ(actions, Strings{"option"});
    EXPECT_EQ(DesignEvents(),
              Strings{std::string(expected.analyticsName) + ":" + expected.buttons.back()});
    EXPECT_TRUE(mail.opened().empty());
}

// The status code becomes the end of the test name, such as TheRowOfTheStatusTableIsShown/503.
// Codes must therefore be unique in this list, because GoogleTest needs distinct names.
INSTANTIATE_TEST_SUITE_P(
    Codes, ServerErrorPopupTest,
    ::testing::Values(
        ServerErrorCase{503, "OneOptionNoSubtitleShortPopup", "maintenance_popup", {"ok"}, {"Ok"}},
        ServerErrorCase{500,
                        "TwoOptionsRedButtonPopup",
                        "api_error_popup",
                        {"report_bug", "back"},
                        {"Report bug", "Go back"}},
        ServerErrorCase{404,
                        "TwoOptionsRedButtonPopup",
                        "api_error_popup",
                        {"report_bug", "back"},
                        {"Report bug", "Go back"}}),
    [](const auto& info) { return std::to_string(info.param.code); });

TEST_F(ErrorPopupTest, ReportBugOpensTheSupportMail) {
    manager->ShowApiErrorNotification(APIConstants::GetApiResponseDataByCode(500),
                                      [&] { actions.push_back("back"); });
    world.RunFor(1.0);
    Tap("report_bug");
    ASSERT_EQ(mail.opened().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(mail.opened().front().rfind("mailto:", 0), 0u);
    // Reporting a bug is not the choice the caller waits for, so the back action must not run.
    EXPECT_TRUE(actions.empty());
    EXPECT_EQ(DesignEvents(), (Strings{"api_error_popup:report_bug", "sent_support_email"}));
}

TEST_F(ErrorPopupTest, InternalErrorsOpenOneOverTheOther) {
    // Unlike connection errors, these requests are not merged. Each opens its own popup with its
    // own callback, and the later one lies on top.
    manager->ShowInternalErrorNotification([&] { actions.push_back("first back"); });
    manager->ShowInternalErrorNotification(nullptr);
    world.RunFor(1.0);
    ASSERT_EQ(Visible().size(), 2u);
    for (toolkit::UIPopup* popup : Visible()) {
        EXPECT_EQ(popup->analyticsName(), "internal_error_popup");
        EXPECT_EQ(popup->labelsTexts(), (Strings{"Whoops!", kWhoops}));
        EXPECT_EQ(ButtonLabels(popup), (Strings{"Report bug", "Go back"}));
    }
    Tap("back");  // no action given: it only closes, unreported
    EXPECT_TRUE(actions.empty());
    EXPECT_TRUE(DesignEvents().empty());
    // The lower popup is now the topmost, so this tap reaches the first request's callback.
    Tap("back");
    EXPECT_EQ(actions, Strings{"first back"});
    EXPECT_EQ(DesignEvents(), Strings{"internal_error_popup:back"});
}

TEST_F(ErrorPopupTest, AForcedCloseRunsNoActionAndReachesOnlyTheStoredPopup) {
    // The internal popup has to come first, because it would be dropped while the connection popup
    // is up.
    manager->ShowInternalErrorNotification(nullptr);
    manager->ShowConnectionErrorNotification(
        "Quit", "Try again", [&] { actions.push_back("quit"); },
        [&] { actions.push_back("retry"); });
    world.RunFor(1.0);
    ASSERT_EQ(Visible().size(), 2u);
    // Closes the connection popup, which the manager has stored, without running quit or retry.
    // The internal popup beneath is not affected.
    manager->ForceHideErrorNotification();
    world.RunFor(1.0);
    EXPECT_TRUE(actions.empty());
    EXPECT_FALSE(GlobalUIManager::IsShowingErrorNotification());
    ASSERT_EQ(Visible().size(), 1u);
    EXPECT_EQ(Visible().front()->analyticsName(), "internal_error_popup");

    // The next error popup shows, and a second forced close leaves the internal one.
    manager->ShowApiErrorNotification(APIConstants::GetApiResponseDataByCode(503), nullptr);
    world.RunFor(1.0);
    EXPECT_EQ(Visible().size(), 2u);
    // The first call closes the maintenance popup. The second finds nothing stored, so the count
    // goes from 2 to 1 and not to 0.
    manager->ForceHideErrorNotification();
    manager->ForceHideErrorNotification();
    world.RunFor(1.0);
    EXPECT_EQ(Visible().size(), 1u);
}

}  // namespace
