/*
 * Checks tweens by running a simulated world in fixed frames and comparing the animated values
 * with results worked out by hand or from separately written ease equations. Tweens start when
 * they are made and then advance with the world's frames, so a test sets one up, runs some time
 * and reads the object. The cases go from single tweens with eases, loops and delays to sequences,
 * then to stopping, destroyed targets and callbacks that change the set of tweens, and end with
 * widget tweens.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "support/TestWorld.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Tweens.h"
#include "toolkit/WidgetTweens.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using toolkit::Ease;
using toolkit::LoopType;
using toolkit::RectTransform;
using toolkit::Tweens;
using toolkit::WidgetTweens;

// Frames of an eighth of a second add up to exact times.
constexpr double kStep = 0.125;

class TweenTest : public testsupport::WorldTest {
protected:
    void Run(double seconds) { world.RunFor(seconds, kStep); }
    GameObject* object = GameObject::Create("Box");
};

// The equations as written in the literature, apart from the code under test.
constexpr double kOvershoot = 1.70158;
// Works from the end backwards, with u going from -1 to 0. The bracket turns positive near the
// end, which lifts the result above 1: at t = 0.75, u is -0.25 and the result is about 1.064.
double OutBack(double t) {
    const double u = t - 1;
    return u * u * ((kOvershoot + 1) * u + kOvershoot) + 1;
}
// Two parabolas that meet at 0.5, where both give 0.5. The second mirrors the first, so 0.25 gives
// 0.125 and 0.75 gives 0.875.
double InOutQuad(double t) {
    return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}
double OutSine(double t) {
    return std::sin(t * M_PI / 2);
}

struct LoopCase {
    std::string name;
    Ease ease;
    // -1 repeats without end.
    int loops;
    LoopType loopType;
    double at;        // seconds after the start
    double expected;  // x of a 0 -> 10 move over 1 s
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages; it has to
// stay in the namespace of LoopCase.
void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the world fixture with the table's parameter, so every row gets a fresh world and a fresh
// object at x = 0.
class TweenLoopTable : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTable, HitsTheValueOfItsEquation) {
    const LoopCase& c = GetParam();
    Tweens::LocalMoveX(object, 10, 1)->SetEase(c.ease)->SetLoops(c.loops, c.loopType);
    Run(c.at);
    EXPECT_NEAR(object->transform().localPosition().x, c.expected, 1e-4) << c.name;
}

// A backward yoyo loop reads the equation from its far end: 1.25 s is 0.25 into the second loop,
// so the value is that of 0.75. An incremental loop starts where the last one ended, giving 10 +
// 2.5 at 1.25 s. The endless yoyo at 5.25 s is in its sixth loop, which runs backward, hence 7.5.
INSTANTIATE_TEST_SUITE_P(
    Eases, TweenLoopTable,
    ::testing::Values(
        LoopCase{"OutBack early", Ease::OutBack, 1, LoopType::Restart, 0.25, 10 * OutBack(0.25)},
        LoopCase{"OutBack overshoots", Ease::OutBack, 1, LoopType::Restart, 0.625,
                 10 * OutBack(0.625)},
        LoopCase{"OutBack ends on target", Ease::OutBack, 1, LoopType::Restart, 1.0, 10},
        LoopCase{"yoyo forward", Ease::InOutQuad, 2, LoopType::Yoyo, 0.375, 10 * InOutQuad(0.375)},
        LoopCase{"yoyo backward", Ease::InOutQuad, 2, LoopType::Yoyo, 1.25, 10 * InOutQuad(0.75)},
        LoopCase{"yoyo back home", Ease::InOutQuad, 2, LoopType::Yoyo, 2.5, 0},
        LoopCase{"restart second loop", Ease::OutSine, 3, LoopType::Restart, 1.5,
                 10 * OutSine(0.5)},
        LoopCase{"incremental second loop", Ease::Linear, 2, LoopType::Incremental, 1.25, 12.5},
        LoopCase{"endless yoyo", Ease::Linear, -1, LoopType::Yoyo, 5.25, 7.5}),
    [](const auto& info) {
        // Test names allow no spaces, so "yoyo back home" becomes "yoyo_back_home". Rows need
        // names that still differ after this replacement.
        std::string name = info.param.name;
        // The cast in the test below matters because isalnum is undefined for negative values
        // other than EOF, which a plain char may hold.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(Ease, EveryEquationRunsFromZeroToOneAndIsNamed) {
    // Walks the enum by number, so it relies on Linear being first, InOutBounce last and no gaps
    // between them. An ease added outside that range would go unchecked.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const auto ease = static_cast<Ease>(e);
        EXPECT_NEAR(toolkit::EaseValue(ease, 0), 0, 1e-6) << toolkit::ToString(ease);
        EXPECT_NEAR(toolkit::EaseValue(ease, 1), 1, 1e-6) << toolkit::ToString(ease);
        EXPECT_EQ(toolkit::EaseFromName(toolkit::ToString(ease)), ease);
    }
    // An unknown name gives an empty optional, not some default ease.
    EXPECT_EQ(toolkit::EaseFromName("NoSuchEase"), std::nullopt);
}

TEST_F(TweenTest, OutBackScaleOvershootsAndSettles) {
    Tweens::Scale(object, 2, 0.5)->SetEase(Ease::OutBack);
    Run(0.375);
    // The scale goes from 1 to 2, so the equation's value is added to 1. At 0.375 of 0.5 s the
    // time is 0.75 and the scale about 2.064, above its target.
    const double expected = 1 + OutBack(0.75);
    EXPECT_NEAR(object->transform().localScale().x, expected, 1e-4);
    EXPECT_GT(object->transform().localScale().y, 2.0f);
    Run(0.25);
    // The end is compared exactly: the last step sets the target itself, with no rounding left
    // from the ease.
    EXPECT_EQ(object->transform().localScale(), (Vector3{2, 2, 2}));
}

TEST_F(TweenTest, TimeScaleZeroStandsStillUnlessUnscaled) {
    GameObject* realTime = GameObject::Create("RealTime");
    Tweens::LocalMoveX(object, 10, 1)->SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on real time, as the last argument of the second DelayedCall
    // does for its delay.
    Tweens::LocalMoveX(realTime, 10, 1)->SetEase(Ease::Linear)->SetUpdate(true);
    bool gameDelayFired = false;
    bool realDelayFired = false;
    Tweens::DelayedCall(0.25, [&] { gameDelayFired = true; });
    Tweens::DelayedCall(
        0.25, [&] { realDelayFired = true; }, true);

    engine::Time::set_timeScale(0);
    Run(0.5);
    EXPECT_EQ(object->transform().localPosition().x, 0);
    EXPECT_FALSE(gameDelayFired);
    EXPECT_NEAR(realTime->transform().localPosition().x, 5, 1e-4);
    EXPECT_TRUE(realDelayFired);

    engine::Time::set_timeScale(1);
    Run(0.25);
    // Only the 0.25 s since the scale came back count; the standstill is not made up for.
    EXPECT_NEAR(object->transform().localPosition().x, 2.5, 1e-4);
    EXPECT_TRUE(gameDelayFired);
}

TEST_F(TweenTest, KillingTheTargetsTweensStopsThemWhereTheyAre) {
    bool completed = false;
    auto move = Tweens::LocalMoveX(object, 10, 1)->SetEase(Ease::Linear)->OnComplete([&] {
        completed = true;
    });
    Tweens::Scale(object, 3, 1)->SetEase(Ease::Linear);
    GameObject* other = GameObject::Create("Other");
    Tweens::LocalMoveX(other, 10, 1)->SetEase(Ease::Linear);

    Run(0.5);
    // Counts the move and the scale on this object. The tween on the other object is neither
    // counted nor stopped, and reaches 10 below.
    EXPECT_EQ(Tweens::Kill(object), 2);
    Run(1);
    EXPECT_NEAR(object->transform().localPosition().x, 5, 1e-4);
    EXPECT_NEAR(object->transform().localScale().x, 2, 1e-4);
    EXPECT_FALSE(move->IsActive());
    // A plain kill leaves the values halfway and does not run OnComplete; killing with completion,
    // tested next, does both the jump and the call.
    EXPECT_FALSE(completed);
    EXPECT_FALSE(Tweens::IsTweening(object, true));
    EXPECT_EQ(other->transform().localPosition().x, 10);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
    bool completed = false;
    Tweens::LocalMoveX(object, 10, 1)->OnComplete([&] { completed = true; });
    Run(0.25);
    // The second argument asks for completion first: from a quarter of the way the value goes
    // straight to 10, within this call.
    Tweens::Kill(object, true);
    EXPECT_EQ(object->transform().localPosition().x, 10);
    EXPECT_TRUE(completed);
}

// A component whose value a tween writes, to see writes after destruction.
struct Gauge : engine::Component {
    float value = 0;
    int writes = 0;
};

TEST_F(TweenTest, ADestroyedTargetIsNeverTouchedAgain) {
    auto* gauge = object->AddComponent<Gauge>();
    int updates = 0;
    // The getter and setter are plain functions, so the last argument is what ties the tween to
    // the component and ends it when that is destroyed.
    auto tween = Tweens::To<float>([gauge] { return gauge->value; },
                                   [gauge](float v) {
                                       gauge->value = v;
                                       ++gauge->writes;
                                   },
                                   1.0f, 1, gauge)
                     ->OnUpdate([&] { ++updates; });
    Run(0.25);
    engine::Object::Destroy(object);
    world.RunFrames(1, kStep);  // destruction happens at the end of this frame
    const int writesBefore = gauge->writes;
    const int updatesBefore = updates;
    Run(1);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(updates, updatesBefore);
    // Two frames in the first 0.25 s and one more in the frame of the destruction, which still
    // writes because the object goes only at its end.
    EXPECT_EQ(writesBefore, 3);
    tween->Complete();  // a held handle of a stopped tween does nothing
}

TEST_F(TweenTest, SequencePlacesTweensOnOneTimeline) {
    std::vector<std::string> calls;
    auto sequence = Tweens::NewSequence();
    // Append goes to the end of the timeline and Join to the start of the tween appended last. The
    // first move takes 0 to 1, the interval lasts until 1.5 where the callback sits, the way back
    // takes 1.5 to 2.5 and the scale 1.5 to 2. Insert positions count from the start, whatever was
    // added before.
    sequence->Append(Tweens::LocalMoveX(object, 10, 1)->SetEase(Ease::Linear))
        ->AppendInterval(0.5)
        ->AppendCallback([&] { calls.push_back("after interval"); })
        ->Append(Tweens::LocalMoveX(object, 0, 1)->SetEase(Ease::Linear))
        ->Join(Tweens::Scale(object, 2, 0.5)->SetEase(Ease::Linear))
        ->InsertCallback(0.25, [&] { calls.push_back("at 0.25"); });
    sequence->OnComplete([&] { calls.push_back("done"); });
    EXPECT_DOUBLE_EQ(sequence->Duration(), 2.5);

    Run(0.5);
    EXPECT_NEAR(object->transform().localPosition().x, 5, 1e-4);
    Run(0.75);  // 1.25: in the interval
    EXPECT_NEAR(object->transform().localPosition().x, 10, 1e-4);
    EXPECT_EQ(calls, std::vector<std::string>{"at 0.25"});
    Run(0.5);  // 1.75: the way back starts from where the first move ended
    EXPECT_NEAR(object->transform().localPosition().x, 7.5, 1e-4);
    // The scale is 0.25 s into its 0.5 s, so it stands halfway between 1 and 2.
    EXPECT_NEAR(object->transform().localScale().x, 1.5, 1e-4);
    Run(1);
    EXPECT_NEAR(object->transform().localPosition().x, 0, 1e-4);
    EXPECT_EQ(calls, (std::vector<std::string>{"at 0.25", "after interval", "done"}));
    EXPECT_FALSE(sequence->IsActive());
}

TEST_F(TweenTest, LoopingSequenceReplaysItsCallbacksAndPausesAtALoopEnd) {
    int marks = 0;
    auto sequence = Tweens::NewSequence();
    sequence->Insert(0, Tweens::Scale(object, 2, 0.5)->SetEase(Ease::Linear))
        ->InsertCallback(0.25, [&] { ++marks; })
        ->SetLoops(-1, LoopType::Restart)
        ->SetAutoKill(false);
    int loopsDone = 0;
    // Pauses the sequence from inside its own callback, at the end of the second loop. That must
    // keep the rest of the frame's time from starting a third.
    sequence->OnStepComplete([&] {
        if (++loopsDone == 2)
            sequence->Pause();
    });
    Run(0.625);  // into the second loop: the scale starts over
    // One loop lasts 0.5 s, so 0.125 s of the second have run: a quarter of the way from 1 to 2.
    EXPECT_NEAR(object->transform().localScale().x, 1.25, 1e-4);
    Run(2);
    EXPECT_EQ(loopsDone, 2);
    // One mark per loop, at 0.25 and 0.75 s; the 2 s after the pause add none.
    EXPECT_EQ(marks, 2);
    EXPECT_FALSE(sequence->IsPlaying());
    EXPECT_TRUE(sequence->IsActive());
}

TEST_F(TweenTest, YoyoSequenceWithEaseOnTheWhole) {
    auto sequence = Tweens::NewSequence();
    // The ease bends the time of the whole sequence, half a second of waiting included, while the
    // move inside stays linear.
    sequence->Insert(0.5, Tweens::LocalMoveX(object, 10, 0.5)->SetEase(Ease::Linear))
        ->SetLoops(-1, LoopType::Yoyo)
        ->SetEase(Ease::InOutQuad);
    Run(0.75);  // sequence time 1 × InOutQuad(0.75) = 0.875 → move at 0.375 / 0.5
    EXPECT_NEAR(object->transform().localPosition().x, 10 * 0.375 / 0.5, 1e-4);
    Run(0.5);  // 1.25: on the way back, sequence time = InOutQuad(0.75)
    EXPECT_NEAR(object->transform().localPosition().x, 10 * 0.375 / 0.5, 1e-4);
    // A quarter from the start on the way back: InOutQuad(0.25) is 0.125, which lies before the
    // move's start at 0.5.
    Run(0.5);  // 1.75: back in the waiting part
    EXPECT_NEAR(object->transform().localPosition().x, 0, 1e-4);
}

TEST_F(TweenTest, PauseRestartRewindAndGoto) {
    // Auto-kill is off because the tween is restarted after it has ended; a dropped tween could
    // not be played again.
    auto tween = Tweens::LocalMoveX(object, 10, 1)->SetEase(Ease::Linear)->SetAutoKill(false);
    Run(0.25);
    tween->Pause();
    Run(0.5);
    EXPECT_NEAR(object->transform().localPosition().x, 2.5, 1e-4);
    tween->Play();
    Run(0.25);
    EXPECT_NEAR(object->transform().localPosition().x, 5, 1e-4);

    // Goto sets the value at once, without a frame, and leaves the tween standing there.
    tween->Goto(0.75);
    EXPECT_NEAR(object->transform().localPosition().x, 7.5, 1e-4);
    EXPECT_FALSE(tween->IsPlaying());

    tween->Restart();
    EXPECT_EQ(object->transform().localPosition().x, 0);
    Run(1.5);
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_TRUE(tween->IsActive());  // auto-kill off: it can be played again

    // Rewind also goes back to the start at once but does not play; Restart does both.
    tween->Rewind();
    EXPECT_EQ(object->transform().localPosition().x, 0);
    EXPECT_FALSE(tween->IsPlaying());
    tween->Restart();
    Run(0.5);
    EXPECT_NEAR(object->transform().localPosition().x, 5, 1e-4);
}

TEST_F(TweenTest, CompleteEndsAFiniteTweenButNotAnEndlessOne) {
    int completions = 0;
    auto finite = Tweens::Scale(object, 2, 1)->SetLoops(3, LoopType::Yoyo)->OnComplete([&] {
        ++completions;
    });
    GameObject* spinner = GameObject::Create("Spinner");
    auto endless = Tweens::Rotate(spinner, -360, 1, toolkit::RotateMode::LocalAxisAdd)
                       ->SetEase(Ease::Linear)
                       ->SetLoops(-1, LoopType::Incremental);
    Run(0.5);
    finite->Complete();
    endless->Complete();
    // The loops go to 2, back to 1 and to 2 again. An even number of loops would end at 1.
    EXPECT_EQ(object->transform().localScale().x, 2);  // three loops of a yoyo end at the end
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(finite->IsActive());
    EXPECT_TRUE(endless->IsPlaying());
    Run(1.75);
    // Complete left the spinner alone, so it has turned for 0.5 + 1.75 s. The angle adds up to
    // -810 and is not wrapped into one turn.
    EXPECT_NEAR(spinner->transform().localRotation(), -360 * 2.25, 1e-3);
}

TEST_F(TweenTest, DelayRunsBeforeTheStartAndStartValuesAreReadAfterIt) {
    std::vector<std::string> calls;
    Tweens::LocalMoveX(object, 10, 1)
        ->SetDelay(0.5)
        ->SetEase(Ease::Linear)
        ->OnStart([&] { calls.push_back("start"); })
        ->OnComplete([&] { calls.push_back("complete"); });
    Run(0.25);
    object->transform().set_localPosition({4, 0, 0});  // moved during the delay
    Run(0.25);
    // The delay ends exactly on this frame, so the start may be reported now or on the next one;
    // both are accepted.
    EXPECT_TRUE(calls.empty() || calls == std::vector<std::string>{"start"});
    Run(0.5);
    // Half of the way from 4, where the object stood when the delay ended, to 10. A start value
    // read at creation would give 5.
    EXPECT_NEAR(object->transform().localPosition().x, 7, 1e-4);
    Run(0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete"}));
}

TEST_F(TweenTest, FastRotationTakesTheShortestWay) {
    object->transform().set_localRotation(350);
    Tweens::Rotate(object, 10, 1)->SetEase(Ease::Linear);
    Run(0.5);
    // The short way from 350 to 10 is 20 degrees forward, through 360, and the angle is kept as
    // 360 instead of turning into 0. The long way would pass 180.
    EXPECT_NEAR(object->transform().localRotation(), 360, 1e-3);
}

TEST_F(TweenTest, NumberTweenReportsEveryStep) {
    std::vector<float> seen;
    Tweens::Float(0, 1, 0.5, [&](float v) { seen.push_back(v); })->SetEase(Ease::Linear);
    Run(1);
    // Four frames fill the 0.5 s. The start value 0 is not reported, and nothing follows the final
    // 1 although the world runs on.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST_F(TweenTest, ShakeEndsWhereItStarted) {
    object->transform().set_localRotation(15);
    auto shake = Tweens::ShakeRotation(object, 2, {0, 0, 90}, 10, 30, true);
    shake->SetEase(Ease::InOutCubic);
    Run(1);
    EXPECT_NE(object->transform().localRotation(), 15);
    // The swing stays within the strength of 90 degrees around the starting angle.
    EXPECT_LE(std::fabs(object->transform().localRotation() - 15), 90.0f);
    Run(1.25);
    EXPECT_NEAR(object->transform().localRotation(), 15, 1e-3);
    EXPECT_FALSE(shake->IsActive());
}

TEST_F(TweenTest, CallbacksMayKillAndMakeTweens) {
    GameObject* next = GameObject::Create("Next");
    Tweens::LocalMoveX(object, 10, 0.25)->OnComplete([&] {
        // Kills tweens on the object whose own tween is calling, while the frame's update is still
        // under way, then adds a new one to the running set.
        Tweens::Kill(object);
        Tweens::LocalMoveX(next, 10, 0.25)->SetEase(Ease::Linear);
    });
    Run(0.25);
    EXPECT_EQ(next->transform().localPosition().x, 0);  // a new tween moves from the next frame
    Run(0.125);
    // One frame of 0.125 s is half of the new tween's 0.25 s.
    EXPECT_NEAR(next->transform().localPosition().x, 5, 1e-4);
}

TEST_F(TweenTest, MovesResizesAndFadesWidgets) {
    RectTransform* panel = RectTransform::Create("Panel");
    auto* group = panel->gameObject()->AddComponent<toolkit::CanvasGroup>();
    auto* image = panel->gameObject()->AddComponent<toolkit::Image>();
    WidgetTweens::AnchorPos(panel, {100, -50}, 1)->SetEase(Ease::Linear);
    WidgetTweens::SizeDelta(panel, {300, 100}, 1)->SetEase(Ease::Linear);
    WidgetTweens::Fade(group, 0, 1)->SetEase(Ease::Linear);
    WidgetTweens::Color(image, {1, 0, 0, 0.5f}, 1)->SetEase(Ease::Linear);
    Run(0.5);
    // Halfway values from the widgets' initial state: position 0, size 100 by 100, alpha 1 and
    // white. They can be compared exactly because halves lose nothing in a float.
    EXPECT_EQ(panel->anchoredPosition(), (Vector2{50, -25}));
    EXPECT_EQ(panel->sizeDelta(), (Vector2{200, 100}));
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_EQ(image->color(), (engine::Color{1, 0.5f, 0.5f, 0.75f}));
}

TEST_F(TweenTest, KillingTheObjectStopsItsWidgetAndTransformTweens) {
    RectTransform* panel = RectTransform::Create("Panel");
    auto* group = panel->gameObject()->AddComponent<toolkit::CanvasGroup>();
    WidgetTweens::Fade(group, 0, 1)->SetEase(Ease::Linear);
    WidgetTweens::AnchorPosX(panel, 100, 1)->SetEase(Ease::Linear);
    Tweens::Scale(panel->gameObject(), 2, 1)->SetEase(Ease::Linear);
    Run(0.25);
    // A component as target stops only its own tweens. The game object then takes in those left on
    // it and its components: the anchor move and the scale.
    EXPECT_EQ(Tweens::Kill(group), 1);
    EXPECT_EQ(Tweens::Kill(panel->gameObject()), 2);
    Run(1);
    EXPECT_FLOAT_EQ(group->alpha(), 0.75f);
    EXPECT_FLOAT_EQ(panel->anchoredPosition().x, 25);
    EXPECT_FLOAT_EQ(panel->localScale().x, 1.25f);
}

}  // namespace
