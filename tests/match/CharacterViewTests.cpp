/*
 * Checks a single character view and the stage that hands it out: which animation each attack,
 * hurt or result plays, and which sounds, vibrations, depth changes and flags go with it. The
 * tests call the view directly, run the world to just before or after a known moment in a clip,
 * and read the animation current on track 0. Hits add up in the view and lower its life state,
 * which picks the later clips, so the order of calls within a test matters. The last tests cover
 * the return to the pool, the pair shown before a fight and the camera's texture.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CharactersScene.h"
#include "core/AppManager.h"
#include "core/ObjectPool.h"
#include "device/RecordingHaptics.h"
#include "device/Services.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "match/CharacterAssetManager.h"
#include "match/CharacterController.h"
#include "match/CharactersManager.h"
#include "support/LogRecorder.h"
#include "support/RenderCheck.h"
#include "support/TestWorld.h"
#include "toolkit/SoundManager.h"

namespace {

using Position = CharactersManager::PositionType;
using Result = BaseGameData::UserGameResult;

// The scene's character stage with the shipped skeleton and catalogue; each
// test takes a pooled view of "wizard" for the player's fight anchor. In the
// skeleton attacks last 1 s (impact at 0.5 s or 0.45 s, throws at 0.6 s),
// hurts 0.6 s with "damage_taken" at once, the fight idle 0.8 s.
class CharacterViewTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        // Fixed before the stage is built, because the texture's width and the pixel positions
        // checked in the camera test follow from it.
        engine::Screen::SetResolution(360, 640);
        ASSERT_TRUE(toolkit::SoundManager::LoadDatabases(CLIENT_ASSETS_DIR "/ui/sounds.json"));
        haptics = &device::Services::Use<device::Haptics, device::RecordingHaptics>();
        // A static switch, so it is set here instead of being taken as it happens to stand.
        AppManager::IsVibrationEnabled = true;
        // The pool has to exist before the stage is asked for a view, since views are taken from
        // it.
        engine::GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
        BuildCharacters(world.world(), CLIENT_ASSETS_DIR);
        view = CharactersManager::GetCharacterController(
            CharacterAssetManager::GetCharacterAssetBySlug("wizard"), Position::FightPlayer);
        ASSERT_NE(view, nullptr);
        world.RunFrames(1);
    }

    // Gives an empty name when nothing is on the track, which is the state a reset leaves behind.
    std::string Current() const {
        auto entry = view->AnimationState()->GetCurrent(0);
        return entry ? entry->name() : "";
    }
    static bool Playing(const std::string& clip) {
        // Being in the list is not enough; the sound must also still be running.
        for (const auto& sound : toolkit::SoundManager::playing())
            if (sound->clipName() == clip && sound->isPlaying())
                return true;
        return false;
    }
    static void StopSounds() { toolkit::SoundManager::StopAll(); }

    CharacterController* view = nullptr;
    device::RecordingHaptics* haptics = nullptr;
    // Built with the fixture, before SetUp, so it catches the line logged when the view is taken.
    testsupport::LogRecorder log;
};

TEST_F(CharacterViewTest, HitsLowerTheLifeStateInSteps) {
    // A hit is counted before its clip is chosen: the second hit already plays the 50 clip and the
    // fourth the 10 clip.
    const char* expected[] = {"Hurts/Hurt_100_Life", "Hurts/Hurt_50_Life", "Hurts/Hurt_50_Life",
                              "Hurts/Hurt_10_Life",  "Hurts/Hurt_10_Life", "Hurts/Hurt_10_Life"};
    for (int hit = 0; hit < 6; ++hit) {
        EXPECT_FLOAT_EQ(view->Hurt(false, true), 0.6f);
        EXPECT_EQ(Current(), expected[hit]) << hit;
        EXPECT_EQ(view->DamageCounter(), hit + 1);
    }
    EXPECT_TRUE(view->HasHp());
    view->Hurt(false, true);
    // The sixth hit still leaves life and the seventh takes the last of it.
    EXPECT_FALSE(view->HasHp());  // 7 hits

    view->ResetCharacter();
    EXPECT_EQ(view->DamageCounter(), 0);
    EXPECT_EQ(view->_life, CharacterController::LifeSate::High);
    EXPECT_EQ(Current(), "");
}

TEST_F(CharacterViewTest, RandomAttacksNeverRepeatTheLastRandomOne) {
    // Empty at first, so the first attack passes the comparison whichever clip it picks.
    std::string last;
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        view->Attack(false, true);
        EXPECT_NE(Current(), last);
        last = Current();
        seen.insert(last);
    }
    // As no clip follows itself, one of the three could be missed only if all 40 attacks
    // alternated between the other two.
    EXPECT_EQ(seen, (std::set<std::string>{"Attacks/Attack_1_100_Life", "Attacks/Attack_2_100_Life",
                                           "Attacks/Attack_3_100_Life"}));
    // The index counts from one, so 2 stands for Attack_2. It holds for a single attack and then
    // falls back to -1, which means a random choice.
    view->PredefinedAttackIndex = 2;
    view->Attack(false, true);
    EXPECT_EQ(Current(), "Attacks/Attack_2_100_Life");
    EXPECT_EQ(view->PredefinedAttackIndex, -1);
}

TEST_F(CharacterViewTest, AnAttackStepsToTheFrontAndBackOnRealTime) {
    view->transform().set_localPosition({12, 34, 0});
    const float duration = view->Attack(false, true);
    EXPECT_FLOAT_EQ(duration, 1.0f);
    // Only the depth changes during an attack; the whole position is compared again once the view
    // is back.
    EXPECT_FLOAT_EQ(view->transform().localPosition().z, -5);
    engine::Time::set_timeScale(0);  // a paused game still puts it back
    world.RunFor(0.75);
    // After 0.75 s the view is still in front and by 0.85 s it is back, so the return comes before
    // the 1 s clip ends.
    EXPECT_FLOAT_EQ(view->transform().localPosition().z, -5);
    world.RunFor(0.1);
    EXPECT_EQ(view->transform().localPosition(), (engine::Vector3{12, 34, 0}));
}

TEST_F(CharacterViewTest, AOneShotFallsBackIntoTheFightStanceOfTheLifeAtThatMoment) {
    view->Hurt(false, true);
    view->Hurt(false, true);  // Medium from here
    // The hurt lasts 0.6 s, so by 0.7 s the idle has taken over.
    world.RunFor(0.7);
    EXPECT_EQ(Current(), "Idles/Idle_50_Life");
    EXPECT_TRUE(view->AnimationState()->GetCurrent(0)->loop);
}

TEST_F(CharacterViewTest, TheLastExchangeEndsInTheFinalPoseOfTheResult) {
    struct Case {
        Result result;
        const char* after;
    };
    const Case cases[] = {{Result::win, "Victories/Victory_100_Life"},
                          {Result::tie, "Idles/General_Idle_100_Life"},
                          {Result::undefined, "Attacks/Attack_1_100_Life"}};
    for (const Case& c : cases) {
        // Each case starts at full life, which is why the expected poses carry the 100 suffix.
        view->ResetCharacter();
        view->_result = c.result;
        // A fixed attack makes the undefined case predictable: with no pose to follow, that very
        // clip stays on the track.
        view->PredefinedAttackIndex = 1;
        view->Attack(true, true);
        // The attack lasts 1 s, so the final pose has begun by now.
        world.RunFor(1.1);
        EXPECT_EQ(Current(), c.after) << c.after;
    }
}

TEST_F(CharacterViewTest, TheLastHitOfALostGameIsTheDefeatWithAVibration) {
    view->Hurt(false, true);
    // Taken after the first hit, so that only the pulse of the defeat is measured.
    const std::size_t before = haptics->pulses().size();
    view->_result = Result::loss;
    EXPECT_FLOAT_EQ(view->Hurt(true, true), 1.5f);
    // The defeat does not count as another hit.
    EXPECT_EQ(view->DamageCounter(), 1);
    ASSERT_EQ(haptics->pulses().size(), before + 1);
    EXPECT_EQ(haptics->pulses().back(), "vibrate 600");
    world.RunFor(0.7);  // the hurt of the first hit, then the defeat
    // Together 2.3 s, longer than the hurt of 0.6 s and the defeat of 1.5 s, so the defeat stays
    // current after its clip is over.
    world.RunFor(1.6);
    EXPECT_EQ(Current(), "Defeats/Defeated");
}

TEST_F(CharacterViewTest, AFinalBlowFromLowLifeUsesTheMediumOne) {
    for (int hit = 0; hit < 4; ++hit)
        view->Hurt(false, true);
    ASSERT_EQ(view->_life, CharacterController::LifeSate::Low);
    view->_result = Result::win;
    EXPECT_FLOAT_EQ(view->SpecialAttack(true), 1.6f);
    // The 50 clip is used although the life is Low, while the victory that follows still goes by
    // the life and plays the 10 one.
    EXPECT_EQ(Current(), "Specials/wizard/Final_Blow/Final_Blow_50");
    // Twice as far forward as the -5 of an ordinary attack.
    EXPECT_FLOAT_EQ(view->transform().localPosition().z, -10);
    world.RunFor(1.7);
    EXPECT_EQ(Current(), "Victories/Victory_10_Life");

    // A zombie's blow comes from behind and ends without a victory pose.
    view->Init(CharacterAssetManager::GetCharacterAssetBySlug("boy-zombie"));
    view->SpecialAttack(true);
    EXPECT_FLOAT_EQ(view->transform().localPosition().z, 10);
    world.RunFor(1.7);
    EXPECT_EQ(Current(), "Specials/boy-zombie/Final_Blow/Final_Blow_50");

    // The clip is looked up under the slug passed in, not the view's own: this boy-zombie falls to
    // the blow of a ninja.
    view->SpecialDefeat("ninja");
    EXPECT_EQ(Current(), "Specials/ninja/Final_Blow/Defeated_Blow");
}

TEST_F(CharacterViewTest, ResultPosesLoop) {
    view->PlayWinResult();
    EXPECT_EQ(Current(), "Results/Win/Win_1");
    view->PlayLoseResult();
    EXPECT_EQ(Current(), "Results/Lose/Lose_2");
    view->PlayTieResult();
    EXPECT_EQ(Current(), "Results/Tie/Tie_1");
    EXPECT_TRUE(view->AnimationState()->GetCurrent(0)->loop);
    // The default idle is the general one, not the stance that a fight falls back into.
    view->PlayDefaultIdle();
    EXPECT_EQ(Current(), "Idles/General_Idle_100_Life");
}

TEST_F(CharacterViewTest, AnImpactIsFlaggedAndAnnouncedEvenWhenMuted) {
    std::vector<CharacterController*> impacts;
    view->OnAttackImpact += [&](CharacterController* v) { impacts.push_back(v); };
    view->Mute(true);
    view->PredefinedAttackIndex = 1;
    view->Attack(false, true);
    // The impact lies at 0.5 s: 0.4 s is just before it and 0.55 s just after.
    world.RunFor(0.4);
    EXPECT_FALSE(view->IsFirstImpactReached);
    world.RunFor(0.15);
    EXPECT_TRUE(view->IsFirstImpactReached);
    // The handler ran exactly once and was given the view that struck.
    EXPECT_EQ(impacts, std::vector<CharacterController*>{view});
    EXPECT_FALSE(Playing("punch"));
    // Going back to the fight stance clears the flag, so the next attack starts without it.
    view->PlayFightIdle();
    EXPECT_FALSE(view->IsFirstImpactReached);
}

TEST_F(CharacterViewTest, EventsPlayTheirSoundsAndHapticsUnlessMuted) {
    view->PredefinedAttackIndex = 1;  // "swing" at 0.1 s, "punch_impact" at 0.5 s
    view->Attack(false, true);
    world.RunFor(0.15);
    EXPECT_TRUE(Playing("swing"));  // the built-in sound named after the event
    world.RunFor(0.4);
    EXPECT_TRUE(Playing("punch"));
    view->Hurt(false, true);
    world.RunFor(0.1);
    EXPECT_TRUE(Playing("hurt"));
    // The swing and the punch add no pulse of their own; the hurt alone gives one.
    EXPECT_EQ(haptics->pulses(), std::vector<std::string>{"vibrate 50"});  // the "pop"

    // The sounds of the first half could still be running and would spoil the checks for silence.
    StopSounds();
    view->Mute(true);
    view->Hurt(false, true);
    world.RunFor(0.1);
    EXPECT_FALSE(Playing("hurt"));
    view->PredefinedAttackIndex = 2;  // a throw: "throw_start" at 0.2 s, its impact at 0.6 s
    view->Attack(false, true);
    world.RunFor(0.25);
    EXPECT_FALSE(Playing("throw"));
    world.RunFor(0.4);
    EXPECT_TRUE(view->IsFirstImpactReached);
    EXPECT_FALSE(Playing("throw_impact"));
    // Still the single pulse from before muting, so muting holds back vibrations as well as
    // sounds.
    EXPECT_EQ(haptics->pulses().size(), 1u);
}

// The view's sounds play through the sound-effects group of the mixer, so the
// sound switch silences them, also while they play.
TEST_F(CharacterViewTest, SoundsPlayThroughTheSoundEffectsMixerGroup) {
    auto hurtVolume = [] {
        for (const auto& sound : toolkit::SoundManager::playing())
            if (sound->clipName() == "hurt" && sound->isPlaying())
                return sound->volume();
        // A negative value marks a sound that is not playing. It fails the check for zero as well
        // as the check for a positive volume, so a missing sound cannot pass as a silenced one.
        return -1.0f;
    };
    toolkit::SoundManager::SetMixerGroupVolume(view->_audioMixerGroup, 0);
    view->Hurt(false, true);
    world.RunFor(0.1);
    EXPECT_FLOAT_EQ(hurtVolume(), 0.0f);
    // No new hurt is started: the gain reaches the sound that is already running.
    toolkit::SoundManager::SetMixerGroupVolume(view->_audioMixerGroup, 1);
    EXPECT_GT(hurtVolume(), 0.0f);
    // Another group's gain leaves the view alone.
    toolkit::SoundManager::SetMixerGroupVolume("Music", 0);
    EXPECT_GT(hurtVolume(), 0.0f);
}

TEST_F(CharacterViewTest, PooledViewsComeBackReadyForReuse) {
    EXPECT_TRUE(
        log.Contains("Character Manager :: GetCharacterController. Skin: wizard, type: "
                     "FightPlayer"));
    CharactersManager* stage = CharactersManager::Instance();
    EXPECT_EQ(view->gameObject()->parent(), stage->_fightPlayerTransform.get());
    EXPECT_EQ(view->Skeleton()->skinName(), "wizard");
    // Damage and muting are left on the view deliberately, so the return has something to clear.
    view->Hurt(false, true);
    view->Mute(true);
    engine::GameObject* object = view->gameObject();

    CharactersManager::ReturnController(view);
    // The object is switched off, not destroyed, so the view can still be examined below.
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(view->DamageCounter(), 0);
    EXPECT_FALSE(view->_muted);
    EXPECT_EQ(view->Skeleton()->skinName(), "default");
    EXPECT_EQ(view->CharacterAssetData(), nullptr);
    EXPECT_TRUE(log.Contains("Initialize CharacterController first!"));

    CharacterController* again = CharactersManager::GetCharacterController(
        CharacterAssetManager::GetCharacterAssetBySlug("witch"), Position::FightOpponent);
    // The pool hands out the returned view itself, now with the anchor and skin of the new
    // request.
    EXPECT_EQ(again, view);
    EXPECT_EQ(again->gameObject()->parent(), stage->_fightOpponentTransform.get());
    EXPECT_EQ(again->Skeleton()->skinName(), "witch");
}

TEST_F(CharacterViewTest, ThePrefightPairSlidesInAndOutAndGoesBackToThePool) {
    CharactersManager* stage = CharactersManager::Instance();
    engine::GameObject* player = stage->_playerPrefightTransform.get();
    engine::GameObject* opponent = stage->_opponentPrefightTransform.get();
    const engine::Vector3 playerRest = stage->_pTargetPos;
    CharactersManager::ShowPrefight(CharacterAssetManager::GetCharacterAssetBySlug("ninja"),
                                    CharacterAssetManager::GetCharacterAssetBySlug("grandma"),
                                    0.5f);
    // The pair is placed outside at once, before a frame has run, so it never flashes up at its
    // resting place.
    EXPECT_EQ(player->transform().localPosition(), stage->_pOutPos);
    // The player waits to the left of its place and the opponent to the right.
    EXPECT_LT(stage->_pOutPos.x, playerRest.x);
    EXPECT_GT(stage->_oOutPos.x, stage->_oTargetPos.x);
    ASSERT_EQ(CharactersManager::_prefightList.size(), 2u);
    world.RunFor(0.6);
    EXPECT_EQ(player->transform().localPosition(), playerRest);
    EXPECT_EQ(opponent->transform().localPosition(), stage->_oTargetPos);

    // Taken before hiding, because the list is emptied when the views go back.
    CharacterController* first = CharactersManager::_prefightList[0].get();
    CharactersManager::HidePrefight(0.5f);
    world.RunFor(0.3);
    // 0.3 s into a slide of 0.5 s the pair is still held; the views go back only when the slide is
    // over.
    EXPECT_EQ(CharactersManager::_prefightList.size(), 2u);
    world.RunFor(0.3);
    EXPECT_TRUE(CharactersManager::_prefightList.empty());
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(opponent->transform().localPosition(), stage->_oOutPos);
}

TEST_F(CharacterViewTest, TheStageCameraFilmsTheFightersIntoTheTexture) {
    ASSERT_TRUE(CharactersManager::Texture);
    EXPECT_EQ(CharactersManager::Camera()->targetTexture(), CharactersManager::Texture);
    EXPECT_EQ(CharactersManager::Texture->width(), 360);
    // A frame has to be drawn before the pixels below are read.
    testsupport::RenderScreen("characters");
    // The fighter stands on its anchor, 260 below the centre, left of it.
    const auto picture = CharactersManager::Texture->colorTexture();
    // 180 is half the width of 360, and the anchor lies 170 to its left, so x is 10.
    const int x = 180 - 170;
    // 320 is half the height of 640, so y comes to 520.
    const int y = 320 + 260 - 60;  // rows from the top; the body is 60 above the feet
    EXPECT_GT(testsupport::PixelAt(*picture, x, y).a, 0);
    // Near the top middle nothing is drawn, and the texture stays transparent there.
    EXPECT_EQ(testsupport::PixelAt(*picture, 180, 40).a, 0);
}

}  // namespace
