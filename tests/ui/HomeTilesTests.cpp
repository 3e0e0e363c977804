/*
 * Runs the home screen tiles, their controller and the count badges in a simulated world and
 * checks what a player would see: label texts, view visibility and active objects. The fixtures
 * build each widget in code, set its references and then let the world run, since fades, countdown
 * ticks and the delayed character loop advance only inside RunFrames and RunFor. Dashboard data
 * reaches the tiles through the controller's SetData, or through CallDataUpdate on a record that
 * is already bound. Chat counts come through a static ChatManager event, so its handlers outlive a
 * single fixture unless the badges remove them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "data/DashboardData.h"
#include "data/DateTime.h"
#include "data/TopicData.h"
#include "data/TournamentData.h"
#include "engine/GameObject.h"
#include "game/TopicUIItem.h"
#include "social/ChatManager.h"
#include "support/LogRecorder.h"
#include "support/UiTest.h"
#include "toolkit/Image.h"
#include "toolkit/Text.h"
#include "toolkit/TweenAnimation.h"
#include "toolkit/UIView.h"
#include "toolkit/ViewAnimation.h"
#include "ui/Badge.h"
#include "ui/DateTimeTimer.h"
#include "ui/FormatLabel.h"
#include "ui/HomeScreenButton.h"
#include "ui/HomeScreenButtonsController.h"
#include "ui/NotificationUIItem.h"
#include "ui/TopicHomeScreenButton.h"

namespace {

using namespace std::chrono_literals;
using toolkit::VisibilityState;

// Seconds for one fade. The tests wait 0.5 s after a show or hide, twice this length, before they
// read visibility; a longer fade needs longer waits.
constexpr float kFade = 0.25f;

// A negative span gives a moment in the past, as -1h does for the ended tournament. The cast cuts
// the clock to whole milliseconds, so the result can lie just under one millisecond early.
DateTime FromNow(std::chrono::milliseconds span) {
    const auto now =
        std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    return DateTime(now + span);
}

class HomeTilesTest : public testsupport::UiTest {
protected:
    // A fading view on a new object under the canvas; hidden.
    toolkit::UIView* View(const std::string& name, engine::GameObject* parent = nullptr) {
        // Without a parent the object goes directly under the canvas.
        toolkit::RectTransform* rt = Box(name.c_str(), parent ? parent : canvas->gameObject(), 0,
                                         0, 100, 100);
        toolkit::ViewAnimation fade;
        fade.fade.enabled = true;
        fade.fade.duration = kFade;
        auto* view = rt->gameObject()->AddComponent<toolkit::UIView>();
        view->set_viewName(name);
        view->set_showAnimation(fade);
        view->set_hideAnimation(fade);
        // Starting from the hidden state means that a later Visible can only come from a show made
        // by the test or the code it drives.
        view->SetHiddenWithoutNotify();
        return view;
    }

    // The designed text is what a FormatLabel on the same object later uses as its template, so it
    // is set here, before that label is added.
    toolkit::Text* Label(const std::string& name, engine::GameObject* parent,
                         const std::string& designed = "") {
        auto* text = engine::GameObject::Create(name, parent)->AddComponent<toolkit::Text>();
        text->set_text(designed);
        return text;
    }

    // A tile with a value template and a frame; its object starts inactive so
    // that its references are set before it wakes, as in a scene.
    template <typename Tile>
    Tile* MakeTile(const std::string& name, const std::string& designed) {
        toolkit::UIView* view = View(name);
        engine::GameObject* go = view->gameObject();
        go->SetActive(false);
        Tile* tile = go->AddComponent<Tile>();
        tile->view = view;
        toolkit::Text* text = Label("Value", go, designed);
        auto* label = text->gameObject()->AddComponent<FormatLabel>();
        label->label = text;
        tile->valueLabel = label;
        // Tests read this object's active flag: on while the tile has dashboard data, off after a
        // null dashboard.
        tile->infoLabelObject = engine::GameObject::Create("Info", go);
        go->SetActive(true);
        return tile;
    }

    // The object stays active while the references are set, unlike a tile or a chat badge, so the
    // badge must not be used before this returns.
    Badge* MakeBadge() {
        toolkit::UIView* view = View("Badge");
        auto* badge = view->gameObject()->AddComponent<Badge>();
        badge->view = view;
        badge->label = Label("Count", view->gameObject());
        return badge;
    }
};

class TilesControllerTest : public HomeTilesTest {
protected:
    void SetUp() override {
        // The value replaces {0}, so 3 missions read "3 left".
        missions = MakeTile<HomeScreenButton>("Missions", "{0} left");
        daily = MakeTile<HomeScreenButton>("Daily", "{0} wins");
        character = MakeTile<HomeScreenButton>("Character", "");
        tournament = MakeTile<TopicHomeScreenButton>("Tournament", "{0}");
        engine::GameObject* go = tournament->gameObject();
        // MakeTile returns an active tile. It goes inactive again so that the topic item and the
        // countdown have their references before they wake.
        go->SetActive(false);
        tournament->topicItem = engine::GameObject::Create("Topic", go)->AddComponent<TopicUIItem>();
        // The countdown writes to the same Text as the value label, so Value(tournament) reads the
        // remaining time as well as "Ended" and "Coming".
        toolkit::Text* countdownText = tournament->valueLabel->gameObject()->GetComponent<toolkit::Text>();
        tournament->countdown = countdownText->gameObject()->AddComponent<DateTimeTimer>();
        tournament->countdown->label = countdownText;
        go->SetActive(true);

        controller = engine::GameObject::Create("Tiles")->AddComponent<HomeScreenButtonsController>();
        controller->missionsTile = missions;
        controller->dailyChallengeTile = daily;
        controller->characterTile = character;
        controller->tournamentTile = tournament;
        // The loop can deduce the list's type only if its elements share one type, hence the cast
        // of the derived tournament pointer.
        for (HomeScreenButton* tile : {character, daily, missions,
                                       static_cast<HomeScreenButton*>(tournament)})
            controller->tileViews.push_back(tile->view);
        world.RunFrames(1);  // tiles start
    }

    // Reads the Text component and not the FormatLabel, so the result includes the filled
    // template.
    std::string Value(HomeScreenButton* tile) const {
        return tile->valueLabel->gameObject()->GetComponent<toolkit::Text>()->text();
    }
    // Sets no tournament, and the tournament tile stays inactive until a test assigns one to the
    // record.
    static std::shared_ptr<DashboardData> Dashboard(int missionsLeft, int wins) {
        auto data = std::make_shared<DashboardData>();
        data->missions.missions_left = missionsLeft;
        data->daily_challenge.wins = wins;
        return data;
    }
    // The topic is an empty record; the countdown test only compares its pointer with the one the
    // tile passed on.
    static std::shared_ptr<TournamentData> Tournament(const DateTime& endsAt) {
        auto tournament = std::make_shared<TournamentData>();
        tournament->topic = std::make_shared<TopicData>();
        tournament->ends_at = endsAt;
        return tournament;
    }

    HomeScreenButton* missions = nullptr;
    HomeScreenButton* daily = nullptr;
    HomeScreenButton* character = nullptr;
    TopicHomeScreenButton* tournament = nullptr;
    HomeScreenButtonsController* controller = nullptr;
};

TEST_F(TilesControllerTest, ADashboardFillsTheTemplatesAndAFailedOneLeavesTilesEmpty) {
    controller->SetData(Dashboard(3, 2));
    EXPECT_EQ(Value(missions), "3 left");
    EXPECT_EQ(Value(daily), "2 wins");
    EXPECT_TRUE(missions->infoLabelObject->activeSelf());
    EXPECT_TRUE(daily->infoLabelObject->activeSelf());
    EXPECT_FALSE(tournament->gameObject()->activeSelf());

    // A null record stands for a failed load. The template is then filled with an empty value, so
    // "{0} left" becomes " left", and the info objects go off.
    controller->SetData(nullptr);
    EXPECT_EQ(Value(missions), " left");
    EXPECT_FALSE(missions->infoLabelObject->activeSelf());
    EXPECT_FALSE(daily->infoLabelObject->activeSelf());
    EXPECT_FALSE(tournament->gameObject()->activeSelf());
}

TEST_F(TilesControllerTest, RebindingOneRecordKeepsOneSubscriptionAndEachUpdateRedrawsOnce) {
    auto data = Dashboard(1, 0);
    // Binding the same record three times must not stack handlers; without that rule the count
    // below would be 3 and one update would redraw three times.
    for (int i = 0; i < 3; ++i)
        controller->SetData(data);
    EXPECT_EQ(data->OnDataUpdate.Count(), 1u);
    for (int left = 4; left < 7; ++left) {
        data->missions.missions_left = left;
        // The record is changed in place and the controller is not called, so the new text proves
        // that its handler ran.
        data->CallDataUpdate();
        EXPECT_EQ(Value(missions), std::to_string(left) + " left");
        // Checked after each update too, because a redraw that subscribed again would raise the
        // count step by step.
        EXPECT_EQ(data->OnDataUpdate.Count(), 1u);
    }

    // A new record moves the subscription; hiding drops it.
    auto next = Dashboard(9, 9);
    controller->SetData(next);
    EXPECT_EQ(data->OnDataUpdate.Count(), 0u);
    EXPECT_EQ(next->OnDataUpdate.Count(), 1u);
    controller->Hide();
    EXPECT_EQ(next->OnDataUpdate.Count(), 0u);
    EXPECT_EQ(controller->data(), nullptr);
}

TEST_F(TilesControllerTest, TheShowRoutineShowsActiveTilesAndStartsTheCharacterLoopASecondLater) {
    toolkit::TweenAnimationSettings pulse;
    pulse.kind = toolkit::TweenAnimationSettings::Kind::Scale;
    // An end value other than 1 makes a loop that was left halfway visible in the scale checked at
    // the end.
    pulse.endValue = {1.2f, 1.2f, 1.2f};
    pulse.loops = -1;
    // With autoPlay off the animation starts only when the controller starts it, so isPlaying
    // shows how far the show routine has come.
    pulse.autoPlay = false;
    auto* loop = character->gameObject()->AddComponent<toolkit::TweenAnimation>();
    loop->settings = pulse;
    character->loopAnimation = loop;
    world.RunFrames(1);

    controller->SetData(Dashboard(1, 1));
    // Long enough for the 0.25 s fades, but short of the second after which the character loop
    // starts.
    world.RunFor(0.5);
    EXPECT_EQ(missions->view->visibility(), VisibilityState::Visible);
    EXPECT_EQ(tournament->view->visibility(), VisibilityState::NotVisible);  // inactive tile
    EXPECT_FALSE(loop->isPlaying());
    // Together 1.1 s since SetData, just past the loop's delay.
    world.RunFor(0.6);
    EXPECT_TRUE(loop->isPlaying());

    // A finished hide leaves the loop at its start, paused.
    controller->Hide();
    world.RunFor(0.5);
    EXPECT_EQ(character->view->visibility(), VisibilityState::NotVisible);
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_FLOAT_EQ(character->gameObject()->transform().localScale().x, 1.0f);
}

TEST_F(TilesControllerTest, TheTournamentTileCountsDownShowsEndedOrComing) {
    auto data = Dashboard(0, 0);
    // The remaining time is 1h 29m 59.5s and the label shows whole seconds, so it reads 59. The
    // half second keeps a slow setup from crossing into the next second.
    data->tournament = Tournament(FromNow(90min - 500ms));
    controller->SetData(data);
    EXPECT_TRUE(tournament->gameObject()->activeSelf());
    EXPECT_EQ(tournament->topicItem->topic(), data->tournament->topic);
    EXPECT_EQ(Value(tournament), "1h:29m:59s");
    world.RunFor(1.0);
    EXPECT_EQ(Value(tournament), "1h:29m:58s");

    data->tournament = Tournament(FromNow(-1h));
    // The bound record now holds a past end. The running countdown has to stop as well, or its
    // next tick would write over "Ended".
    data->CallDataUpdate();
    EXPECT_EQ(Value(tournament), "Ended");
    EXPECT_FALSE(tournament->countdown->IsRunning());

    // A default DateTime means that no end is known, which the tile shows as "Coming".
    data->tournament = Tournament(DateTime{});
    data->CallDataUpdate();
    EXPECT_EQ(Value(tournament), "Coming");
}

TEST_F(TilesControllerTest, AnExpiringCountdownShowsEndedAndLogsIt) {
    // Created before the countdown starts so that it is listening when the timer expires.
    testsupport::LogRecorder log;
    auto data = Dashboard(0, 0);
    data->tournament = Tournament(FromNow(2s));
    controller->SetData(data);
    // One second more than the countdown needs. "Ended" comes from the expiry here, as no data
    // update follows.
    world.RunFor(3.0);
    EXPECT_EQ(Value(tournament), "Ended");
    EXPECT_TRUE(log.Contains("Tournament timer has expired!"));
}

TEST_F(HomeTilesTest, ABadgeTakesItsValueHiddenAndShowsOnlyFromOne) {
    Badge* badge = MakeBadge();
    // The text changes although the badge is hidden; only Show makes it visible.
    badge->SetValue(5);
    world.RunFor(0.5);
    EXPECT_EQ(badge->label->text(), "5");
    EXPECT_EQ(badge->view->visibility(), VisibilityState::NotVisible);
    badge->Show();
    world.RunFor(0.5);
    EXPECT_EQ(badge->view->visibility(), VisibilityState::Visible);

    badge->Hide(true);
    // With a value of 0 the following Show has no effect, so the badge stays hidden.
    badge->SetValue(0);
    badge->Show();
    world.RunFor(0.5);
    EXPECT_EQ(badge->view->visibility(), VisibilityState::NotVisible);
}

class ChatBadgeTest : public HomeTilesTest {
protected:
    // The message type has to be set before activation, because the badge picks its event when it
    // wakes. The automatic flag decides whether a positive count shows the badge without a call to
    // Show.
    NotificationUIItem* MakeChatBadge(bool automatic) {
        toolkit::UIView* view = View("ChatBadge");
        engine::GameObject* go = view->gameObject();
        go->SetActive(false);
        auto* badge = go->AddComponent<NotificationUIItem>();
        badge->view = view;
        badge->label = Label("Count", go);
        badge->messageType = MessageData::MessageType::ChatMessageReceived;
        badge->automaticShowControl = automatic;
        go->SetActive(true);
        return badge;
    }
};

TEST_F(ChatBadgeTest, ACountWhileShowingIsNotAllowedWaitsForShow) {
    NotificationUIItem* badge = MakeChatBadge(false);
    ChatManager::OnCachedMessagesCountChange.Invoke(2);
    world.RunFor(0.5);
    EXPECT_EQ(badge->label->text(), "2");
    EXPECT_EQ(badge->view->visibility(), VisibilityState::NotVisible);

    // Show uses the count received while the badge was hidden, so no new event is needed.
    badge->Show();
    world.RunFor(0.5);
    EXPECT_EQ(badge->view->visibility(), VisibilityState::Visible);

    // A count of zero hides a visible badge without a call to Hide.
    ChatManager::OnCachedMessagesCountChange.Invoke(0);
    world.RunFor(0.5);
    EXPECT_EQ(badge->view->visibility(), VisibilityState::NotVisible);
    EXPECT_EQ(badge->counter(), 0);
}

TEST_F(ChatBadgeTest, TheAutomaticControlShowsOnEveryPositiveCountAndOtherKindsOnlyCount) {
    NotificationUIItem* automatic = MakeChatBadge(true);
    ChatManager::OnCachedMessagesCountChange.Invoke(1);
    world.RunFor(0.5);
    EXPECT_EQ(automatic->view->visibility(), VisibilityState::Visible);

    // Built by hand because it needs another message type and a designed "-", which would be
    // overwritten if a chat count reached it.
    toolkit::UIView* view = View("OtherBadge");
    view->gameObject()->SetActive(false);
    auto* other = view->gameObject()->AddComponent<NotificationUIItem>();
    other->view = view;
    other->label = Label("Count", view->gameObject(), "-");
    other->messageType = MessageData::MessageType::Rewarded;
    view->gameObject()->SetActive(true);
    ChatManager::OnCachedMessagesCountChange.Invoke(3);
    EXPECT_EQ(other->label->text(), "-");  // not subscribed at all
    // No count has arrived, so even a direct Show leaves it hidden.
    other->Show();
    world.RunFor(0.5);
    EXPECT_EQ(other->view->visibility(), VisibilityState::NotVisible);
}

TEST_F(ChatBadgeTest, ADestroyedBadgeLeavesNoHandlerOnTheChatEvent) {
    NotificationUIItem* badge = MakeChatBadge(false);
    // No frame has run yet, so the badge subscribes on activation. The exact count also relies on
    // badges of earlier tests having left the static event.
    EXPECT_EQ(ChatManager::OnCachedMessagesCountChange.Count(), 1u);
    engine::Object::Destroy(badge->gameObject());
    // Gives the destruction time to take effect before the handlers are counted.
    world.RunFrames(2);
    EXPECT_EQ(ChatManager::OnCachedMessagesCountChange.Count(), 0u);
    // A handler left behind would run on a destroyed badge here.
    ChatManager::OnCachedMessagesCountChange.Invoke(4);
}

}  // namespace
