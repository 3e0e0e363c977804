/*
 * Plays the fight's full-screen effects (the curtain, the VS picture, the intro and the outros) on
 * their shipped skeletons and checks them at moments just before and just after their ends. The
 * fixture subscribes to the static completion events and records what arrives, so a test starts an
 * effect, advances the world and compares the record with the visible graphics, sounds and input
 * state. The curtain also locks input while it runs. The effects share one texture, which the
 * tests expect to hold pixels only while something plays.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EffectsScene.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "match/EffectsManager.h"
#include "support/LayoutCheck.h"
#include "support/LogRecorder.h"
#include "support/RenderCheck.h"
#include "support/TestWorld.h"
#include "toolkit/EventSystem.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Skeleton.h"
#include "toolkit/SkeletonGraphic.h"
#include "toolkit/SoundManager.h"
#include "toolkit/Text.h"

namespace {

using IntroType = EffectsManager::IntroType;

// The scene's effects with their shipped skeletons: the curtain lasts 3 s,
// VS 3.4 s, the Fight intro 1.5 s and each outro 2.5 s.
class EffectsManagerTest : public testsupport::WorldTest {
protected:
    // The resolution is set before the effects are built, since their picture is expected to be
    // 180 by 320. Sounds are loaded too, because the tests look for playing clips by name.
    void SetUp() override {
        engine::Screen::SetResolution(180, 320);
        ASSERT_TRUE(toolkit::SoundManager::LoadDatabases(CLIENT_ASSETS_DIR "/ui/sounds.json"));
        effects = BuildEffects(world.world(), CLIENT_ASSETS_DIR);
        // The three events are static members of EffectsManager, so the handlers are attached to
        // the class and not to the effects object built above.
        EffectsManager::OnIntroAnimationComplete +=
            [this](IntroType type) { intros.push_back(type); };
        EffectsManager::OnScreenTransitionAnimationComplete += [this] { ++curtainsEnded; };
        EffectsManager::OnVSAnimationComplete += [this] { ++vsEnded; };
        world.RunFrames(1);
    }

    // Being in the manager's list is not enough for a match; the sound must also report that it is
    // playing.
    static bool Playing(const std::string& clip) {
        for (const auto& sound : toolkit::SoundManager::playing())
            if (sound->clipName() == clip && sound->isPlaying())
                return true;
        return false;
    }
    // Gives the animation on track 0, or an empty string when the track has been cleared.
    static std::string Current(toolkit::SkeletonGraphic* graphic) {
        auto entry = graphic->animationState()->GetCurrent(0);
        return entry ? entry->name() : "";
    }
    toolkit::SkeletonGraphic* curtain() const { return effects->_courtainAnimationGraphic.get(); }
    toolkit::SkeletonGraphic* intro() const { return effects->_introAnimationGraphic.get(); }
    toolkit::SkeletonGraphic* vs() const { return effects->_vsAnimationGraphic.get(); }

    EffectsManager* effects = nullptr;
    // Holds the type of each finished intro in order of arrival, so one comparison checks both how
    // many ended and which.
    std::vector<IntroType> intros;
    int curtainsEnded = 0;
    int vsEnded = 0;
};

TEST_F(EffectsManagerTest, GraphicsWaitInactiveUntilAnEffectPlays) {
    // Stops the test here if a graphic is missing, since the lines below dereference all three.
    ASSERT_TRUE(curtain() && intro() && vs());
    EXPECT_FALSE(curtain()->gameObject()->activeSelf());
    EXPECT_FALSE(intro()->gameObject()->activeSelf());
    EXPECT_FALSE(vs()->gameObject()->activeSelf());
    ASSERT_TRUE(EffectsManager::EffectsTexture);
    EXPECT_EQ(EffectsManager::EffectsCamera(), effects->_camera.get());
}

// The screen-sized picture holds pixels only while an effect plays; whoever
// shows it keeps the one texture throughout.
TEST_F(EffectsManagerTest, ThePictureHoldsPixelsOnlyWhileAnEffectPlays) {
    // Holds on to the texture from the start, so the later comparisons show that it was never
    // exchanged for another.
    const engine::TexturePtr picture = EffectsManager::EffectsTexture;
    auto idle = [&] {
        // Idle means all three at once: a width of zero, a disabled camera and no pixel data.
        return picture->width() == 0 && !effects->_camera->enabled() &&
               picture->data() == nullptr;
    };
    // Renders before checking, to show that drawing the screen does not by itself fill an idle
    // picture.
    testsupport::RenderScreen("effects-idle");
    EXPECT_TRUE(idle());

    struct Case {
        const char* name;
        std::function<void()> start;
        double length;
    };
    const Case cases[] = {
        {"curtain", [&] { effects->ShowTransitionScreen(); }, 3.0},
        {"vs", [&] { effects->ShowVS(); }, 3.4},
        {"tie", [&] { effects->PlayIntro(IntroType::Tie); }, 2.5},
    };
    for (const Case& c : cases) {
        c.start();
        // The effect is checked half a second in and then run for its full length again, so the
        // curtain, for one, is examined idle at 3.5 seconds.
        world.RunFor(0.5);
        testsupport::RenderScreen(std::string("effects-") + c.name);
        EXPECT_EQ(EffectsManager::EffectsTexture, picture) << c.name;
        EXPECT_EQ(picture->width(), 180) << c.name;
        EXPECT_EQ(picture->height(), 320) << c.name;
        world.RunFor(c.length);
        EXPECT_TRUE(idle()) << c.name;
    }

    // The win's particles go on over the result until they are hidden.
    effects->PlayIntro(IntroType::Win);
    // The win outro is over after 2.5 seconds. At 3 seconds only its particles keep the picture at
    // full size.
    world.RunFor(3.0);
    testsupport::RenderScreen("effects-win");
    EXPECT_EQ(picture->width(), 180);
    // The picture must be given up within this call, as no frame runs before the check.
    effects->HideIntro();
    EXPECT_TRUE(idle());
}

// Walks along the curtain's 3 seconds: the logo sound starts between 1.0 and 1.15, the whoosh out
// is playing at 2.15, input is still off at 2.95 and back on at 3.05.
TEST_F(EffectsManagerTest, TheCurtainBlocksInputUntilItsAnimationEnds) {
    effects->ShowTransitionScreen();
    EXPECT_TRUE(EffectsManager::TransitionScreenInTransition);
    EXPECT_FALSE(toolkit::EventSystem::interactionEnabled());
    EXPECT_TRUE(curtain()->gameObject()->activeSelf());
    EXPECT_EQ(Current(curtain()), "UI_courtain");
    EXPECT_TRUE(Playing("whoosh_in"));
    // Kept for comparison, because a restarted animation would have a different track entry.
    auto entry = curtain()->animationState()->GetCurrent(0);

    world.RunFor(1.0);
    effects->ShowTransitionScreen();  // a second request changes nothing
    EXPECT_EQ(curtain()->animationState()->GetCurrent(0), entry);
    EXPECT_FALSE(Playing("logo"));
    world.RunFor(0.15);
    EXPECT_TRUE(Playing("logo"));
    world.RunFor(1.0);
    EXPECT_TRUE(Playing("whoosh_out"));

    world.RunFor(0.8);  // 2.95 s
    EXPECT_EQ(curtainsEnded, 0);
    EXPECT_FALSE(toolkit::EventSystem::interactionEnabled());
    world.RunFor(0.1);
    EXPECT_EQ(curtainsEnded, 1);
    EXPECT_FALSE(EffectsManager::TransitionScreenInTransition);
    EXPECT_TRUE(toolkit::EventSystem::interactionEnabled());
    EXPECT_FALSE(curtain()->gameObject()->activeSelf());
    EXPECT_EQ(curtain()->animationState()->GetCurrent(0), nullptr);
    // Had the second request been queued, another curtain would end within these 3 seconds and
    // raise the count to 2.
    world.RunFor(3.0);
    EXPECT_EQ(curtainsEnded, 1);
}

TEST_F(EffectsManagerTest, InputStaysOffForAsLongAsTheCurtainRuns) {
    // At a quarter of the speed the 3 seconds become 3 / 0.25 = 12. Input must follow the
    // animation's real end, so it is still off at 11.5 seconds and on again at 12.1.
    curtain()->timeScale = 0.25f;  // a 12 s curtain
    effects->ShowTransitionScreen();
    world.RunFor(11.5);
    EXPECT_FALSE(toolkit::EventSystem::interactionEnabled());
    EXPECT_TRUE(EffectsManager::TransitionScreenInTransition);
    world.RunFor(0.6);
    EXPECT_TRUE(toolkit::EventSystem::interactionEnabled());
    EXPECT_EQ(curtainsEnded, 1);
}

TEST_F(EffectsManagerTest, TheCurtainIsWhatTheEffectsTextureShows) {
    effects->ShowTransitionScreen();
    world.RunFor(1.0);  // the panel covers the screen from 0.5 s
    testsupport::RenderScreen("effects");
    // Samples a point close to the picture's corner, which has the panel's colour only if the
    // panel covers the screen to its edges.
    const auto panel = testsupport::PixelAt(*EffectsManager::EffectsTexture, 5, 5);
    EXPECT_TRUE(testsupport::Near(panel, {0x1B, 0x2A, 0x4A, 255})) << panel;
}

TEST_F(EffectsManagerTest, EachIntroReportsItsOwnTypeWhenItEnds) {
    struct Case {
        IntroType type;
        const char* animation;
        const char* sound;
        double length;
    };
    const Case cases[] = {
        {IntroType::Fight, "Fight_Intro", "fight_announcement", 1.5},
        {IntroType::Win, "You_Win_Outro", "whoosh_in", 2.5},
        {IntroType::Loss, "You_Lost_Outro", "whoosh_in", 2.5},
        {IntroType::Tie, "Tie_Outro", "whoosh_in", 2.5},
    };
    for (const Case& c : cases) {
        // Forgets the previous case, so that the comparison below sees one type only.
        intros.clear();
        effects->PlayIntro(c.type);
        EXPECT_TRUE(intro()->gameObject()->activeSelf());
        EXPECT_EQ(Current(intro()), c.animation);
        EXPECT_TRUE(Playing(c.sound)) << c.animation;
        // The particles belong to the win alone, so for the other types this expects them not to
        // be playing.
        EXPECT_EQ(effects->_winParticles->isPlaying(), c.type == IntroType::Win) << c.animation;
        // Stops 0.1 seconds short of the end, and the 0.15 seconds below lead 0.05 seconds past
        // it.
        world.RunFor(c.length - 0.1);
        EXPECT_TRUE(intros.empty()) << c.animation;
        world.RunFor(0.15);
        EXPECT_EQ(intros, std::vector<IntroType>{c.type}) << c.animation;
        EXPECT_FALSE(intro()->gameObject()->activeSelf());
        // Needed after the win, whose particles would otherwise play on into the next case.
        effects->HideIntro();
    }
}

// An intro that is hidden early must not report an end, neither at once nor when its 2.5 seconds
// would have run out.
TEST_F(EffectsManagerTest, HidingAnIntroEndsItSilentlyAndStopsTheWinParticles) {
    effects->PlayIntro(IntroType::Win);
    world.RunFor(1.0);
    effects->HideIntro();
    EXPECT_FALSE(intro()->gameObject()->activeSelf());
    EXPECT_FALSE(effects->_winParticles->isPlaying());
    // Particles already in the air must be gone too, beyond the mere end of their emission.
    EXPECT_EQ(effects->_winParticles->particleCount(), 0);
    world.RunFor(3.0);
    EXPECT_TRUE(intros.empty());

    // A curtain stops them too.
    effects->PlayIntro(IntroType::Win);
    effects->ShowTransitionScreen();
    // Checks emission only, so particles already in the air are not counted here.
    EXPECT_FALSE(effects->_winParticles->isEmitting());
}

TEST_F(EffectsManagerTest, TheVSAnimationEndsWithItsEvent) {
    effects->ShowVS();
    EXPECT_TRUE(vs()->gameObject()->activeSelf());
    EXPECT_EQ(Current(vs()), "VS");
    // The animation lasts 3.4 seconds, so the event is still due at 3.3 and has arrived at 3.45.
    world.RunFor(3.3);
    EXPECT_EQ(vsEnded, 0);
    world.RunFor(0.15);
    EXPECT_EQ(vsEnded, 1);
    EXPECT_FALSE(vs()->gameObject()->activeSelf());
}

// Both calls must cope with a null graphic. The type of the intro is still recorded, but no
// completion event may follow.
TEST_F(EffectsManagerTest, WithoutItsGraphicAnEffectRaisesNothing) {
    effects->_introAnimationGraphic = nullptr;
    effects->_vsAnimationGraphic = nullptr;
    effects->PlayIntro(IntroType::Tie);
    effects->ShowVS();
    // Longer than any of the effects lasts, so an event that came late would be noticed.
    world.RunFor(5.0);
    EXPECT_EQ(effects->_currentIntro, IntroType::Tie);
    EXPECT_TRUE(intros.empty());
    EXPECT_EQ(vsEnded, 0);
}

TEST_F(EffectsManagerTest, TheDebugSwitchWritesEachStep) {
    testsupport::LogRecorder log;
    effects->PlayIntro(IntroType::Fight);
    // With the switch off, playing an intro must leave no line with this prefix in the log.
    EXPECT_FALSE(log.Contains("Effects Manager :: "));
    effects->_debug = true;
    effects->ShowTransitionScreen();
    effects->PlayIntro(IntroType::Loss);
    // Covers the 3 seconds of the curtain as well as the 2.5 seconds of the loss outro, so both
    // completion lines have been written.
    world.RunFor(3.1);
    // The logged value is False because it is the state found on entry, before the curtain sets
    // the flag.
    EXPECT_TRUE(
        log.Contains("Effects Manager :: ShowTransitionScreen. "
                     "TransitionScreenInTransition: False"));
    EXPECT_TRUE(log.Contains("Effects Manager :: PlayIntro. Type: Loss"));
    EXPECT_TRUE(log.Contains("Effects Manager :: TransitionAnimationCompleted"));
    EXPECT_TRUE(log.Contains("Effects Manager :: IntroAnimationCompleted"));
}

// Each effect says what it announces: while its animation stands still on the
// screen, its caption reads in one line over the middle of the screen, and
// the captions of the others stay off it.
TEST_F(EffectsManagerTest, EachEffectReadsItsOwnCaption) {
    struct Case {
        const char* caption;
        std::function<void()> start;
        toolkit::SkeletonGraphic* graphic;
        // Names the bone whose return to its setup position tells that the effect has come to
        // rest.
        const char* restingBone;
    };
    const Case cases[] = {
        {"VS", [&] { effects->ShowVS(); }, vs(), "caption"},
        {"Fight!", [&] { effects->PlayIntro(IntroType::Fight); }, intro(), "banner"},
        {"You win!", [&] { effects->PlayIntro(IntroType::Win); }, intro(), "banner"},
        {"You lost!", [&] { effects->PlayIntro(IntroType::Loss); }, intro(), "banner"},
        {"It's a tie!", [&] { effects->PlayIntro(IntroType::Tie); }, intro(), "banner"},
        {"Quiz Fight", [&] { effects->ShowTransitionScreen(); }, curtain(), "panel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_NE(c.graphic, nullptr);
        c.start();
        // The effect comes in from off the screen and stands still on it,
        // where its skeleton places that bone.
        const int bone = c.graphic->skeletonData()->FindBone(c.restingBone);
        // A new skeleton that no animation has touched gives the bone's position in the setup
        // pose.
        const engine::Vector2 rest =
            toolkit::Skeleton(c.graphic->skeletonData()).BoneWorldPosition(bone);
        // The positions are compared exactly, without tolerance, so the animation has to bring the
        // bone to this very point.
        const auto resting = [&] {
            return c.graphic->skeleton()->BoneWorldPosition(bone) == rest;
        };
        // The bone may still be in its setup position when the effect starts, which would look
        // like rest. Waiting for it to leave first makes sure that the next wait catches its
        // arrival.
        ASSERT_TRUE(world.RunUntil([&] { return !resting(); }));
        ASSERT_TRUE(world.RunUntil(resting));
        world.RunFrames(1);
        const engine::Rect screen = c.graphic->rectTransform()->worldRect();
        std::vector<std::string> shown;
        // The intro graphic serves four captions, so its labels are sorted by where they are. A
        // box wholly outside the screen, or just touching its edge, does not count as shown.
        for (toolkit::Text* label : c.graphic->gameObject()->GetComponentsInChildren<toolkit::Text>()) {
            const engine::Rect box = label->rectTransform()->worldRect();
            if (box.xMax() <= screen.x || box.x >= screen.xMax() || box.yMax() <= screen.y ||
                box.y >= screen.yMax())
                continue;
            shown.push_back(label->text());
            // One box for each drawn line, so a size of 1 means the caption did not wrap.
            EXPECT_EQ(testsupport::DrawnLineBoxes(*label).size(), 1u);
            // The middle of the caption may be at most one unit off the middle of the screen,
            // measured horizontally.
            EXPECT_NEAR(box.x + box.width / 2, screen.x + screen.width / 2, 1.0f);
        }
        // Exactly one caption may be on the screen, and it must be the one of this effect.
        EXPECT_EQ(shown, std::vector<std::string>{c.caption});
        // The next effect starts once this one has ended.
        const std::size_t ended = intros.size() + vsEnded + curtainsEnded;
        // Whichever kind of effect is running, its end raises the sum of the three counts, so one
        // wait serves all the cases.
        ASSERT_TRUE(world.RunUntil([&] { return intros.size() + vsEnded + curtainsEnded > ended; }));
    }
}

}  // namespace
