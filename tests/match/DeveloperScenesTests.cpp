/*
 * Runs three developer scenes by calling their button methods directly: a fight between two
 * character views, a player for intro animations and a turn indicator. The fight tests share a
 * fixture that builds the scene around the shipped skeletons, while the other two build their
 * small scenes in the test body. For the fight and the indicator the root object stays inactive
 * until the references are assigned, so that the components start up with everything in place.
 * Results are read from labels, the names of current animations, damage counters and the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "CharactersScene.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "match/CharacterController.h"
#include "match/FightScreenTestBar.h"
#include "match/TestFightScreen.h"
#include "match/TestIntros.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"
#include "toolkit/Canvas.h"
#include "toolkit/RectTransform.h"
#include "toolkit/SkeletonGraphic.h"
#include "toolkit/UIView.h"

namespace {

using toolkit::RectTransform;

// Makes a text object under the given parent, so that the screen has a real label to write to.
toolkit::Text* Label(const char* name, engine::GameObject* parent) {
    return RectTransform::Create(name, parent)->gameObject()->AddComponent<toolkit::Text>();
}

// The fight scene as its editor sets it up: two views of the shipped
// skeleton wearing "ninja" and "witch", the skin lists and the labels.
class TestFightScreenTest : public testsupport::WorldTest {
protected:
    // The order matters: resolution first, then views and skins, then the screen's references, and
    // activation last. The screen takes its characters and the size of its picture from what it
    // finds when it starts.
    void SetUp() override {
        engine::Screen::SetResolution(180, 320);
        BuildCharacters(world.world(), CLIENT_ASSETS_DIR);
        engine::GameObject* root = RectTransform::Create("TestFight")->gameObject();
        root->SetActive(false);
        root->AddComponent<toolkit::Canvas>();
        auto skeleton = CharacterSkeleton(CLIENT_ASSETS_DIR);
        player = BuildCharacterView(root, skeleton);
        opponent = BuildCharacterView(root, skeleton);
        // The skins are set before the screen starts, because it derives each fighter's character
        // from the skin its skeleton wears.
        ShowSkin(player, "ninja");
        ShowSkin(opponent, "witch");
        screen = root->AddComponent<TestFightScreen>();
        screen->_player = player;
        screen->_opponent = opponent;
        screen->_characterCamera = root->AddComponent<engine::Camera>();
        screen->_rawImage =
            RectTransform::Create("Picture", root)->gameObject()->AddComponent<toolkit::RawImage>();
        // Iterates over the addresses of the two members, because the loop assigns the members
        // themselves.
        for (auto* list : {&screen->_leftDropDownList, &screen->_rightDropDownList})
            *list = RectTransform::Create("List", root)
                        ->gameObject()
                        ->AddComponent<toolkit::DropDownList>();
        screen->_turnCounterLabel = Label("Turn", root);
        screen->_leftDamageCounter = Label("Left", root);
        screen->_rightDamageCounter = Label("Right", root);
        screen->_timeScaleLabel = Label("TimeScale", root);
        // From here the screen may start up, and the frame below lets it do so before the test
        // body runs.
        root->SetActive(true);
        world.RunFrames(1);
    }
    // The skin the skeleton shows as the scene was saved.
    static void ShowSkin(CharacterController* view, const char* skin) {
        // Passing true includes inactive children, which is needed because the root is still
        // inactive at this point.
        view->gameObject()
            ->GetComponentInChildren<toolkit::SkeletonGraphic>(true)
            ->skeleton()
            ->SetSkin(skin);
    }
    // Gives the name of the animation on track 0, or an empty string when nothing is playing
    // there.
    std::string Current(CharacterController* view) const {
        auto entry = view->AnimationState()->GetCurrent(0);
        return entry ? entry->name() : "";
    }
    void RunUntilIdle() {
        // The result of the wait is not checked. If the exchange still runs after 10 seconds, that
        // shows only in the checks that follow the call.
        world.RunUntil([this] { return !screen->IsAnimating(); }, 10);
    }

    testsupport::LogRecorder log;
    CharacterController* player = nullptr;
    CharacterController* opponent = nullptr;
    TestFightScreen* screen = nullptr;
};

// The slugs must come from the skins set in the fixture, without any list selection. Selecting an
// entry afterwards changes both the character data and the skin on the skeleton.
TEST_F(TestFightScreenTest, TheViewsStartAsTheirSkinsAndTheListsRebindThem) {
    EXPECT_EQ(player->CharacterAssetData()->Slug, "ninja");
    EXPECT_EQ(opponent->CharacterAssetData()->Slug, "witch");
    EXPECT_EQ(Current(player), "Idles/Idle_100_Life");
    // The camera's picture takes its width from the resolution of 180 by 320 set in SetUp.
    EXPECT_EQ(screen->_characterCamera->targetTexture()->width(), 180);
    EXPECT_TRUE(screen->_rawImage->texture());
    ASSERT_EQ(screen->_leftDropDownList->items().size(), 20u);
    EXPECT_EQ(screen->_leftDropDownList->items()[17].caption, "wizard");

    // The left list controls the player, and entry 17 is the "wizard" checked just above.
    screen->_leftDropDownList->Select(17);
    EXPECT_EQ(player->CharacterAssetData()->Slug, "wizard");
    EXPECT_EQ(player->Skeleton()->skinName(), "wizard");
}

// Plays a full fight of five turns that the player wins. A request during a running exchange must
// not count as a turn, which is why the test waits for idle between its calls.
TEST_F(TestFightScreenTest, TurnsRunOneExchangeAtATimeAndTheLastIsAFinalBlow) {
    screen->PlayerCorrect();
    EXPECT_EQ(screen->_turnCounterLabel->text(), "Turn: 1/5");
    screen->OpponentCorrect();  // ignored while the exchange runs
    EXPECT_EQ(screen->Turn(), 1);
    RunUntilIdle();
    EXPECT_EQ(screen->_rightDamageCounter->text(), "Dmg: 1");
    EXPECT_EQ(screen->_leftDamageCounter->text(), "Dmg: 0");
    EXPECT_EQ(opponent->_result, BaseGameData::UserGameResult::loss);

    // Turns 2 to 4. Without the wait the next call would be ignored, and the last turn would never
    // be reached.
    for (int turn = 2; turn <= 4; ++turn) {
        screen->PlayerCorrect();
        RunUntilIdle();
    }
    screen->PlayerCorrect();  // turn 5: the last
    // Waits for the blow while the exchange is still running, because the animation would be gone
    // once the screen is idle.
    world.RunUntil([this] { return Current(opponent).find("Defeated_Blow") != std::string::npos; },
                   10);
    // The folder is named after the attacker: the opponent wears "witch" but takes the final blow
    // of "ninja".
    EXPECT_EQ(Current(opponent), "Specials/ninja/Final_Blow/Defeated_Blow");
    RunUntilIdle();

    // Reset must undo all that the fight changed: the turn, the damage, the result and the pose.
    screen->ResetAll();
    EXPECT_EQ(screen->_turnCounterLabel->text(), "Turn: 0/5");
    EXPECT_EQ(screen->_rightDamageCounter->text(), "Dmg: 0");
    EXPECT_EQ(opponent->_result, BaseGameData::UserGameResult::undefined);
    EXPECT_EQ(Current(opponent), "Idles/Idle_100_Life");
}

// When both are right there are two attacks in one exchange, so each side takes one damage and a
// time is logged for each attack.
TEST_F(TestFightScreenTest, BothCorrectHitEachOtherAndLogTheTimes) {
    screen->BothCorrect();
    RunUntilIdle();
    EXPECT_EQ(player->DamageCounter(), 1);
    EXPECT_EQ(opponent->DamageCounter(), 1);
    EXPECT_TRUE(log.Contains("TestFightScreen :: Time passed from 1st attack: "));
    EXPECT_TRUE(log.Contains("TestFightScreen :: Time passed from 2nd attack: "));
}

TEST_F(TestFightScreenTest, ThePredefinedAttacksAndTheTimeScale) {
    screen->OpponentAttackNo3();
    // The attack starts within the call, so no frame has to run before this check.
    EXPECT_EQ(Current(opponent), "Attacks/Attack_3_100_Life");
    // Ends the attack at once instead of waiting for the animation to play out.
    screen->FinishAnimation();
    EXPECT_FALSE(screen->IsAnimating());
    screen->SetTimeScale(0.5f);
    EXPECT_EQ(screen->_timeScaleLabel->text(), "Timescale: 0.5");
    // 0.5 has an exact binary form, so the value passed as a float compares equal as a double.
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 0.5);
}

using DeveloperScenesTest = testsupport::WorldTest;

TEST_F(DeveloperScenesTest, AnIntroLogsItsEndAndHides) {
    testsupport::LogRecorder log;
    engine::GameObject* root = RectTransform::Create("Intros")->gameObject();
    root->AddComponent<toolkit::Canvas>();
    auto* intro = RectTransform::Create("Intro", root)
                      ->gameObject()
                      ->AddComponent<toolkit::SkeletonGraphic>();
    intro->SetSkeletonData(
        toolkit::SkeletonData::LoadFile(CLIENT_ASSETS_DIR "/skeletons/intro.json", nullptr));
    auto* scene = root->AddComponent<TestIntros>();
    // Assigned before the first frame runs, so the scene has its graphic from the start.
    scene->_intro = intro;
    world.RunFrames(1);

    scene->PlayTie();
    EXPECT_EQ(intro->animationState()->GetCurrent(0)->name(), "Tie_Outro");
    // Runs just past the end of the tie outro, after which the scene logs the end and hides the
    // graphic.
    world.RunFor(2.6);
    EXPECT_TRUE(log.Contains("IntroAnimationCompleted"));
    EXPECT_FALSE(intro->gameObject()->activeSelf());

    // Playing again has to bring back the graphic that the end of the last animation hid.
    scene->PlayFight();
    EXPECT_TRUE(intro->gameObject()->activeSelf());
    scene->ResetA();
    EXPECT_EQ(intro->animationState()->GetCurrent(0), nullptr);
}

// With a maximum of 3, four steps from a fresh bar give 1, 2, 3 and then 1 again. Stepping never
// shows 0; StartNew does that.
TEST_F(DeveloperScenesTest, TheTurnIndicatorStepsAndWrapsAround) {
    testsupport::LogRecorder log;
    engine::GameObject* root = RectTransform::Create("Bar")->gameObject();
    root->SetActive(false);
    root->AddComponent<toolkit::Canvas>();
    root->AddComponent<toolkit::UIView>();
    auto* progressor = root->AddComponent<toolkit::UIProgressor>();
    progressor->SetMax(3);
    auto* bar = root->AddComponent<FightScreenTestBar>();
    bar->_turnProgressor = progressor;
    root->SetActive(true);
    world.RunFor(1.0);
    EXPECT_TRUE(bar->IsVisible());

    int seen[4] = {};
    // Loops by reference, so that each counter value is stored in the array for the checks below.
    for (int& step : seen) {
        bar->Switch();
        step = bar->Counter();
    }
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[2], 3);
    EXPECT_EQ(seen[3], 1);
    EXPECT_TRUE(log.Contains("FightScreenTestBar :: Set progress to: 1"));
    bar->StartNew();
    EXPECT_EQ(bar->Counter(), 0);
    EXPECT_FLOAT_EQ(progressor->value(), 0);

    // The bar is left to itself here, with no further call to Switch, before the log is searched.
    world.RunFor(9.5);
    EXPECT_TRUE(log.Contains("FightScreenTestBar :: _turnCounter: 3"));
}

}  // namespace
