/*
 * Drives the missions screen against scripted server answers and checks the rows, overlay, popups,
 * wallet and analytics that result. Mission and Page write the JSON, OpenOn shows the screen and
 * waits for the load to end, and Rows gives the bound rows in list order for the test to inspect
 * or claim. Tests about timing hold the server's answer instead, so they can look at or close the
 * screen while the request is still open. A claim's answer has to be scripted before the row is
 * redeemed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "accounts/UserManager.h"
#include "data/MissionData.h"
#include "data/MissionsPage.h"
#include "data/UserFullData.h"
#include "device/CallRecorder.h"
#include "device/HttpClient.h"
#include "economy/BaseMissionUIItem.h"
#include "economy/CompletedMissionUIItem.h"
#include "economy/MissionScreensFixture.h"
#include "economy/MissionsScreen.h"
#include "economy/MissionsScrollAdapter.h"
#include "economy/ProgressMissionUIItem.h"
#include "engine/Texture.h"
#include "support/LogRecorder.h"
#include "support/RenderCheck.h"
#include "support/UiTap.h"
#include "toolkit/EventSystem.h"
#include "toolkit/Image.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIProgressor.h"
#include "toolkit/UIView.h"
#include "ui/FormatLabel.h"
#include "ui/GlobalUIManager.h"
#include "ui/ProgressUIManager.h"

namespace {

// How far a long list reaches past the screen, at least.
constexpr double kRowsBeyondTheScreen = 400;

// The percentage is independent of the two counts. Mission("m2", 100, false) sends progress 2 of 5
// together with 100 percent and is still drawn as a completed row, so the counts don't decide the
// kind of row.
std::string Mission(const std::string& id, int percentage, bool redeemed, int amount = 300,
                    int current = 2, int max = 5, const std::string& rewardType = "coins") {
    return R"({"id": ")" + id + R"(", "title": "Title )" + id + R"(", "text": "Text )" + id +
           R"(", "reward_type": ")" + rewardType + R"(", "reward_amount": )" +
           std::to_string(amount) +
           R"(, "redeemed": )" + (redeemed ? "true" : "false") + R"(, "progress_current": )" +
           std::to_string(current) + R"(, "progress_max": )" + std::to_string(max) +
           R"(, "progress_percentage": )" + std::to_string(percentage) + "}";
}

// Wraps the missions in one page of the list. No missions gives an empty items array, and a page
// below pages, such as 1 of 2, tells the list that more can be loaded.
std::string Page(const std::vector<std::string>& missions, int page = 1, int pages = 1) {
    std::string items;
    for (const std::string& mission : missions)
        items += (items.empty() ? "" : ", ") + mission;
    return R"({"page": )" + std::to_string(page) + R"(, "per_page": 10, "pages": )" +
           std::to_string(pages) + R"(, "items": [)" + items + R"(], "ends_at": "2030-01-01"})";
}

class MissionsScreenTest : public MissionScreensTest {
protected:
    // Opens the screen on a page of missions and waits for its answer.
    void OpenOn(const std::string& body) {
        // An ASSERT in this helper returns from the helper alone; the calling test goes on with
        // the failure recorded.
        server.Script("GET", "/missions", ServerAnswer::Json(200, body));
        // Counted before the screen opens, because requests add up over a test. On a second visit
        // the count is already 1, and the wait must hold out for the second request instead of
        // accepting the first.
        const std::size_t before = server.RequestsTo("GET", "/missions").size();
        Open<MissionsScreen>();
        ASSERT_TRUE(world.RunUntil(
            [&] { return server.RequestsTo("GET", "/missions").size() > before; }, 10));
        // Completed and Error both end this wait, which lets the unreadable page test use the
        // helper too.
        ASSERT_TRUE(world.RunUntil(
            [&] {
                return missions->loadingProgressStatus() !=
                       MissionsScreen::ProgressStatus::Processing;
            },
            10));
        world.RunFor(1.0);
    }

    // The rows on screen, in list order.
    std::vector<BaseMissionUIItem*> Rows() const {
        // Just the rows bound to a holder are returned, so in a long list the missions out of view
        // can be absent.
        std::vector<const toolkit::ViewsHolder*> holders(
            missions->scrollAdapter->boundHolders().begin(),
            missions->scrollAdapter->boundHolders().end());
        // The order of the bound holders is not relied on; sorting by itemIndex makes Rows()[0]
        // the first mission of the list.
        std::sort(holders.begin(), holders.end(),
                  [](auto* a, auto* b) { return a->itemIndex < b->itemIndex; });
        std::vector<BaseMissionUIItem*> rows;
        for (const toolkit::ViewsHolder* holder : holders)
            rows.push_back(holder->root->GetComponent<BaseMissionUIItem>());
        return rows;
    }

    // Gives null for a row of another kind, which the tests use to check the kind as well as to
    // reach the claim button.
    static CompletedMissionUIItem* Completed(BaseMissionUIItem* row) {
        return dynamic_cast<CompletedMissionUIItem*>(row);
    }
};

TEST_F(MissionsScreenTest, ShowingLoadsPageOneIntoRowsOfTheirKind) {
    // The answer is held so that the overlay can be checked while the page is still loading; an
    // immediate answer could take it away first.
    auto page = server.ScriptHeld(
        "GET", "/missions",
        ServerAnswer::Json(200, Page({Mission("m1", 40, false), Mission("m2", 100, false), Mission("m3", 100, true)})));
    Open<MissionsScreen>();
    ASSERT_TRUE(world.RunUntil([&] { return page->waiting() == 1; }));
    EXPECT_TRUE(overlay->IsActive());
    EXPECT_EQ(overlay->_infoText->text(), "Loading data...");
    page->Open();
    ASSERT_TRUE(world.RunUntil([&] {
        return missions->loadingProgressStatus() == MissionsScreen::ProgressStatus::Completed;
    }));
    world.RunFor(1.0);
    EXPECT_EQ(server.RequestsTo("GET", "/missions").front().path, "/missions");
    EXPECT_FALSE(overlay->IsActive());
    EXPECT_TRUE(missions->CanShowGamePopups);
    EXPECT_TRUE(missions->scrollAdapter->loadedAll);

    const std::vector<BaseMissionUIItem*> rows = Rows();
    // The three missions cover the three looks: m1 at 40 percent is a progress row, m2 at 100
    // percent offers its claim, and m3, already redeemed, is a completed row with its button
    // disabled.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_NE(dynamic_cast<ProgressMissionUIItem*>(rows[0]), nullptr);
    EXPECT_EQ(rows[0]->titleLabel->text(), "Title m1");
    EXPECT_EQ(rows[0]->infoLabel->text(), "Text m1");
    EXPECT_EQ(rows[0]->rewardLabel->Label()->text(), "x300");
    ASSERT_NE(Completed(rows[1]), nullptr);
    EXPECT_EQ(Completed(rows[1])->uiButton->labelText(), "Claim Reward");
    EXPECT_TRUE(Completed(rows[1])->uiButton->interactable());
    EXPECT_EQ(Completed(rows[1])->bgImage->sprite(), Completed(rows[1])->redeemableBgSprite);
    ASSERT_NE(Completed(rows[2]), nullptr);
    EXPECT_EQ(Completed(rows[2])->uiButton->labelText(), "Claimed!");
    EXPECT_FALSE(Completed(rows[2])->uiButton->interactable());
    EXPECT_EQ(rows[2]->rewardLabel->Label()->color().r, Completed(rows[2])->redeemedLabelColor.r);
}

// An empty page is a successful load, so the status is Completed and not Error.
TEST_F(MissionsScreenTest, PageWithoutMissionsLeavesTheListEmptyAndCompletes) {
    OpenOn(Page({}));
    EXPECT_EQ(missions->loadingProgressStatus(), MissionsScreen::ProgressStatus::Completed);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(missions->scrollAdapter->Missions().size(), 0u);
}

TEST_F(MissionsScreenTest, ClaimAddsTheRewardShowsItAndCountsTheMissionOff) {
    OpenOn(Page({Mission("m2", 100, false)}));
    // The total and the difference agree here: the player starts with 1000 coins, and adding 300
    // gives the same 1300 that the answer states.
    server.Script("POST", "/missions/{id}/redeem",
                  ServerAnswer::Json(200, R"({"coins": 1300, "fifty_fifties": 0,
                      "diff": [{"type": "coins", "amount": 300}]})"));
    int dashboardUpdates = 0;
    player->Dashboard()->OnDataUpdate += [&](DashboardData*) { ++dashboardUpdates; };
    CompletedMissionUIItem* row = Completed(Rows().at(0));
    ASSERT_TRUE(testsupport::TapObject(row->uiButton->gameObject()));
    // Checked before the wait below, while the claim is still under way.
    EXPECT_EQ(overlay->_infoText->text(), "Redeeming\nthe mission...");
    ASSERT_TRUE(world.RunUntil([&] { return TopPopup() != nullptr; }, 10));

    EXPECT_EQ(server.RequestsTo("POST", "/missions/m2/redeem").front().path, "/missions/m2/redeem");
    EXPECT_EQ(player->Currencies()->coins, 1300);
    toolkit::UIPopup* popup = TopPopup();
    EXPECT_EQ(popup->templateName(), "CurrenciesUpdatePopup");
    EXPECT_EQ(popup->GetLabelText(0)->text(), "Congratulations!");
    EXPECT_EQ(popup->GetLabelText(1)->text(), "was added to your balance");
    EXPECT_EQ(row->uiButton->labelText(), "Claimed!");
    EXPECT_FALSE(row->uiButton->interactable());
    // The dashboard started with three missions left. One claim takes off one and raises a single
    // update, so listeners are not told twice.
    EXPECT_EQ(player->Dashboard()->missions.missions_left, 2);
    EXPECT_EQ(dashboardUpdates, 1);
    EXPECT_EQ(DesignEvents().back(), "missions_screen:mission_redeem:m2");
    // The resource event names the reward type as its item id; the mission's own id appears in the
    // design event above.
    const auto resource = recorders.gameplayAnalytics->Named("resource").back();
    EXPECT_EQ(resource.at("flow"), "Source");
    EXPECT_EQ(resource.at("currency"), "coins");
    EXPECT_EQ(resource.at("amount"), 300);
    EXPECT_EQ(resource.at("item_type"), "Mission");
    EXPECT_EQ(resource.at("item_id"), "coins");
}

// More missions than the screen holds: the player drags the list up to the
// last one, a completed mission, and claims it.
TEST_F(MissionsScreenTest, TheLastOfALongListIsDraggedIntoViewAndClaimed) {
    std::vector<std::string> many;
    // Eight unfinished missions come first, which puts the claimable one at index 8, counted from
    // zero.
    for (int i = 1; i <= 8; ++i)
        many.push_back(Mission("m" + std::to_string(i), 40, false));
    many.push_back(Mission("last", 100, false));
    OpenOn(Page(many));
    server.Script("POST", "/missions/{id}/redeem",
                  ServerAnswer::Json(200, R"({"coins": 1300, "diff": [{"type": "coins", "amount": 300}]})"));
    MissionsScrollAdapter* list = missions->scrollAdapter.get();
    // Makes sure the drag is really needed: if the rows fitted the screen, the last one could be
    // claimed without moving the list.
    ASSERT_GT(list->contentSize(), list->viewportSize() + kRowsBeyondTheScreen);
    const engine::Vector2 centre = testsupport::ScreenCenterOf(list->gameObject());
    toolkit::EventSystem::Drag(centre, {centre.x, centre.y + 1500}, 12);
    world.RunFor(1.0);
    // Null unless the drag brought index 8 into view, so this is the check that the list moved far
    // enough. The message then tells where it stopped.
    auto* holder = list->GetItemViewsHolderIfVisible(8);
    ASSERT_NE(holder, nullptr) << "the list stands at " << list->scrollOffset();
    CompletedMissionUIItem* row = Completed(holder->root->GetComponent<BaseMissionUIItem>());
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(testsupport::TapObject(row->uiButton->gameObject()));
    ASSERT_TRUE(world.RunUntil([&] { return TopPopup() != nullptr; }, 10));
    EXPECT_EQ(server.RequestsTo("POST", "/missions/last/redeem").size(), 1u);
    EXPECT_EQ(row->uiButton->labelText(), "Claimed!");
}

TEST_F(MissionsScreenTest, FailedClaimsLeaveTheMissionUnredeemed) {
    struct Case {
        int status;
        std::string body;
        const char* popup;  // nullptr: none
    };
    // Both failures are logged and leave the mission claimable, but an already redeemed answer
    // stays silent while a server error shows a popup.
    const std::vector<Case> cases = {
        {409, R"({"error": "already_redeemed", "message": "Mission already redeemed"})", nullptr},
        {500, R"({"error": "boom", "message": "Server failure"})", "TwoOptionsRedButtonPopup"},
    };
    OpenOn(Page({Mission("m2", 100, false)}));
    // One row serves both cases, which works because a failed claim leaves it unredeemed and ready
    // to be claimed again.
    CompletedMissionUIItem* row = Completed(Rows().at(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // A new recorder for each case, so the error line of the first can't satisfy the check of
        // the second.
        testsupport::LogRecorder log;
        server.Script("POST", "/missions/{id}/redeem", ServerAnswer::Json(c.status, c.body));
        // The second case starts with the first one's request already counted, so the wait
        // compares with this number instead of zero.
        const std::size_t before = server.RequestsTo("POST", "/missions/m2/redeem").size();
        row->Redeem();
        ASSERT_TRUE(world.RunUntil(
            [&] { return server.RequestsTo("POST", "/missions/m2/redeem").size() > before; }));
        ASSERT_TRUE(world.RunUntilAnswered());
        Settle();
        EXPECT_FALSE(row->Data->redeemed);
        EXPECT_EQ(row->uiButton->labelText(), "Claim Reward");
        EXPECT_EQ(player->Dashboard()->missions.missions_left, 3);
        EXPECT_TRUE(log.Contains("Response exception error: "));
        toolkit::UIPopup* popup = TopPopup();
        if (c.popup == nullptr) {
            EXPECT_EQ(popup, nullptr);
        } else {
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->templateName(), c.popup);
            // Hidden so that a case added after this one doesn't find the old popup on top.
            popup->Hide();
            Settle();
        }
    }
}

TEST_F(MissionsScreenTest, ClaimThatTimesOutOffersToTryAgain) {
    OpenOn(Page({Mission("m2", 100, false)}));
    ServerAnswer dropped = ServerAnswer::Json(200, "{}");
    // The connection is dropped, so the 200 and its body don't reach the client as an answer.
    dropped.dropConnection = true;
    server.Script("POST", "/missions/{id}/redeem", dropped);
    CompletedMissionUIItem* row = Completed(Rows().at(0));
    row->Redeem();
    // The limit is longer than the 10 used elsewhere, as the popup appears only once the client
    // has given up on the request.
    ASSERT_TRUE(world.RunUntil([&] { return TopPopup() != nullptr; }, 40));
    toolkit::UIPopup* popup = TopPopup();
    EXPECT_EQ(popup->GetLabelText(0)->text(), "Connection issue");
    // Replaces the dropped answer before the retry is tapped; otherwise the second request would
    // fail like the first. This answer has no coin total, so the balance must come from the
    // difference: 1000 + 50 = 1050.
    server.Script("POST", "/missions/{id}/redeem",
                  ServerAnswer::Json(200, R"({"diff": [{"type": "coins", "amount": 50}]})"));
    ASSERT_TRUE(testsupport::TapObject(popup->GetButton("retry")->gameObject()));
    ASSERT_TRUE(world.RunUntil([&] { return row->Data && row->Data->redeemed; }, 10));
    // One dropped request and one from the retry button: the client doesn't repeat the claim by
    // itself.
    EXPECT_EQ(server.RequestsTo("POST", "/missions/m2/redeem").size(), 2u);
    EXPECT_EQ(player->Currencies()->coins, 1050);
}

// The 200 status alone settles that the mission is redeemed. With a body that can't be parsed
// there is no amount to add or show, so the wallet stays at 1000 and the problem is just logged.
TEST_F(MissionsScreenTest, UnreadableRewardStillRedeemsTheMissionWithoutAPopup) {
    OpenOn(Page({Mission("m2", 100, false)}));
    server.Script("POST", "/missions/{id}/redeem", ServerAnswer::Json(200, "not json"));
    testsupport::LogRecorder log;
    CompletedMissionUIItem* row = Completed(Rows().at(0));
    row->Redeem();
    ASSERT_TRUE(world.RunUntil([&] { return row->Data && row->Data->redeemed; }, 10));
    Settle();
    EXPECT_EQ(TopPopup(), nullptr);
    EXPECT_TRUE(log.Contains("Mission UI item > Couldn't parse currency data from: not json"));
    EXPECT_EQ(row->uiButton->labelText(), "Claimed!");
    EXPECT_EQ(player->Currencies()->coins, 1000);
}

TEST_F(MissionsScreenTest, UnreadablePageShowsTheInternalErrorWhoseGoBackReturns) {
    // The body arrives with status 200, so the error comes from reading it and not from the
    // request.
    OpenOn("not a page");
    EXPECT_EQ(missions->loadingProgressStatus(), MissionsScreen::ProgressStatus::Error);
    toolkit::UIPopup* popup = TopPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetLabelText(0)->text(), "Whoops!");
    ASSERT_TRUE(testsupport::TapObject(popup->GetButton(1)->gameObject()));
    // Time for the popup and the missions screen to hide and for the opener to come back.
    world.RunFor(2.0);
    EXPECT_FALSE(missions->IsVisible());
    EXPECT_TRUE(opener->IsVisible());
}

TEST_F(MissionsScreenTest, AnswerArrivingAfterTheHideBeganIsDroppedAndLeavesNoOverlay) {
    auto page = server.ScriptHeld("GET", "/missions", ServerAnswer::Json(200, Page({Mission("m1", 40, false)})));
    Open<MissionsScreen>();
    ASSERT_TRUE(world.RunUntil([&] { return page->waiting() == 1; }));
    EXPECT_TRUE(overlay->IsActive());
    // Closed while the server still holds the answer; the screen is hidden before the answer is
    // let go.
    missions->Close();
    world.RunFor(2.0);
    EXPECT_FALSE(missions->IsVisible());
    page->Open();
    // Waits until the answer has really come in. Without this the checks below could pass just
    // because nothing had arrived yet.
    ASSERT_TRUE(world.RunUntil([] { return device::HttpClient::activeTransfers() == 0; }));
    world.RunFor(1.0);
    EXPECT_FALSE(overlay->IsActive());
    // A status still at Processing and a null page show that the late answer was dropped before it
    // changed the screen's state.
    EXPECT_EQ(missions->loadingProgressStatus(), MissionsScreen::ProgressStatus::Processing);
    EXPECT_EQ(missions->missionsPage(), nullptr);
    EXPECT_EQ(TopPopup(), nullptr);
}

TEST_F(MissionsScreenTest, APageOfAnEarlierVisitIsNotMergedIntoTheNext) {
    auto firstVisit = server.ScriptHeld(
        "GET", "/missions", ServerAnswer::Json(200, Page({Mission("m1", 40, false), Mission("m2", 10, false)})));
    Open<MissionsScreen>();
    ASSERT_TRUE(world.RunUntil([&] { return firstVisit->waiting() == 1; }));
    missions->Close();
    world.RunFor(2.0);
    // A second hold keeps the new visit loading, so both answers are outstanding when the old one
    // is released.
    auto secondVisit = server.Hold("GET", "/missions");
    Open<MissionsScreen>();
    ASSERT_TRUE(world.RunUntil([&] { return secondVisit->waiting() == 1; }));
    // The old visit's answer is released first, to arrive while the new visit still waits for its
    // own.
    firstVisit->Open();
    secondVisit->Open();
    ASSERT_TRUE(world.RunUntil([] { return device::HttpClient::activeTransfers() == 0; }));
    world.RunFor(1.0);
    ASSERT_NE(missions->missionsPage(), nullptr);
    // Each visit's page has two missions, so merging the old one would show as four.
    EXPECT_EQ(missions->missionsPage()->items.size(), 2u);
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_FALSE(overlay->IsActive());
}

TEST_F(MissionsScreenTest, LeavingAndReopeningLoadsPageOneIntoAnEmptyList) {
    OpenOn(Page({Mission("m1", 40, false), Mission("m2", 100, false)}));
    ASSERT_EQ(Rows().size(), 2u);
    missions->Close();
    world.RunFor(2.0);
    // Hiding drops the page and the list's missions, so the next visit can't start with old rows.
    EXPECT_EQ(missions->missionsPage(), nullptr);
    EXPECT_TRUE(missions->scrollAdapter->Missions().empty());

    OpenOn(Page({Mission("m9", 10, false)}));
    // Two requests in all: reopening asks the server again instead of reusing the first page.
    EXPECT_EQ(server.RequestsTo("GET", "/missions").size(), 2u);
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0]->titleLabel->text(), "Title m9");
}

TEST_F(MissionsScreenTest, ProgressBarFillsFromZeroOnlyTheFirstTimeARecordIsDrawn) {
    OpenOn(Page({Mission("m1", 60, false, 300, 3, 5)}));
    auto* row = dynamic_cast<ProgressMissionUIItem*>(Rows().at(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->progressor->maxValue(), 5.0f);
    EXPECT_EQ(row->progressor->value(), 3.0f);
    EXPECT_EQ(row->progressText->text(), "3 / 5");
    // The mark is kept on the mission record and not on the row, so it outlives the recycling of
    // rows.
    EXPECT_TRUE(row->Data->IsAnimated);

    // Drawn again (as a recycled row is), the bar stands at its value at once.
    std::shared_ptr<MissionData> mission = row->Data;
    row->Dispose();
    row->SetData(mission);
    EXPECT_FALSE(row->progressor->isAnimating());
    EXPECT_EQ(row->progressor->value(), 3.0f);

    // The same row with a record not drawn before animates again, which shows that the record
    // decides and not the row.
    auto fresh = std::make_shared<MissionData>();
    fresh->progress_current = 4;
    row->SetData(fresh);
    EXPECT_TRUE(row->progressor->isAnimating());
}

// As drawn: the bar is filled from its left end, its whole height, as far as
// the mission has come; the rest of the track shows beyond.
TEST_F(MissionsScreenTest, TheProgressBarIsFilledFromItsLeftEndAsFarAsTheMissionHasCome) {
    OpenOn(Page({Mission("m1", 40, false, 300, 2, 5)}));
    auto* row = dynamic_cast<ProgressMissionUIItem*>(Rows().at(0));
    ASSERT_NE(row, nullptr);
    // A picture taken during the animation would show the bar short of its final length.
    ASSERT_TRUE(world.RunUntil([&] { return !row->progressor->isAnimating(); }, 10));
    engine::GameObject* bar = row->progressor->gameObject();
    const testsupport::Rgba fill =
        testsupport::Opaque(bar->Find("Fill")->GetComponent<toolkit::Image>()->color());
    const testsupport::Rgba track = testsupport::Opaque(bar->GetComponent<toolkit::Image>()->color());
    const engine::TexturePtr picture = testsupport::RenderScreen("missions-bar");
    // Clear of the count written in the bar's middle.
    for (const float across : {0.03f, 0.2f, 0.35f, 0.65f, 0.8f, 0.97f})
        for (const float up : {0.15f, 0.85f}) {
            const testsupport::Rgba seen = testsupport::PixelWithin(*picture, bar, across, up);
            // Progress 2 of 5 fills the bar to 0.4 of its width. The samples at 0.03, 0.2 and 0.35
            // must show the fill and those from 0.65 on the track; none lies close to the edge.
            // The tolerance of 12 allows for small differences in drawing.
            EXPECT_TRUE(testsupport::Near(seen, across < 0.4f ? fill : track, 12))
                << "at " << across << " across, " << up << " up: " << seen;
        }
}

TEST_F(MissionsScreenTest, PictureArrivesFromTheMissionsImageAndShowsInTheRow) {
    ServerAnswer picture;
    picture.contentType = "image/png";
    // An unusual size, 4 by 3, lets the width check below recognise this picture.
    const std::vector<std::uint8_t> png =
        engine::Texture(4, 3, engine::Color{0, 0, 1, 1}).EncodeToPNG();
    picture.body.assign(png.begin(), png.end());
    server.Script("GET", "/pictures/m1.png", picture);
    std::string mission = Mission("m1", 40, false);
    // Inserted just before the closing brace, so the thumbnail becomes the last field of the
    // mission object.
    mission.insert(mission.size() - 1,
                   R"(, "thumbnail": ")" + server.baseUrl() + R"(/pictures/m1.png")");
    OpenOn(Page({mission}));
    BaseMissionUIItem* row = Rows().at(0);
    ASSERT_TRUE(world.RunUntil([&] { return row->mainIconImage->texture() != nullptr; }, 10));
    EXPECT_EQ(row->mainIconImage->texture()->width(), 4);
    EXPECT_TRUE(row->mainIconImage->gameObject()->activeSelf());
    EXPECT_TRUE(row->mainIconBgImage->gameObject()->activeSelf());

    // A disposed row must let go of its picture, or a recycled row could show the previous
    // mission's.
    row->Dispose();
    EXPECT_EQ(row->mainIconImage->texture(), nullptr);
}

TEST_F(MissionsScreenTest, ListAsksForMoreRowsUntilTheNextPageIsAppended) {
    int started = 0;
    int ended = 0;
    // Attached before the screen opens, because the list begins fetching during the first load and
    // that start has to be counted.
    missions->scrollAdapter->StartedFetching += [&] { ++started; };
    missions->scrollAdapter->EndedFetching += [&] { ++ended; };
    // Page 1 of 2 leaves the list incomplete, so it asks for more rows as soon as the first two
    // are in.
    OpenOn(Page({Mission("m1", 40, false), Mission("m2", 100, false)}, 1, 2));
    EXPECT_FALSE(missions->scrollAdapter->loadedAll);
    EXPECT_TRUE(missions->scrollAdapter->fetching);
    EXPECT_EQ(started, 1);  // once: it stays fetching until rows are added

    server.Script("GET", "/missions",
                  ServerAnswer::Json(200, Page({Mission("m3", 100, true)}, 2, 2)));
    missions->LoadData(2);
    ASSERT_TRUE(world.RunUntil([&] { return ended == 1; }, 10));
    EXPECT_EQ(server.RequestsTo("GET", "/missions").back().query, "page=2");
    EXPECT_TRUE(missions->scrollAdapter->loadedAll);
    EXPECT_FALSE(missions->scrollAdapter->fetching);
    // The second page is appended to the first: 2 + 1 = 3 missions.
    EXPECT_EQ(missions->missionsPage()->items.size(), 3u);
    world.RunFor(0.5);
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Completed(Rows()[2])->uiButton->labelText(), "Claimed!");
    // Page 2 of 2 completes the list, so no further fetch is started.
    EXPECT_EQ(started, 1);
}

TEST(MissionRewardSprite, AmountsPickTheirBucket) {
    // The upper bound belongs to its bucket: 300 still gives Coins300 and 301 moves on to
    // Coins1000. An amount above the largest bucket, such as 60000, falls back to plain Coins.
    const std::vector<std::pair<int, std::string>> table = {
        {50, "Coins300"},      {300, "Coins300"},     {301, "Coins1000"}, {5000, "Coins5000"},
        {10000, "Coins10000"}, {50000, "Coins50000"}, {60000, "Coins"},
    };
    for (const auto& [amount, name] : table)
        EXPECT_EQ(BaseMissionUIItem::RewardSpriteName(amount), name) << amount;
}

TEST_F(MissionsScreenTest, RowTakesItsRewardSpriteFromTheAtlas) {
    // 301 lies just past a bucket's edge, so the row must both choose the right name and find that
    // sprite in the atlas.
    OpenOn(Page({Mission("m1", 40, false, 301)}));
    BaseMissionUIItem* row = Rows().at(0);
    ASSERT_NE(row->rewardTypeImage->sprite(), nullptr);
    EXPECT_EQ(row->rewardTypeImage->sprite()->name(), "Coins1000");
}

// A reward of power-ups shows the power-up's picture beside its count, not
// coins; rows of both kinds, progress and completed, and a recycled row.
TEST_F(MissionsScreenTest, ARowShowsThePictureOfTheGoodItRewards) {
    // The first two amounts are counts of power-ups, so the reward type has to be looked at before
    // the amount; the 50 coins fall into the Coins300 bucket.
    OpenOn(Page({Mission("m1", 40, false, 2, 2, 5, "fifty_fifties"),
                 Mission("m2", 100, false, 3, 5, 5, "time_extensions"),
                 Mission("m3", 40, false, 50, 2, 5, "coins")}));
    const std::vector<BaseMissionUIItem*> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    std::vector<std::string> shown;
    for (BaseMissionUIItem* row : rows) {
        ASSERT_NE(row->rewardTypeImage->sprite(), nullptr);
        shown.push_back(row->rewardTypeImage->sprite()->name());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"FiftyFifties", "TimeExtensions", "Coins300"}));

    std::shared_ptr<MissionData> coins = rows[2]->Data;
    rows[0]->Dispose();
    // The row that showed the fifty-fifties picture gets the coins record, so a sprite left over
    // from its earlier use would be caught.
    rows[0]->SetData(coins);
    EXPECT_EQ(rows[0]->rewardTypeImage->sprite()->name(), "Coins300");
}

}  // namespace
