/*
 * Checks the small animated decorations of the UI: arrows, dots, a gauge, a glow, a spinner and a
 * particle effect fitted to the screen. Fixtures build objects while they are inactive, set the
 * component references and only then activate them, so that waking code finds its references in
 * place. Tests call the component, advance the world's time or move a sequence to a chosen moment,
 * and read scale, colour, rotation or text from the widgets. Many expectations are tied to
 * durations inside the components, so a change of timing there shows up here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "support/LogRecorder.h"
#include "support/UiTest.h"
#include "toolkit/Image.h"
#include "toolkit/ParticleSystem.h"
#include "toolkit/Text.h"
#include "toolkit/Tweens.h"
#include "toolkit/UIView.h"
#include "ui/ArrowAnimator.h"
#include "ui/DiamondSpinner.h"
#include "ui/DotAnimator.h"
#include "ui/DotsController.h"
#include "ui/GlowAnimator.h"
#include "ui/MeasurementDeviceController.h"
#include "ui/UIParticleController.h"

namespace {

using engine::GameObject;

float ScaleOf(const engine::Component* component) {
    return component->gameObject()->transform().localScale().x;
}

class DecorationTest : public testsupport::UiTest {
protected:
    // An object that is inactive while its references are set, so that its
    // components wake with them, as in a loaded scene.
    GameObject* Dormant(const char* name) {
        GameObject* object = Box(name, canvas->gameObject(), 0, 0, 100, 100)->gameObject();
        object->SetActive(false);
        return object;
    }
};

class ArrowTest : public DecorationTest {
protected:
    void SetUp() override {
        GameObject* root = Dormant("Arrows");
        view = root->AddComponent<toolkit::UIView>();
        animator = root->AddComponent<ArrowAnimator>();
        animator->view = view;
        for (const char* name : {"A", "B", "C"}) {
            auto* arrow =
                Box(name, root, 0, 0, 10, 10)->gameObject()->GetComponent<toolkit::Image>();
            images.push_back(arrow);
            animator->arrows.emplace_back(arrow);
        }
        // The references must all be set by now, because activation wakes the components. The
        // frame after it lets them finish starting before a test looks at the sequence.
        root->SetActive(true);
        world.RunFrames(1);
    }
    toolkit::UIView* view = nullptr;
    ArrowAnimator* animator = nullptr;
    std::vector<toolkit::Image*> images;
};

TEST_F(ArrowTest, ThreeArrowsLoopEvery1Point7SecondsTheThirdGrowingAt0Point3AndShrinkingAt0Point9) {
    const toolkit::SequencePtr& pass = animator->sequence();
    ASSERT_TRUE(pass);
    EXPECT_NEAR(pass->Duration(false), 1.7, 1e-6);
    EXPECT_EQ(pass->Loops(), -1);
    EXPECT_FALSE(pass->IsPlaying());  // until the view shows
    toolkit::Image* third = images[2];
    EXPECT_FLOAT_EQ(ScaleOf(third), 0.5f);

    // Goto samples the sequence at a moment without running the world. The moments sit just inside
    // the edges: 0.29 is before the growth at 0.3, 0.89 is before the shrinking at 0.9, and by
    // 1.45 the arrow is back at half scale and half alpha.
    pass->Goto(0.29f);
    EXPECT_FLOAT_EQ(ScaleOf(third), 0.5f);
    pass->Goto(0.45f);
    EXPECT_GT(ScaleOf(third), 0.6f);
    pass->Goto(0.89f);
    EXPECT_NEAR(ScaleOf(third), 1.0f, 1e-3);
    EXPECT_NEAR(third->color().a, 1.0f, 1e-3);
    pass->Goto(1.0f);
    EXPECT_LT(ScaleOf(third), 0.9f);
    pass->Goto(1.45f);
    EXPECT_NEAR(ScaleOf(third), 0.5f, 1e-3);
    EXPECT_NEAR(third->color().a, 0.5f, 1e-3);
}

TEST_F(ArrowTest, TheArrowsRunWhileTheirViewShowsAndPauseWhenItHides) {
    // Hiding first and letting a second pass makes the Show below start from a view that is really
    // hidden.
    animator->Hide();
    world.RunFor(1);
    animator->Show();
    EXPECT_TRUE(animator->sequence()->IsPlaying());
    world.RunFor(0.5);
    const float grown = ScaleOf(images[0]);
    EXPECT_GT(grown, 0.9f);

    animator->Hide();
    EXPECT_FALSE(animator->sequence()->IsPlaying());
    const float held = ScaleOf(images[1]);
    world.RunFor(0.5);
    EXPECT_FLOAT_EQ(ScaleOf(images[1]), held);
}

class DotsTest : public DecorationTest {
protected:
    void SetUp() override {
        GameObject* row = Dormant("Dots");
        // The controller is handed no list of dots here, yet the tests reach them through it, so
        // it has to collect the DotAnimators under its row by itself.
        controller = row->AddComponent<DotsController>();
        for (int i = 0; i < 5; ++i) {
            GameObject* dot =
                Box(("Dot" + std::to_string(i)).c_str(), row, 0, 0, 10, 10)->gameObject();
            auto* animator = dot->AddComponent<DotAnimator>();
            animator->activeImage =
                Box("Filled", dot, 0, 0, 10, 10)->gameObject()->GetComponent<toolkit::Image>();
            filled.push_back(animator->activeImage.get());
        }
        row->SetActive(true);
        world.RunFrames(1);
    }
    DotsController* controller = nullptr;
    std::vector<toolkit::Image*> filled;
};

TEST_F(DotsTest, AnAnimatedCallReplaysTheActiveDotsAndPutsTheOthersOutAtOnce) {
    // The second argument asks for the change at once: the scales are read with no frame run in
    // between. With false the dots animate, and 0.6 seconds is enough for them to reach full size.
    controller->SetActive(0, true);
    for (toolkit::Image* image : filled)
        EXPECT_FLOAT_EQ(ScaleOf(image), 0.0f);
    controller->SetActive(5, false);
    world.RunFor(0.6);
    for (toolkit::Image* image : filled)
        EXPECT_NEAR(ScaleOf(image), 1.0f, 1e-3);
    controller->SetActive(0, true);

    controller->SetActive(3, false);  // slide 3 of 5
    // Read before time moves on, which shows that dots beyond the count go out at once even in an
    // animated call.
    for (int i = 3; i < 5; ++i) {
        EXPECT_FALSE(filled[i]->gameObject()->activeSelf()) << i;
        EXPECT_FLOAT_EQ(ScaleOf(filled[i]), 0.0f) << i;
    }
    world.RunFor(0.1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(filled[i]->gameObject()->activeSelf()) << i;
        EXPECT_LT(ScaleOf(filled[i]), 0.9f) << i << " replays its show from the start";
    }
    world.RunFor(0.5);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(ScaleOf(filled[i]), 1.0f, 1e-3) << i;
}

TEST_F(DotsTest, ASingleDotShrinksAwayWhenAnimatedOut) {
    DotAnimator* dot = controller->dots()[0].get();
    dot->SetActive(true, true);
    // The first argument is the state and the second asks for it at once, so this animates the dot
    // out. IsActive answers false straight away, while the shrinking still has to run.
    dot->SetActive(false, false);
    EXPECT_FALSE(dot->IsActive());
    world.RunFor(0.6);
    EXPECT_NEAR(ScaleOf(filled[0]), 0.0f, 1e-3);
}

class GaugeTest : public DecorationTest {
protected:
    void SetUp() override {
        GameObject* root = Dormant("Gauge");
        gauge = root->AddComponent<MeasurementDeviceController>();
        needle = Box("Needle", root, 0, 0, 4, 40);
        label = Box("Value", root, 0, 0, 40, 20)->gameObject()->AddComponent<toolkit::Text>();
        // The label's text serves as the pattern for the value, so 50 is shown as "50%". It is set
        // before the gauge wakes.
        label->set_text("{0}%");
        background = Box("Back", root, 0, 0, 40, 20)->gameObject()->GetComponent<toolkit::Image>();
        gauge->needle = needle;
        gauge->valueLabel = label;
        gauge->labelBackground = background;
        // Each band has its own shade of red, so Band() tells from the background which one was
        // chosen: 0.5 is the third of five.
        for (float shade : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
            gauge->colorBands.push_back({shade, 0, 0, 1});
        root->SetActive(true);
        world.RunFrames(1);
    }
    float Band() const { return background->color().r; }

    MeasurementDeviceController* gauge = nullptr;
    toolkit::RectTransform* needle = nullptr;
    toolkit::Text* label = nullptr;
    toolkit::Image* background = nullptr;
};

TEST_F(GaugeTest, BandsAndNeedleAnglesFollowThePercentage) {
    struct Case {
        int percentage;
        float band;  // the shade of the band's colour
        float angle;
    };
    // The needle turns -1.8 degrees per percent and is not limited: 24 gives -43.2, 120 gives -216
    // and -10 gives 18. The band is limited to the ends of the list. The cases fit one band per 25
    // points: 24 lands in the first, 50 in the third and 100 in the fifth.
    for (const Case& c : {Case{50, 0.5f, -90}, Case{100, 1.0f, -180}, Case{24, 0.0f, -43.2f},
                          Case{0, 0.0f, 0}, Case{120, 1.0f, -216}, Case{-10, 0.0f, 18}}) {
        gauge->SetData(c.percentage, true);
        EXPECT_FLOAT_EQ(Band(), c.band) << c.percentage;
        EXPECT_FLOAT_EQ(needle->localRotation(), c.angle) << c.percentage;
        EXPECT_EQ(label->text(), std::to_string(c.percentage) + "%");
    }
    // With three bands left, 100 percent would ask for the fifth and gets the third, whose shade
    // is 0.5.
    gauge->colorBands.resize(3);
    gauge->SetData(100, true);
    EXPECT_FLOAT_EQ(Band(), 0.5f) << "the last band when fewer exist";
}

TEST_F(GaugeTest, AFirstShowingRunsTheValueAndTheNeedleUpOverTwoSeconds) {
    gauge->SetData(50, false);
    // The band takes the colour of the final value at once, although the number and the needle
    // have yet to run up.
    EXPECT_FLOAT_EQ(Band(), 0.5f);
    int last = 0;
    bool rising = true;
    for (int frame = 0; frame < 60; ++frame) {
        world.RunFrames(1);
        // stoi stops at the percent sign, so "37%" reads as 37. The flag gathers the whole run:
        // the number may stand still between frames but must not fall back or pass 50.
        const int shown = std::stoi(label->text());
        rising = rising && shown >= last && shown <= 50;
        last = shown;
    }
    EXPECT_TRUE(rising);
    EXPECT_LT(last, 50);
    EXPECT_LT(needle->localRotation(), 0);
    world.RunFor(1.1);
    EXPECT_EQ(label->text(), "50%");
    EXPECT_NEAR(needle->localRotation(), -90, 1e-3);
}

TEST_F(GaugeTest, DisposeStopsTheNeedleButNotTheRunningValue) {
    gauge->SetData(80, false);
    world.RunFor(0.5);
    gauge->Dispose();
    // Taken right after Dispose, so the later comparison shows that the needle did not move again.
    // The label, in contrast, goes on counting to 80, and the percentage is reset to -1 although
    // the number is still running.
    const float stopped = needle->localRotation();
    world.RunFor(2);
    EXPECT_EQ(gauge->percentage(), -1);
    EXPECT_FLOAT_EQ(needle->localRotation(), stopped);
    EXPECT_EQ(label->text(), "80%");
}

TEST_F(DecorationTest, GlowWaitsItsIntervalThenPulsesBetweenClearAndTheDesignedColour) {
    GameObject* object = Dormant("Glow");
    auto* image = object->GetComponent<toolkit::Image>();
    image->set_color({1, 0.8f, 0.2f, 0.9f});
    auto* glow = object->AddComponent<GlowAnimator>();
    glow->image = image;
    glow->autoStart = true;
    glow->interval = 0.5f;
    glow->duration = 0.5f;
    object->SetActive(true);
    world.RunFrames(1);
    // Clear here means the designed colour with its alpha at zero: the green stays 0.8, so the
    // glow fades without shifting its hue.
    EXPECT_FLOAT_EQ(image->color().a, 0);
    EXPECT_FLOAT_EQ(image->color().g, 0.8f);

    // Interval and duration are half a second each, so the fade in runs from about 0.5 to 1.0. The
    // readings fall at about 0.2, 1.0 and 1.9 seconds.
    world.RunFor(0.2);
    EXPECT_LT(image->color().a, 0.05f) << "still in its interval";
    world.RunFor(0.8);
    EXPECT_NEAR(image->color().a, 0.9f, 0.05f) << "faded in to the designed alpha";
    world.RunFor(0.9);
    EXPECT_LT(image->color().a, 0.1f) << "and back out";
    // The designed colour is remembered apart from the image, whose own alpha is close to zero at
    // this moment.
    EXPECT_FLOAT_EQ(glow->InitialColor().a, 0.9f);
}

TEST_F(DecorationTest, StopGlowKillsTheTweenOnlyWhileTheObjectIsActive) {
    GameObject* object = Dormant("Glow");
    auto* glow = object->AddComponent<GlowAnimator>();
    glow->image = object->GetComponent<toolkit::Image>();
    object->SetActive(true);
    toolkit::TweenPtr tween = glow->TweenStartGlow();
    ASSERT_TRUE(tween);

    object->SetActive(false);
    // On an inactive object StopGlow leaves the tween alive, and asking for a glow returns that
    // same tween instead of starting a second one. Once the object is active again, StopGlow kills
    // it.
    glow->StopGlow();
    EXPECT_TRUE(tween->IsActive());
    EXPECT_EQ(glow->TweenStartGlow(), tween) << "an inactive object gives its running tween";

    object->SetActive(true);
    world.RunFor(0.3);
    const float alpha = glow->image->color().a;
    glow->StopGlow();
    EXPECT_FALSE(tween->IsActive());
    world.RunFor(0.3);
    EXPECT_FLOAT_EQ(glow->image->color().a, alpha) << "keeps its colour of that moment";
}

TEST_F(DecorationTest, TheSpinnerTurnsAndGrowsUntilHideShrinksItAndStopsEverything) {
    GameObject* object = Box("Diamond", canvas->gameObject(), 0, 0, 20, 20)->gameObject();
    auto* spinner = object->AddComponent<DiamondSpinner>();
    spinner->Show();
    // Show sets the scale to zero before any frame runs, so the spinner does not flash at full
    // size before it grows.
    EXPECT_FLOAT_EQ(object->transform().localScale().x, 0);
    world.RunFor(3.1);
    EXPECT_NEAR(object->transform().localScale().x, 1, 1e-3);
    const float turned = object->transform().localRotation();
    world.RunFor(0.5);
    EXPECT_NE(object->transform().localRotation(), turned);

    spinner->Hide();
    world.RunFor(0.6);
    EXPECT_NEAR(object->transform().localScale().x, 0, 1e-3);
    // The turning has to end along with the shrinking; a rotation left running would still count
    // as a tween on the object.
    EXPECT_FALSE(toolkit::Tweens::IsTweening(object, true));
}

class ParticleFitTest : public DecorationTest {
protected:
    // The resolution is set before the object wakes, so the controller starts with the width under
    // test. The two sizes differ so that both ends of the range are checked, and the depth of 7
    // stands out so that a test can see it is left alone.
    toolkit::ParticleSystem* Effect(int screenWidth) {
        engine::Screen::SetResolution(screenWidth, 1000);
        GameObject* object = Dormant("Effect");
        auto* system = object->AddComponent<toolkit::ParticleSystem>();
        system->startSize = toolkit::MinMaxValue::TwoConstants(10, 30);
        system->shapeScale = {1, 1, 7};
        auto* controller = object->AddComponent<UIParticleController>();
        controller->_particleSystem = system;
        controller->_targetRect = Box("Area", object, 0, 0, 200, 100);
        object->SetActive(true);
        return system;
    }
};

TEST_F(ParticleFitTest, StartSizeScalesWithTheScreenWidthOneFrameAfterStart) {
    // The width 1366 gives a factor of 1 and leaves 10 and 30 as they are, so only the pass at
    // 683, where they become 5 and 15, can show that the sizes wait a frame.
    for (int width : {1366, 683}) {
        toolkit::ParticleSystem* system = Effect(width);
        world.RunFrames(1);
        EXPECT_FLOAT_EQ(system->startSize.constantMax, 30) << "not before the next frame";
        world.RunFrames(1);
        const float factor = width / 1366.0f;
        EXPECT_FLOAT_EQ(system->startSize.constantMin, 10 * factor) << width;
        EXPECT_FLOAT_EQ(system->startSize.constantMax, 30 * factor) << width;
        EXPECT_FLOAT_EQ(system->shapeScale.x, static_cast<float>(width));
        // The shape is as wide as the screen and half as high, the same 2 to 1 proportion as the
        // area's 200 by 100.
        EXPECT_FLOAT_EQ(system->shapeScale.y, width / 2.0f);
        EXPECT_FLOAT_EQ(system->shapeScale.z, 7);
        engine::Object::Destroy(system->gameObject());
        // Lets the destruction take effect before the next pass builds another effect.
        world.RunFrames(1);
    }
}

TEST_F(ParticleFitTest, AControllerWithoutAParticleSystemLogsAndRemovesItself) {
    // Has to exist before the component is added, to catch a message logged while it wakes or
    // starts.
    testsupport::LogRecorder log;
    GameObject* object = Box("Broken", canvas->gameObject(), 0, 0, 10, 10)->gameObject();
    object->AddComponent<UIParticleController>();
    // A Ref turns false once its object is destroyed, which a plain pointer could not tell. It
    // follows the whole game object, not just the controller.
    engine::Ref<GameObject> ref = object;
    world.RunFrames(2);
    EXPECT_TRUE(log.Contains("Check references in the inspector!"));
    EXPECT_FALSE(ref);
}

}  // namespace

namespace {

TEST_F(GaugeTest, AGaugeRemovedMidRunLeavesItsLabelAtTheLastValue) {
    gauge->SetData(90, false);
    world.RunFor(0.5);
    // Destroys the component alone, so the label stays and can be read. Unlike Dispose, which lets
    // the number run on to its end, this must stop it where it stands. The text is read after one
    // frame, once the destruction has taken effect.
    engine::Object::Destroy(gauge);
    world.RunFrames(1);
    const std::string shown = label->text();
    world.RunFor(2);
    EXPECT_EQ(label->text(), shown);
}

}  // namespace
