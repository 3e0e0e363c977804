/*
 * Checks skeletal animation from the parsed rig to the drawn picture. SkeletonData holds bones,
 * slots, skins and animations; an AnimationState plays them on tracks and sends notifications as
 * Update moves time on, and Apply puts the pose on a Skeleton. The state tests pass their own time
 * steps and compare a Journal of notifications, order included. The graphic tests let the frame
 * clock drive a SkeletonGraphic and read pixels from the rendered screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Time.h"
#include "support/LogRecorder.h"
#include "support/RenderCheck.h"
#include "support/TestWorld.h"
#include "toolkit/AnimationState.h"
#include "toolkit/Canvas.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Skeleton.h"
#include "toolkit/SkeletonData.h"
#include "toolkit/SkeletonGraphic.h"

namespace {

using toolkit::AnimationState;
using toolkit::SkeletonData;
using toolkit::TrackEntry;
using toolkit::TrackEntryPtr;

// Two boxes on a body bone; "red" recolours the body only, so the head
// shows the default skin's colour. "Punch" lasts 1 s with its impact at
// 0.4 s; "Idle" lasts 0.5 s and lifts the body 10 units half-way.
const char* kRig = R"({
  "defaultMix": 0.2,
  "bones": [{"name": "root"}, {"name": "body", "parent": "root", "x": 0, "y": 20},
            {"name": "head", "parent": "body", "y": 30}],
  "slots": [{"name": "body", "bone": "body", "width": 20, "height": 20},
            {"name": "head", "bone": "head", "width": 10, "height": 10}],
  "skins": [{"name": "default", "attachments": {"body": "#0000FF", "head": "#00FF00"}},
            {"name": "red", "attachments": {"body": "#FF0000"}}],
  "animations": [
    {"name": "Punch", "duration": 1.0,
     "events": [{"name": "punch_impact", "time": 0.4}, {"name": "damage_taken", "time": 0.9}]},
    {"name": "Idle", "duration": 0.5, "events": [{"name": "step", "time": 0.0}],
     "bones": {"body": [{"time": 0, "y": 0}, {"time": 0.25, "y": 10}, {"time": 0.5, "y": 0}]}}
  ]})";

// Parses the rig anew on each call, so tests share no data. A failed parse is reported here with
// its reason, and the null result still goes back to the caller, since a fatal assertion cannot be
// used in a function that returns a value.
toolkit::SkeletonDataPtr Rig() {
    std::string error;
    auto data = SkeletonData::Parse(kRig, &error);
    EXPECT_TRUE(data) << error;
    return data;
}

// Every notification of a state, in order, as "kind:animation[:event]".
struct Journal {
    // The handlers keep a pointer to this journal, so it must not be copied or moved, and the
    // state must not notify after the journal is gone. Declaring it after the state and updating
    // the state only while both live keeps to that.
    explicit Journal(AnimationState& state) {
        state.Start += [this](TrackEntry* e) { lines.push_back("start:" + e->name()); };
        state.Complete += [this](TrackEntry* e) { lines.push_back("complete:" + e->name()); };
        state.Event += [this](TrackEntry* e, const std::string& name) {
            lines.push_back("event:" + e->name() + ":" + name);
        };
    }
    std::vector<std::string> lines;
};

using Lines = std::vector<std::string>;

class SkeletalAnimationTest : public testsupport::WorldTest {};

TEST_F(SkeletalAnimationTest, ReadsBonesSlotsSkinsAndAnimations) {
    auto data = Rig();
    ASSERT_TRUE(data);
    EXPECT_FLOAT_EQ(data->defaultMix, 0.2f);
    ASSERT_EQ(data->bones.size(), 3u);
    // The parent's name has been turned into an index into bones: "body" stands at 1.
    EXPECT_EQ(data->bones[2].parent, 1);
    const SkeletonData::Animation* punch = data->FindAnimation("Punch");
    ASSERT_NE(punch, nullptr);
    EXPECT_FLOAT_EQ(punch->duration, 1.0f);
    ASSERT_EQ(punch->events.size(), 2u);
    EXPECT_EQ(punch->events[0].name, "punch_impact");
    EXPECT_EQ(data->FindAnimation("Kick"), nullptr);
}

TEST_F(SkeletalAnimationTest, BrokenDataIsRefusedWithAReason) {
    struct Case {
        const char* text;
        // Only a part of the expected message, which is searched for, so the parser may add where
        // in the data the trouble lies.
        const char* reason;
    };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"bones": [{"name": "a", "parent": "b"}]})", "parent must be an earlier bone"},
        {R"({"slots": [{"name": "s", "bone": "nope"}]})", "must name a bone"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": [{"name": "k", "attachments": {"t": "#fff"}}]})",
         "must be a slot with a colour"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "shape": "star"}]})",
         "shape must be box, rounded or ellipse"},
        {R"({"animations": [{"name": "A", "duration": -1}]})", "must not be negative"},
        {R"({"animations": [{"duration": 1}]})", "needs a name"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a reason left by the case before cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(SkeletonData::Parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
    std::string error;
    EXPECT_FALSE(SkeletonData::LoadFile(world.dataPath() + "/missing.json", &error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

TEST_F(SkeletalAnimationTest, SkinsChooseTheAttachmentsOnceSlotsAreReset) {
    toolkit::Skeleton skeleton(Rig());
    // Slots are numbered in the order of the rig: 0 is the body, 1 is the head.
    EXPECT_EQ(skeleton.skinName(), "default");
    EXPECT_EQ(skeleton.SlotAttachment(0), engine::Color(0, 0, 1, 1));

    ASSERT_TRUE(skeleton.SetSkin("red"));
    EXPECT_EQ(skeleton.SlotAttachment(0), engine::Color(0, 0, 1, 1));  // until the reset
    // Choosing a skin does not touch the slots; this call makes them take their attachments from
    // it. The head, which "red" does not name, falls back to the default skin.
    skeleton.SetSlotsToSetupPose();
    EXPECT_EQ(skeleton.SlotAttachment(0), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(skeleton.SlotAttachment(1), engine::Color(0, 1, 0, 1));  // from "default"

    // An unknown skin is refused, and the one chosen before stays.
    EXPECT_FALSE(skeleton.SetSkin("purple"));
    EXPECT_EQ(skeleton.skinName(), "red");
}

TEST_F(SkeletalAnimationTest, AOneShotStartsFiresItsEventsCompletesOnceAndHolds) {
    AnimationState state(Rig());
    Journal journal(state);
    TrackEntryPtr punch = state.SetAnimation(0, "Punch", false);
    ASSERT_TRUE(punch);
    EXPECT_TRUE(journal.lines.empty());  // notifications come from updates

    // Passes the impact at 0.4 s but not the damage at 0.9 s.
    state.Update(0.5f);
    EXPECT_EQ(journal.lines, (Lines{"start:Punch", "event:Punch:punch_impact"}));
    // At 1.1 s both the second event and the end are passed, in that order. The 2 s after that add
    // nothing, because a one-shot completes once.
    state.Update(0.6f);
    state.Update(2.0f);
    EXPECT_EQ(journal.lines, (Lines{"start:Punch", "event:Punch:punch_impact",
                                    "event:Punch:damage_taken", "complete:Punch"}));
    // The finished entry stays on the track and its time is held at the duration, so the last pose
    // remains.
    EXPECT_EQ(state.GetCurrent(0), punch);
    EXPECT_FLOAT_EQ(punch->animationTime(), 1.0f);
    EXPECT_FLOAT_EQ(punch->duration(), 1.0f);
    EXPECT_FLOAT_EQ(punch->mixDuration, 0.2f);  // the state's default mix
    EXPECT_EQ(punch->name(), "Punch");
    EXPECT_FALSE(punch->loop);
}

TEST_F(SkeletalAnimationTest, ALoopCompletesAndRepeatsItsEventsEveryCycle) {
    AnimationState state(Rig());
    Journal journal(state);
    state.SetAnimation(0, "Idle", true);
    // The cycles end at 0.5 and 1.0 s. At each end the completion comes before the event at time 0
    // of the next cycle, and a long step skips none of them.
    state.Update(1.2f);  // two whole cycles in one step, and into a third
    EXPECT_EQ(journal.lines, (Lines{"start:Idle", "event:Idle:step", "complete:Idle",
                                    "event:Idle:step", "complete:Idle", "event:Idle:step"}));
}

TEST_F(SkeletalAnimationTest, AQueuedEntryFollowsWhenTheOneBeforeCompletesAfterItsDelay) {
    AnimationState state(Rig());
    Journal journal(state);
    state.SetAnimation(0, "Punch", false);
    TrackEntryPtr idle = state.AddAnimation(0, "Idle", true, 0.3f);
    // Punch ends exactly here. The queued entry becomes current at once but does not start until
    // its delay of 0.3 s has run, so being current and being started are two different things.
    state.Update(1.0f);
    EXPECT_EQ(journal.lines.back(), "complete:Punch");
    EXPECT_EQ(state.GetCurrent(0), idle);
    EXPECT_FALSE(idle->started());
    state.Update(0.29f);
    EXPECT_FALSE(idle->started());
    // 0.29 + 0.02 = 0.31 s since the completion, just past the delay.
    state.Update(0.02f);
    EXPECT_TRUE(idle->started());
    EXPECT_EQ(journal.lines.back(), "event:Idle:step");

    // On an empty track a queued animation plays at once (after its delay).
    state.ClearTrack(0);
    TrackEntryPtr punch = state.AddAnimation(0, "Punch", false, 0);
    EXPECT_EQ(state.GetCurrent(0), punch);
    state.Update(0.01f);
    EXPECT_TRUE(punch->started());
}

TEST_F(SkeletalAnimationTest, BehindALoopTheQueuedEntryWaitsForTheEndOfTheCycle) {
    AnimationState state(Rig());
    Journal journal(state);
    state.SetAnimation(0, "Idle", true);
    state.Update(0.1f);
    state.AddAnimation(0, "Punch", false, 0);
    // The loop is now at 0.4 s, short of its end, so the entry queued without a delay still has to
    // wait.
    state.Update(0.3f);
    EXPECT_EQ(state.GetCurrent(0)->name(), "Idle");
    // The loop's end at 0.5 s is passed on the way to 0.6 s, and Punch takes over there instead of
    // a second cycle.
    state.Update(0.2f);  // the cycle ended at 0.5 s
    EXPECT_EQ(state.GetCurrent(0)->name(), "Punch");
    EXPECT_EQ(journal.lines.back(), "start:Punch");
}

TEST_F(SkeletalAnimationTest, SettingAnAnimationReplacesWithoutCompletingAndDropsTheQueue) {
    AnimationState state(Rig());
    Journal journal(state);
    state.SetAnimation(0, "Punch", false);
    state.AddAnimation(0, "Idle", true, 0);
    state.Update(0.2f);
    // Takes the place of both the running Punch, which gets no completion, and the looping Idle
    // that was queued behind it.
    state.SetAnimation(0, "Idle", false);
    state.Update(0.6f);
    // If the queued loop had survived, this further second would bring another start and more
    // steps into the journal.
    state.Update(1.0f);
    EXPECT_EQ(journal.lines,
              (Lines{"start:Punch", "start:Idle", "event:Idle:step", "complete:Idle"}));
}

TEST_F(SkeletalAnimationTest, TheEmptyAnimationReturnsToTheSetupPoseSilently) {
    // The state and the skeleton share one rig, so the pose that Apply writes fits the bones it is
    // written to.
    auto data = Rig();
    AnimationState state(data);
    toolkit::Skeleton skeleton(data);
    Journal journal(state);
    state.SetAnimation(0, "Idle", true);
    // Half-way through Idle the body's key is 10, which adds to its setup height of 20.
    state.Update(0.25f);
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.BoneWorldPosition(1).y, 30.0f);  // lifted by 10
    journal.lines.clear();

    TrackEntryPtr empty = state.SetEmptyAnimation(0, 0.3f);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->IsEmpty());
    EXPECT_FLOAT_EQ(empty->mixDuration, 0.3f);
    // Only 0.2 s of the 0.3 s mix have passed, yet the body is already back at 20, while the empty
    // entry still holds the track.
    state.Update(0.2f);
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.BoneWorldPosition(1).y, 20.0f);
    EXPECT_EQ(state.GetCurrent(0), empty);
    // With 0.4 s the mix is over and the track becomes empty, without a start or a completion
    // being sent.
    state.Update(0.2f);
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    EXPECT_TRUE(journal.lines.empty());

    // With no mix the track empties at once.
    state.SetAnimation(0, "Punch", false);
    // There is no mix to wait for, so no entry is returned. Punch was never updated, so not even
    // its start is sent.
    EXPECT_EQ(state.SetEmptyAnimation(0, 0), nullptr);
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    state.Update(1.0f);
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(SkeletalAnimationTest, AnUnknownAnimationLeavesTheTrackAsItWas) {
    testsupport::LogRecorder log;
    AnimationState state(Rig());
    TrackEntryPtr idle = state.SetAnimation(0, "Idle", true);
    EXPECT_EQ(state.SetAnimation(0, "Kick", false), nullptr);
    EXPECT_EQ(state.AddAnimation(0, "Kick", false, 0), nullptr);
    EXPECT_EQ(state.GetCurrent(0), idle);
    // One message for setting and one for queueing; both return null and leave the running Idle in
    // place.
    EXPECT_EQ(log.Count("Animation not found: Kick"), 2);
}

TEST_F(SkeletalAnimationTest, ACompletionHandlerCanStopTheLoopFromInsideTheCycle) {
    // How a pulsing button settles: at the end of its cycle the handler turns
    // looping off and removes itself, so the entry stops there.
    AnimationState state(Rig());
    TrackEntryPtr idle = state.SetAnimation(0, "Idle", true);
    int completions = 0;
    // Declared before the handler and captured by reference, because Add returns the delegate only
    // after the handler has been made.
    engine::Delegate<TrackEntry*> settle;
    settle = idle->Complete.Add([&](TrackEntry* entry) {
        ++completions;
        // The entry must look at this flag again after the handlers have run; otherwise it would
        // go on into the next cycle.
        entry->loop = false;
        // Removes the handler while it is being called, so the notification has to put up with
        // changes to its own subscribers.
        entry->Complete.Remove(settle);
    });
    state.Update(0.4f);
    // This step reaches 2.4 s, far enough for four cycle ends. Just the first one counts, and the
    // entry holds at 0.5 s.
    state.Update(2.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(idle->Complete.HasSubscribers());
    EXPECT_FLOAT_EQ(idle->animationTime(), 0.5f);
}

TEST_F(SkeletalAnimationTest, AHandlerThatReplacesTheEntryEndsItsEvents) {
    AnimationState state(Rig());
    Journal journal(state);
    state.SetAnimation(0, "Punch", false);
    // Added after the journal's handlers, so the journal has noted the impact before this one
    // replaces the entry.
    state.Event += [&](TrackEntry*, const std::string& name) {
        if (name == "punch_impact")
            state.SetAnimation(0, "Idle", true);
    };
    // The replacement comes at 0.4 s and Idle gets the remaining 0.6 s of the step: one whole
    // cycle and the start of a second. Punch sends neither its later event nor a completion.
    state.Update(1.0f);
    EXPECT_EQ(journal.lines, (Lines{"start:Punch", "event:Punch:punch_impact", "start:Idle",
                                    "event:Idle:step", "complete:Idle", "event:Idle:step"}));
}

// The graphic moves its state with the frame clock and draws the pose.
class SkeletonGraphicTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        // With a screen of 100 x 100, skeleton units, screen units and picture pixels match one to
        // one in the drawing tests.
        engine::Screen::SetResolution(100, 100);
        auto* canvas = toolkit::RectTransform::Create("Canvas");
        canvas->gameObject()->AddComponent<toolkit::Canvas>();
        // Pivot at the bottom-left corner: skeleton (0, 0) is screen (10, 10).
        graphic = testsupport::RectAt("Rig", canvas->gameObject(), 10, 10, 80, 80)
                      ->gameObject()
                      ->AddComponent<toolkit::SkeletonGraphic>();
        graphic->SetSkeletonData(Rig());
    }
    toolkit::SkeletonGraphic* graphic = nullptr;
};

TEST_F(SkeletonGraphicTest, PlaysOnTheFrameClockScaledByTimeScale) {
    TrackEntryPtr punch = graphic->animationState()->SetAnimation(0, "Punch", false);
    int completions = 0;
    graphic->animationState()->Complete += [&](TrackEntry*) { ++completions; };
    graphic->timeScale = 2;
    // At double speed 0.45 s plays 0.9 s of the 1 s Punch, and the next 0.1 s brings it to 1.1 s,
    // past the end.
    world.RunFor(0.45);
    EXPECT_EQ(completions, 0);
    world.RunFor(0.1);
    EXPECT_EQ(completions, 1);

    // Game time stops with the time scale; unscaled graphics go on.
    TrackEntryPtr idle = graphic->animationState()->SetAnimation(0, "Idle", true);
    engine::Time::set_timeScale(0);
    world.RunFor(0.2);
    EXPECT_FLOAT_EQ(idle->trackTime(), 0);
    graphic->unscaledTime = true;
    world.RunFor(0.2);
    // The graphic's own scale of 2 still applies, so 0.2 s gives about 0.4 s of track time. The
    // lower bound leaves room for whole frames.
    EXPECT_GT(idle->trackTime(), 0.3f);
}

TEST_F(SkeletonGraphicTest, DrawsEachSlotAsABoxOfItsSkinColour) {
    using testsupport::PixelAt;
    using testsupport::Rgba;
    // The body box is centred on its bone, 20 above the origin: screen
    // (10, 30) from the bottom; the head 30 higher. Rows count from the top.
    auto picture = testsupport::RenderScreen("skeleton");
    EXPECT_EQ(PixelAt(*picture, 10, 100 - 30), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(*picture, 10, 100 - 60), (Rgba{0, 255, 0, 255}));
    // The body is 20 wide and reaches 10 units from its bone, so a pixel 30 units to the right is
    // outside it.
    EXPECT_NE(PixelAt(*picture, 40, 100 - 30), (Rgba{0, 0, 255, 255}));  // nothing beside it

    graphic->skeleton()->SetSkin("red");
    graphic->skeleton()->SetSlotsToSetupPose();
    picture = testsupport::RenderScreen("skeleton-red");
    EXPECT_EQ(PixelAt(*picture, 10, 100 - 30), (Rgba{255, 0, 0, 255}));
}

// Three 24 x 24 slots side by side, one of each shape, all blue: the
// corners tell the shapes apart, the middles are all filled.
TEST_F(SkeletonGraphicTest, DrawsEachSlotInItsShape) {
    using testsupport::PixelAt;
    using testsupport::Rgba;
    std::string error;
    auto shapes = SkeletonData::Parse(R"({
      "bones": [{"name": "root"}, {"name": "a", "parent": "root", "x": 12, "y": 12},
                {"name": "b", "parent": "root", "x": 42, "y": 12},
                {"name": "c", "parent": "root", "x": 72, "y": 12}],
      "slots": [{"name": "box", "bone": "a", "width": 24, "height": 24},
                {"name": "rounded", "bone": "b", "width": 24, "height": 24, "shape": "rounded"},
                {"name": "ellipse", "bone": "c", "width": 24, "height": 24, "shape": "ellipse"}],
      "skins": [{"name": "default",
                 "attachments": {"box": "#0000FF", "rounded": "#0000FF", "ellipse": "#0000FF"}}]
    })", &error);
    ASSERT_TRUE(shapes) << error;
    // Replaces the rig that SetUp gave to the graphic.
    graphic->SetSkeletonData(shapes);
    auto picture = testsupport::RenderScreen("skeleton-shapes");
    // Each slot spans 24 units from screen x = left, y = 10 from the bottom;
    // rows count from the top. Corner: a pixel in; near the corner: 3 in.
    struct Case {
        const char* slot;
        int left;
        bool cornerFilled;
        bool nearCornerFilled;
    };
    const Rgba blue{0, 0, 255, 255};
    // The left edge is the origin at 10 plus the bone's x less half the width: 10 + 42 - 12 = 40
    // for the rounded slot.
    for (const Case c : {Case{"box", 10, true, true}, Case{"rounded", 40, false, true},
                         Case{"ellipse", 70, false, false}}) {
        EXPECT_EQ(PixelAt(*picture, c.left + 12, 100 - 22), blue) << c.slot;
        EXPECT_EQ(PixelAt(*picture, c.left + 1, 100 - 12) == blue, c.cornerFilled) << c.slot;
        // This pixel's centre is 8.5 units from the slot's middle on both axes, which is 12.02
        // away. That is just beyond the ellipse's radius of 12, so it is not solid blue, while the
        // small corner of the rounded shape has already filled it.
        EXPECT_EQ(PixelAt(*picture, c.left + 3, 100 - 14) == blue, c.nearCornerFilled) << c.slot;
    }
}

}  // namespace
