/*
 * Watches whole fights through the real screens, with a loopback server and scripted ads behind
 * them. A test builds a decided game from a list of rounds, opens the fight over the screen it
 * should return to, and runs the world until a turn, an intro or another screen is reached. Two
 * records tell what happened on the way: the animations both fighters start and the intros that
 * finish. How a fight is left depends on the game: a first viewing sends one finish request and
 * goes on to the result, while a replay goes back without one. Starting the world's frames is the
 * tests' job, so nothing moves between two waits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "CharactersScene.h"
#include "EndOfTurnScreensScene.h"
#include "FightScreenScene.h"
#include "HistoryScreenScene.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/AppManager.h"
#include "core/ObjectPool.h"
#include "core/UpdateManager.h"
#include "data/Json.h"
#include "data/UserFullData.h"
#include "device/AnalyticsServices.h"
#include "device/ScriptedAdMediation.h"
#include "device/Services.h"
#include "device/ShareSheet.h"
#include "economy/AdsManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "game/GameManager.h"
#include "game/GameModeScreen.h"
#include "match/ChallengeResultScreen.h"
#include "match/CharacterController.h"
#include "match/CharactersManager.h"
#include "match/EffectsManager.h"
#include "match/FightAnswerUIItem.h"
#include "match/FightScreen.h"
#include "match/FightUserUIItem.h"
#include "match/HistoryScreen.h"
#include "match/PrefightUserUIItem.h"
#include "match/QuestionController.h"
#include "support/LogRecorder.h"
#include "support/LoopbackServer.h"
#include "support/PopupRecorder.h"
#include "support/TestWorld.h"
#include "support/UiTap.h"
#include "toolkit/EventSystem.h"
#include "toolkit/AnimationState.h"
#include "toolkit/Canvas.h"
#include "toolkit/RawImage.h"
#include "toolkit/Image.h"
#include "toolkit/Skeleton.h"
#include "toolkit/SkeletonGraphic.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIProgressor.h"
#include "toolkit/UIView.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"
#include "support/JsonTrees.h"
#include "ReplayFixture.h"

namespace {

using testsupport::ServerAnswer;
using Action = toolkit::UIPopup::Action;
using IntroType = EffectsManager::IntroType;

using testsupport::Round;

// Ends in a slash, so a button's name or a deeper path such as "Resume/ResumeButton" can be added
// directly.
constexpr const char* kScreenPath = "UICanvas/Screens/FightScreen/Content/";

// Keeps the picture's file as it stood when it was handed over.
class CheckingShareSheet : public device::ShareSheet {
public:
    void ShareText(const std::string&, const std::string&) override {}
    void ShareImageFile(const std::string& path, const std::string& message,
                        const std::string& subject) override {
        // The three lists grow together, one entry per shared picture, so the same index in each
        // belongs to the same call.
        paths.push_back(path);
        texts.push_back(message + "|" + subject);
        // Read during the call, because the file is removed afterwards and a later look would find
        // nothing. Binary mode keeps the picture's bytes from being translated.
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses round the first iterator matter: without them the line would
        // declare a function and not a string.
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        engine::Texture picture;
        // A picture that cannot be decoded is noted with width 0, so it fails the comparison with
        // the screen's width.
        decodedWidths.push_back(picture.LoadImage(bytes) ? picture.width() : 0);
    }
    std::vector<std::string> paths;
    std::vector<std::string> texts;
    std::vector<int> decodedWidths;
};

// The app's UI root with the fight, the result and the classic replay built
// as the app builds them, the character stage, a signed-in player and a
// loopback game server.
class FightReplayTest : public testsupport::ReplayTest {
protected:
    // The services come first because what is built afterwards uses them, and the character stage
    // is there before the screen that puts fighters on it. The player signs in once the screens
    // exist.
    void SetUp() override {
        StartServices();
        BuildCharacters(world.world(), CLIENT_ASSETS_DIR);
        BuildScreens([this](engine::GameObject* screens) {
            screen = BuildFightScreen(screens);
            BuildChallengeResultScreen(screens, CLIENT_ASSETS_DIR);
            BuildHistoryScreen(screens, CLIENT_ASSETS_DIR);
        });
        SignIn("Ann", "ann");
        // The handler keeps a pointer to this fixture and fills the list that RunUntilIntro
        // searches.
        EffectsManager::OnIntroAnimationComplete +=
            [this](IntroType type) { intros.push_back(type); };
        world.RunFrames(2);
    }

    // Round n of the list becomes question n of the game. The results are given separately and are
    // not worked out from the rounds, so a test has to pass a pair that fits; two empty strings
    // make a game without a result.
    std::shared_ptr<GameData> Game(const std::vector<Round>& rounds,
                                   const std::string& playerResult,
                                   const std::string& opponentResult, bool replay = false,
                                   bool owner = true) {
        return DecidedGame(rounds, playerResult, opponentResult, replay, owner);
    }

    // Opens the fight over the game-mode screen, as the mode choice does.
    void Open() {
        // The mode screen lies beneath the fight, and that is where a replay returns when it ends
        // or is closed.
        manager->TryShowObject<GameModeScreen>(true);
        ASSERT_TRUE(RunUntilCurrent(typeid(GameModeScreen)));
        world.RunFor(1);
        manager->TryShowObject<FightScreen>(false);
        ASSERT_TRUE(RunUntilCurrent(typeid(FightScreen)));
        // Comes after the fight screen is current, since the fighters do not exist earlier.
        // Animations started before this point are missing from the timeline.
        WatchFighters();
    }
    // Takes the type as a value and not as a template argument, so a test can choose the expected
    // screen at run time.
    bool RunUntilCurrent(const std::type_info& type, double maxSeconds = 15) {
        return world.RunUntil([&] { return IsCurrent(type); }, maxSeconds);
    }

    // Every animation either fighter starts, as "P:" or "O:" and its name.
    void WatchFighters() {
        for (auto [fighter, side] : {std::pair{screen->PlayerFighter(), "P:"},
                                     std::pair{screen->OpponentFighter(), "O:"}}) {
            ASSERT_NE(fighter, nullptr);
            // The handler keeps its own copy of the prefix, because it runs long after this loop's
            // variables are gone.
            std::string prefix = side;
            fighter->AnimationState()->Start += [this, prefix](toolkit::TrackEntry* entry) {
                timeline.push_back(prefix + entry->name());
            };
        }
    }
    // The timeline from the first entry that starts with `from` on.
    std::vector<std::string> TimelineFrom(std::size_t from) const {
        // A start beyond the end is cut back to the end, which gives an empty list and not an
        // invalid range.
        return {timeline.begin() + static_cast<std::ptrdiff_t>(std::min(from, timeline.size())),
                timeline.end()};
    }
    // Only the blows: attacks, hurts, final blows and defeats.
    static std::vector<std::string> Blows(const std::vector<std::string>& entries) {
        // Works by leaving out the idles, so a victory pose stays in the list too. After a won
        // fight, check the first entries and not the exact length.
        std::vector<std::string> blows;
        for (const std::string& entry : entries)
            if (entry.find("Idles/") == std::string::npos)
                blows.push_back(entry);
        return blows;
    }
    static bool StartsWith(const std::string& text, const std::string& prefix) {
        // Searching backwards from position 0 can match only at the very start, so the rest of the
        // text is not scanned.
        return text.rfind(prefix, 0) == 0;
    }
    bool RunUntilTurn(int turn, double maxSeconds = 30) {
        // Uses "at least" so that a turn which passes between two looks is not missed. The counter
        // returns to 0 when the screen cleans up, so this has to be called while the fight runs.
        return world.RunUntil([&] { return screen->TurnCounter() >= turn; }, maxSeconds);
    }
    // Searches all intros recorded so far and returns at once if the type is already among them.
    // To wait for a second one of the same type, clear the list first.
    bool RunUntilIntro(IntroType type, double maxSeconds = 60) {
        return world.RunUntil(
            [&] { return std::find(intros.begin(), intros.end(), type) != intros.end(); },
            maxSeconds);
    }

    std::string HeaderCount(bool player) const {
        const FightUserUIItem* header =
            (player ? screen->_playerUiItem : screen->_opponentUiItem).get();
        return header->_progressorText->text();
    }
    std::string TurnText() const {
        return screen->_turnProgressor->textTargets().at(0).text->text();
    }
    std::vector<testsupport::PopupRecorder::Entry> Shown() const {
        // Counts a popup from the moment it starts to show, in order of appearance, and includes
        // those that have closed since.
        return popups->Of(Action::ShowStarted);
    }
    void TapClose() { ASSERT_TRUE(testsupport::TapPath(std::string(kScreenPath) + "Close")); }
    // Close, then Skip on the question it asks.
    void SkipTheFight() {
        // The question does not appear within the tap itself, so its popup is waited for. Its
        // buttons are cancel at index 0 and skip at index 1.
        TapClose();
        ASSERT_TRUE(world.RunUntilPatiently(
            [] { return toolkit::UIPopup::VisibleQueuedPopup() != nullptr; }));
        toolkit::UIPopup* popup = toolkit::UIPopup::VisibleQueuedPopup();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(testsupport::TapObject(popup->buttons().at(1)->gameObject()));
    }

    // Set by SetUp and used again for each fight of a test, so what one fight leaves behind is
    // there when the next opens.
    FightScreen* screen = nullptr;
    // Grows through the whole test and is not cleared by a new turn. Tests note its size as a mark
    // and later look only at what follows.
    std::vector<std::string> timeline;
    std::vector<IntroType> intros;
};

TEST_F(FightReplayTest, TheOpeningBringsInTheCardsThenTheFightersAndTheFightIntro) {
    // One round is enough, since only the time before the first blow matters here.
    Game({{true, false}}, "win", "loss");
    Open();
    EXPECT_FALSE(screen->_contentCanvas->enabled());
    // The fighters' picture covers the screen and catches touches.
    engine::GameObject* picture = screen->_characterRawImage->gameObject();
    EXPECT_EQ(picture->parent(), screen->gameObject());
    // While the picture lies over everything it takes the touches, so nothing beneath it can be
    // pressed during the opening.
    EXPECT_TRUE(screen->_characterRawImage->raycastTarget());
    EXPECT_EQ(screen->_characterRawImage->texture(), CharactersManager::Texture->colorTexture());
    // Two entries are held for the VS opening. They have to be gone before the fight starts, which
    // is checked further down.
    EXPECT_EQ(CharactersManager::_prefightList.size(), 2u);
    EXPECT_FALSE(screen->PlayerFighter()->gameObject()->activeSelf());
    EXPECT_EQ(screen->PlayerFighter()->gameObject()->name(), "Player");
    EXPECT_EQ(screen->OpponentFighter()->gameObject()->name(), "Opponent");
    EXPECT_EQ(screen->PlayerFighter()->CharacterAssetData()->Slug, kPlayerSkin);
    EXPECT_EQ(screen->_playerPrefightUserUiItem->_usernameText->text(), "@ann");
    EXPECT_EQ(HeaderCount(true), "Correct : 0 of 1");

    // The waits follow the order of the opening: cards and content, headers, fighters, then the
    // Fight intro. Each has its own limit, so a stage that hangs is named by the line that fails.
    ASSERT_TRUE(world.RunUntil([&] { return screen->_contentCanvas->enabled(); }, 3));
    EXPECT_TRUE(screen->_playerPrefightUserUiItem->_uiView->IsVisible());
    EXPECT_EQ(picture->parent()->name(), "Content");
    EXPECT_EQ(picture->siblingIndex(), 1u) << "back above the background";

    ASSERT_TRUE(world.RunUntil([&] { return screen->_playerItemUiView->IsVisible(); }, 5))
        << "the headers come in when the VS opening ends";
    // Now that the picture lies inside the content it has to let touches through, or the buttons
    // could not be pressed.
    EXPECT_FALSE(screen->_characterRawImage->raycastTarget());
    EXPECT_FALSE(screen->_closeButton->activeSelf());
    ASSERT_TRUE(
        world.RunUntil([&] { return screen->PlayerFighter()->gameObject()->activeSelf(); }, 5));
    ASSERT_TRUE(world.RunUntil([&] { return CharactersManager::_prefightList.empty(); }, 2));
    ASSERT_TRUE(RunUntilIntro(IntroType::Fight, 5));
    world.RunFrames(2);
    EXPECT_TRUE(screen->IsReadyToShowFight());
    // The buttons appear only after the Fight intro; the check above found the close button still
    // hidden when the headers came in.
    EXPECT_TRUE(screen->_closeButton->activeSelf());
    EXPECT_TRUE(screen->_snapshotButton->activeSelf());
}

// Where a slot of an effect's skeleton is drawn now, in the screen's units.
engine::Rect SlotBox(toolkit::SkeletonGraphic* graphic, const char* slotName) {
    // Takes the slot's box centred on its bone and maps it from the graphic's own rectangle to the
    // screen. With a local rectangle from x -100, 200 wide, drawn from x 50, 400 wide, the scale
    // is 2; a slot 40 wide on a bone at 0 starts at 50 + (0 - 20 + 100) * 2 = 210 and is 80 wide.
    // The one scale serves both axes, so the graphic must not be stretched.
    const toolkit::SkeletonData& data = graphic->skeleton()->data();
    const toolkit::SkeletonData::Slot& slot = data.slots.at(data.FindSlot(slotName));
    const engine::Vector2 at = graphic->skeleton()->BoneWorldPosition(slot.bone);
    const engine::Rect local = graphic->rectTransform()->rect();
    const engine::Rect world = graphic->rectTransform()->worldRect();
    const float scale = world.width / local.width;
    return {world.x + (at.x - slot.size.x / 2 - local.x) * scale,
            world.y + (at.y - slot.size.y / 2 - local.y) * scale, slot.size.x * scale,
            slot.size.y * scale};
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    // The comparisons are strict, so boxes that only share an edge do not count as overlapping.
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

bool SameColour(engine::Color a, engine::Color b) {
    // Allows for rounding in the colour channels. Alpha is left out, so a card that is still
    // fading compares equal.
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f &&
           std::abs(a.b - b.b) < 0.01f;
}

// The VS opening pairs each player's square with that player's card: the
// same colour on the same side, standing clear of the cards so that both
// names read; and the Fight banner comes once the cards have gone.
TEST_F(FightReplayTest, TheVSSquaresMatchThePlayersCardsAndLeaveTheirNamesClear) {
    Game({{true, false}}, "win", "loss");
    Open();
    toolkit::SkeletonGraphic* vs = EffectsManager::Instance()->_vsAnimationGraphic.get();
    ASSERT_NE(vs, nullptr);
    PrefightUserUIItem* cards[] = {screen->_playerPrefightUserUiItem.get(),
                                   screen->_opponentPrefightUserUiItem.get()};
    // The cards are in and the squares stand still.
    ASSERT_TRUE(world.RunUntil(
        [&] {
            return cards[0]->_uiView->visibility() == toolkit::VisibilityState::Visible &&
                   cards[1]->_uiView->visibility() == toolkit::VisibilityState::Visible;
        },
        3));
    // A new skeleton made from the same data stands in its resting pose. The animated one having
    // its left bone in the same place shows that the square has stopped moving, so the boxes
    // measured below are final.
    const toolkit::Skeleton resting(vs->skeletonData());
    const int leftBone = vs->skeletonData()->FindBone("left");
    ASSERT_EQ(vs->skeleton()->BoneWorldPosition(leftBone), resting.BoneWorldPosition(leftBone));

    // The left square belongs to the player's card and the right one to the opponent's; a swap
    // would show up as a wrong colour.
    const struct {
        const char* slot;
        PrefightUserUIItem* card;
    } sides[] = {{"left", cards[0]}, {"right", cards[1]}};
    std::vector<engine::Rect> drawn;
    for (const auto& side : sides) {
        SCOPED_TRACE(side.slot);
        const auto colour =
            vs->skeleton()->SlotAttachment(vs->skeletonData()->FindSlot(side.slot));
        // Ends the test when the slot shows nothing, since the colour is read from the optional
        // just below.
        ASSERT_TRUE(colour.has_value());
        auto* cardImage = side.card->gameObject()->GetComponent<toolkit::Image>();
        ASSERT_NE(cardImage, nullptr);
        EXPECT_TRUE(SameColour(*colour, cardImage->color()));
        drawn.push_back(SlotBox(vs, side.slot));
    }
    // Compares the first two boxes, which are the squares. The captions are added only afterwards,
    // so these indices hold.
    EXPECT_LT(drawn[0].x, drawn[1].x) << "the player's square on the player's side";
    for (toolkit::Text* caption : vs->gameObject()->GetComponentsInChildren<toolkit::Text>())
        drawn.push_back(caption->rectTransform()->worldRect());
    for (PrefightUserUIItem* card : cards) {
        const engine::Rect box = toolkit::RectTransform::Of(card->gameObject())->worldRect();
        // Each part is checked against both cards, because a wide caption could reach over to the
        // other side's card as well.
        for (const engine::Rect& part : drawn)
            EXPECT_FALSE(Overlap(part, box))
                << card->gameObject()->name() << " under a part of the VS opening";
    }

    toolkit::SkeletonGraphic* banner = EffectsManager::Instance()->_introAnimationGraphic.get();
    ASSERT_NE(banner, nullptr);
    // The banner's object stays switched off until its turn, so its becoming active marks the
    // moment when the cards have to be gone.
    ASSERT_TRUE(world.RunUntil([&] { return banner->gameObject()->activeInHierarchy(); }, 6));
    for (PrefightUserUIItem* card : cards)
        EXPECT_EQ(card->_uiView->visibility(), toolkit::VisibilityState::NotVisible)
            << card->gameObject()->name() << " still there under the Fight banner";
}

TEST_F(FightReplayTest, ASevenQuestionGameIsShownTurnByTurnWithTheHeadersCounts) {
    // The player is right in turns 1, 4 and 6 and the opponent in turns 2 and 5. Turns 3 and 7
    // have no right answer, and in the last one the player's answer is empty.
    const std::vector<Round> rounds{{true, false, "Paris", "Rome"},
                                    {false, true},
                                    {false, false},
                                    {true, false},
                                    {false, true},
                                    {true, false},
                                    {false, false, "", "Oslo"}};
    std::shared_ptr<GameData> game = Game(rounds, "win", "loss");
    Open();
    EXPECT_EQ(screen->TotalTurns(), 7);
    EXPECT_EQ(HeaderCount(true), "Correct : 0 of 7");
    EXPECT_EQ(HeaderCount(false), "Correct : 0 of 7");
    int player = 0;
    int opponent = 0;
    for (int turn = 1; turn <= 7; ++turn) {
        SCOPED_TRACE(turn);
        // The wait ends at the start of the turn, before its blow falls, which is why the headers
        // still lag behind by one turn.
        ASSERT_TRUE(RunUntilTurn(turn));
        // The headers still show the turns before this one.
        EXPECT_EQ(HeaderCount(true), "Correct : " + std::to_string(player) + " of 7");
        EXPECT_EQ(HeaderCount(false), "Correct : " + std::to_string(opponent) + " of 7");
        EXPECT_EQ(TurnText(), "Question " + std::to_string(turn) + " of 7");
        EXPECT_EQ(screen->_questionController->_questionLabel->text(),
                  "Question " + std::to_string(turn) + "?");
        const Round& round = rounds[static_cast<std::size_t>(turn - 1)];
        // Added after the header checks, so the totals cover the turns before the current one. At
        // turn 2 the player is expected to have 1 and the opponent 0.
        player += round.playerCorrect ? 1 : 0;
        opponent += round.opponentCorrect ? 1 : 0;
        if (turn == 1) {
            // The answers come in a little after the question, so their texts are read only after
            // a pause.
            world.RunFor(1.7);
            EXPECT_EQ(screen->_playerFightAnswer->_answerText->text(), "Paris");
            EXPECT_EQ(screen->_playerFightAnswer->_timerText->text(), "00:07");
            EXPECT_EQ(screen->_opponentFightAnswer->_answerText->text(), "Rome");
            EXPECT_EQ(screen->_opponentFightAnswer->_timerText->text(), "00:12");
        }
    }
    // The close button goes away once the last turn is over, and by then the headers include that
    // turn.
    ASSERT_TRUE(world.RunUntil([&] { return !screen->_closeButton->activeSelf(); }, 30));
    EXPECT_EQ(HeaderCount(true), "Correct : 3 of 7");
    EXPECT_EQ(HeaderCount(false), "Correct : 2 of 7");
    // An empty answer is shown as a time-out, and its timer is hidden because there is no
    // answering time to show.
    EXPECT_EQ(screen->_playerFightAnswer->_answerText->text(), "TIMED OUT!");
    EXPECT_FALSE(screen->_playerFightAnswer->_timerText->gameObject()->activeSelf());
    // Each fighter is hurt once for every question that the other side alone got right: 2 for the
    // player and 3 for the opponent.
    EXPECT_EQ(screen->PlayerFighter()->DamageCounter(), 2);
    EXPECT_EQ(screen->OpponentFighter()->DamageCounter(), 3);
    ASSERT_TRUE(RunUntilIntro(IntroType::Win));
    EXPECT_EQ(game->Outcomes.size(), 7u);
}

TEST_F(FightReplayTest, AWonLastTurnWithBothRightEndsWithThePlayersFinalBlow) {
    Game({{true, false}, {true, true}}, "win", "loss");
    Open();
    ASSERT_TRUE(RunUntilTurn(2));
    // Marks the start of the last turn, so the first turn's blow is not counted below.
    const std::size_t lastTurn = timeline.size();
    ASSERT_TRUE(RunUntilIntro(IntroType::Win));
    const std::vector<std::string> blows = Blows(TimelineFrom(lastTurn));
    // The four entries read below have to exist. There may be more, because the winner's pose is
    // not an idle and passes the filter.
    ASSERT_GE(blows.size(), 4u);
    // The opponent strikes first, whatever the draw; the player lands the final blow.
    EXPECT_TRUE(StartsWith(blows[0], "O:Attacks/Attack_")) << blows[0];
    EXPECT_EQ(blows[1], "P:Hurts/Hurt_100_Life");
    // Both animations are looked up under the winner's skin, the loser's as well, so that blow and
    // fall belong together.
    EXPECT_EQ(blows[2], std::string("P:Specials/") + kPlayerSkin + "/Final_Blow/Final_Blow_100");
    EXPECT_EQ(blows[3], std::string("O:Specials/") + kPlayerSkin + "/Final_Blow/Defeated_Blow");
    // The winner's final pose follows the blow.
    world.RunFor(2);
    // Two seconds are enough for the blow to end, and the pose is then the current animation on
    // the fighter's first track.
    EXPECT_EQ(screen->PlayerFighter()->AnimationState()->GetCurrent(0)->name(),
              "Victories/Victory_100_Life");
    ASSERT_TRUE(screen->Music());
    EXPECT_EQ(screen->Music()->clipName(), "fight_win");
}

TEST_F(FightReplayTest, ATurnBothMissedShowsTheCorrectAnswerAndNoBlow) {
    // The middle turn is the one under test. The turns around it have a blow each, so the stretch
    // between them must be cut out exactly.
    Game({{true, false}, {false, false}, {false, true}}, "tie", "tie");
    Open();
    ASSERT_TRUE(RunUntilTurn(2));
    // Taken at the start of turn 2, when turn 1 is already counted, and compared again at turn 3:
    // a turn both missed may not change either.
    const std::string player = HeaderCount(true);
    const std::string opponent = HeaderCount(false);
    const std::size_t before = timeline.size();
    ASSERT_TRUE(world.RunUntil([&] { return screen->_correctAnswerUiView->IsVisible(); }, 10));
    EXPECT_EQ(screen->_correctAnswerText->text(), "Right 2");
    // The correct answer takes the question's place, so the two views are not shown together.
    EXPECT_FALSE(screen->_questionController->_uiView->IsVisible());
    ASSERT_TRUE(RunUntilTurn(3));
    // The stretch runs from the start of turn 2 to the start of turn 3, so neither neighbour's
    // blow is in it.
    EXPECT_TRUE(Blows(TimelineFrom(before)).empty());
    EXPECT_EQ(HeaderCount(true), player);
    EXPECT_EQ(HeaderCount(false), opponent);
}

TEST_F(FightReplayTest, ATiesLastTurnPlaysAnOrdinaryBlowAndBothEndInTheGeneralIdle) {
    // Each side is right once, and the last turn goes to the player alone, so the player is the
    // one who strikes.
    Game({{false, true}, {true, false}}, "tie", "tie");
    Open();
    ASSERT_TRUE(RunUntilTurn(2));
    const std::size_t lastTurn = timeline.size();
    ASSERT_TRUE(RunUntilIntro(IntroType::Tie));
    const std::vector<std::string> entries = TimelineFrom(lastTurn);
    const std::vector<std::string> blows = Blows(entries);
    // Exactly two entries: one attack and one hurt. A final blow or a victory pose would make the
    // list longer.
    ASSERT_EQ(blows.size(), 2u);
    EXPECT_TRUE(StartsWith(blows[0], "P:Attacks/Attack_")) << blows[0];
    EXPECT_EQ(blows[1], "O:Hurts/Hurt_100_Life");
    for (const char* side : {"P:", "O:"}) {
        // Searches from the end, so it finds the last animation each side started, which is the
        // one it is left standing in.
        const auto last = std::find_if(entries.rbegin(), entries.rend(),
                                       [&](const std::string& e) { return StartsWith(e, side); });
        ASSERT_NE(last, entries.rend());
        EXPECT_TRUE(StartsWith(*last, std::string(side) + "Idles/General_Idle_")) << *last;
    }
    // The tie's music fades out and stops.
    ASSERT_TRUE(world.RunUntil([&] { return !screen->Music(); }, 3));
}

TEST_F(FightReplayTest, TheEndOfAFirstViewingFinishesOnceThenOpensTheResult) {
    Game({{true, false}}, "win", "loss");
    // The server answers the finish with the game itself. It has to be scripted before the fight
    // gets to its end.
    server.Script("POST", kFinishPath, ServerAnswer::Json(200, gameJson));
    Open();
    ASSERT_TRUE(RunUntilIntro(IntroType::Win));
    // Nothing is finished before the outro has been seen.
    world.RunFor(2.5);
    // The intro's end and the request are two separate moments; two and a half seconds after the
    // first, the second has not come yet.
    EXPECT_EQ(FinishRequests(), 0u);
    ASSERT_TRUE(RunUntilCurrent(typeid(ChallengeResultScreen)));
    EXPECT_EQ(FinishRequests(), 1u);
    EXPECT_EQ(GameManager::Game()->id, "g1") << "the result screen redeems the current game";
    // Leaves time for a repeated request, which would finish the same game twice.
    world.RunFor(5);
    EXPECT_EQ(FinishRequests(), 1u);
    // The fighters went back to the pool.
    EXPECT_EQ(screen->PlayerFighter(), nullptr);
    EXPECT_FALSE(screen->_characterRawImage->enabled());
}

TEST_F(FightReplayTest, SkipOnAFirstViewingLeadsToTheSameFinishingAsTheEnd) {
    Game({{true, false}, {false, true}, {true, true}}, "win", "loss");
    server.Script("POST", kFinishPath, ServerAnswer::Json(200, gameJson));
    Open();
    ASSERT_TRUE(RunUntilTurn(1));
    TapClose();
    // The popup needs a few frames to start, and these pass although the fight is paused.
    world.RunFrames(2);
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].templateName, "TwoOptionsRedButtonPopup");
    EXPECT_EQ(shown[0].labels,
              (std::vector<std::string>{
                  "Skip fight",
                  "Do you really want to skip this fight\nand go straight to the result?"}));
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"cancel", "skip"}));
    EXPECT_EQ(shown[0].analyticsName, "fight_screen:skip_fight_popup");
    // The pause works through the time scale. The world goes on producing frames, so the popup can
    // still be used while the fight stands still.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // The fight stands still while the question is open.
    const int turn = screen->TurnCounter();
    world.RunFor(5);
    EXPECT_EQ(screen->TurnCounter(), turn);

    toolkit::UIPopup* popup = toolkit::UIPopup::VisibleQueuedPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(testsupport::TapObject(popup->buttons().at(1)->gameObject()));
    // Skipping has to restore the time scale too, or the result screen would open in a stopped
    // game.
    EXPECT_EQ(engine::Time::timeScale(), 1);
    ASSERT_TRUE(RunUntilCurrent(typeid(ChallengeResultScreen)));
    EXPECT_EQ(FinishRequests(), 1u);
    // The counter is back at 0, so the next fight on this screen starts from its first turn.
    EXPECT_EQ(screen->TurnCounter(), 0) << "cleaned up";
    // Runs on for a long while, so that a turn or an outro still pending from the skipped fight
    // would have time to show itself.
    world.RunFor(30);
    EXPECT_EQ(FinishRequests(), 1u) << "the stopped fight sends nothing more";
    EXPECT_TRUE(intros.empty() ||
                std::find(intros.begin(), intros.end(), IntroType::Win) == intros.end());
}

TEST_F(FightReplayTest, CancelOnTheSkipQuestionLetsTheFightGoOn) {
    // Cancel, or the back key, which closes the question as Cancel does.
    for (const bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "the back key" : "Cancel");
        // A first viewing, since a replay would close without asking at all.
        Game({{true, false}, {false, true}}, "tie", "tie");
        Open();
        ASSERT_TRUE(RunUntilTurn(1));
        TapClose();
        world.RunFrames(2);
        toolkit::UIPopup* popup = toolkit::UIPopup::VisibleQueuedPopup();
        ASSERT_NE(popup, nullptr);
        // Both ways have to set the time going again. Closing the popup without doing so would
        // leave the fight frozen.
        if (backKey)
            toolkit::EventSystem::PressBack();
        else
            ASSERT_TRUE(testsupport::TapObject(popup->buttons().at(0)->gameObject()));
        world.RunFrames(1);
        EXPECT_EQ(engine::Time::timeScale(), 1);
        ASSERT_TRUE(RunUntilIntro(IntroType::Tie));
        // The tie's intro has just ended, and the finish is sent only some time after that.
        EXPECT_EQ(FinishRequests(), 0u);
    }
}

TEST_F(FightReplayTest, AFailedFinishShowsThePopupOfItsKindAndItsActionLeadsOn) {
    for (const testsupport::FinishFailure& c : testsupport::FinishFailures()) {
        SCOPED_TRACE(c.popupName);
        // The number of finish requests is compared exactly, so those of the case before have to
        // go first.
        server.ClearRequests();
        Game({{true, false}, {true, false}}, "win", "loss");
        std::vector<ServerAnswer> answers = c.answers;
        // Cases that end on the result get one more answer, a good one, for the request that "Try
        // again" sends. The others have only their failures, and the player goes home.
        if (c.landsOnResult)
            answers.push_back(ServerAnswer::Json(200, gameJson));
        server.ScriptSequence("POST", kFinishPath, answers);
        Open();
        ASSERT_TRUE(RunUntilTurn(1));
        // A new recorder for each case, so that entry 0 is the skip question and entry 1 is the
        // popup for the failure.
        popups = std::make_unique<testsupport::PopupRecorder>();
        SkipTheFight();
        // The popup follows the finish's answer, however slow the machine.
        ASSERT_TRUE(world.RunUntilPatiently([&] { return Shown().size() >= 2; }, 10));
        EXPECT_NE(Shown()[1].analyticsName.find(c.popupName), std::string::npos)
            << Shown()[1].analyticsName;
        EXPECT_TRUE(IsCurrent(typeid(FightScreen))) << "nothing is left before the answer";
        // The fighters stay on stage until the finish has been answered, because the screen may
        // still be needed for another try.
        EXPECT_NE(screen->PlayerFighter(), nullptr);
        EXPECT_EQ(FinishRequests(), 1u);
        // "Try again" or "Go back".
        toolkit::UIPopup* popup = toolkit::UIPopup::VisiblePopups().back();
        ASSERT_TRUE(testsupport::TapObject(popup->buttons().at(1)->gameObject()));
        // Bound as a reference because a std::type_info cannot be copied.
        const std::type_info& next =
            c.landsOnResult ? typeid(ChallengeResultScreen) : typeid(HomeScreen);
        ASSERT_TRUE(RunUntilCurrent(next));
        EXPECT_EQ(FinishRequests(), c.requests);
        EXPECT_EQ(screen->PlayerFighter(), nullptr);
        // The result redeems the prize of the same game the next case fights
        // again: its answer must be in before the next case begins.
        world.Settle(3);
    }
}

TEST_F(FightReplayTest, AReplayGoesBackWithoutFinishingAndAsksForTheEndOfReplayAd) {
    Game({{true, false}}, "win", "loss", true);
    Open();
    ASSERT_TRUE(RunUntilIntro(IntroType::Win));
    ASSERT_TRUE(RunUntilCurrent(typeid(GameModeScreen)));
    // The replay's way out never goes through the finish, so no answer is scripted for it here.
    EXPECT_EQ(FinishRequests(), 0u);
    EXPECT_EQ(GameManager::Game(), nullptr);
    // With no history beneath, nothing needs the opponent any more, so it is cleared together with
    // the game.
    EXPECT_EQ(GameManager::Opponent(), nullptr) << "no history lies behind";
    EXPECT_EQ(ads->Count("ShowInterstitial:EndOfReplay"), 1);
}

TEST_F(FightReplayTest, AReplayFromTheHistoryGoesBackToItWithTheOpponentSetAgain) {
    const std::string history = "/users/op-1/categories_scores";
    // Scripted under the opponent's id, since the history is loaded for that user and is asked for
    // twice in this test.
    server.Script("GET", history,
                  ServerAnswer::Json(200, R"({"page": 1, "per_page": 20, "pages": 1,
                      "total_items": 0, "items": [], "score_me": 4, "score_opponent": 2})"));
    std::shared_ptr<GameData> game = Game({{true, false}, {false, true}}, "tie", "tie", true);
    // Kept as a pointer, because the fight drops the current opponent and the same object has to
    // be set again on return.
    const std::shared_ptr<BaseUserData> opponent = GameManager::Opponent();
    ASSERT_NE(opponent, nullptr);
    manager->TryShowObject<HistoryScreen>(true);
    ASSERT_TRUE(RunUntilCurrent(typeid(HistoryScreen)));
    // The first load has to be over before the fight opens. Only then does a second request prove
    // that the history loaded again.
    ASSERT_TRUE(world.RunUntil([&] { return server.RequestsTo("GET", history).size() == 1; }, 10));
    world.RunFor(1);
    // Opened by hand and not through Open, which would put the game-mode screen beneath the fight
    // in place of the history.
    manager->TryShowObject<FightScreen>(false);
    ASSERT_TRUE(RunUntilCurrent(typeid(FightScreen)));
    WatchFighters();
    ASSERT_TRUE(RunUntilTurn(1));
    TapClose();
    ASSERT_TRUE(RunUntilCurrent(typeid(HistoryScreen)));
    EXPECT_EQ(GameManager::Game(), nullptr);
    EXPECT_EQ(GameManager::Opponent(), opponent);
    // The history shows the same opponent's games again.
    ASSERT_TRUE(world.RunUntil([&] { return server.RequestsTo("GET", history).size() == 2; }, 10));
    EXPECT_EQ(FinishRequests(), 0u);
}

TEST_F(FightReplayTest, CloseOnAReplayLeavesAtOnceWithoutAsking) {
    Game({{true, false}, {false, true}, {true, true}}, "win", "loss", true);
    Open();
    ASSERT_TRUE(RunUntilTurn(1));
    // The same tap on a first viewing brings up the question. A replay has no finish to skip, so
    // it leaves directly.
    TapClose();
    ASSERT_TRUE(RunUntilCurrent(typeid(GameModeScreen)));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(FinishRequests(), 0u);
    EXPECT_EQ(GameManager::Game(), nullptr);
}

// A second viewing opens as the first did: the headers and the turn
// indicator stay away through the VS opening, whether the fight before was
// left midway or watched to its end.
TEST_F(FightReplayTest, EveryViewingKeepsTheHeadersAwayUntilTheVSOpeningEnds) {
    // Only fully hidden counts as away. A view that is already on its way in makes this false.
    const auto headersAway = [&] {
        for (const auto& view : {screen->_playerItemUiView, screen->_opponentItemUiView,
                                 screen->_turnProgressorUiView})
            if (view->visibility() != toolkit::VisibilityState::NotVisible)
                return false;
        return true;
    };
    for (const bool watchedToTheEnd : {false, true}) {
        SCOPED_TRACE(watchedToTheEnd ? "after a fight watched to its end"
                                     : "after a fight left midway");
        // The first fight just leaves its traces on the screen; the one opened after it is the one
        // being checked. Both are replays, so each returns to the mode screen without a finish.
        Game({{true, false}, {false, true}}, "win", "loss", true);
        Open();
        ASSERT_TRUE(RunUntilTurn(1));
        if (watchedToTheEnd) {
            // The whole fight and its outro have to play here, hence the longer limit.
            ASSERT_TRUE(RunUntilCurrent(typeid(GameModeScreen), 60));
        } else {
            TapClose();
            ASSERT_TRUE(RunUntilCurrent(typeid(GameModeScreen)));
        }
        Game({{true, false}}, "win", "loss", true);
        Open();
        // Through the opening, until the cards are in and the content shows.
        ASSERT_TRUE(world.RunUntil(
            [&] {
                return screen->_playerPrefightUserUiItem->_uiView->visibility() ==
                       toolkit::VisibilityState::Visible;
            },
            3));
        // The content being enabled makes the next check meaningful: the headers have to be hidden
        // themselves and not merely covered by a disabled canvas.
        EXPECT_TRUE(screen->_contentCanvas->enabled());
        EXPECT_TRUE(headersAway());
        ASSERT_TRUE(world.RunUntil([&] { return screen->_playerItemUiView->IsVisible(); }, 5));
        // Lets the second fight run to its end, so the next pass does not start on top of it.
        ASSERT_TRUE(RunUntilCurrent(typeid(GameModeScreen), 60));
    }
}

TEST_F(FightReplayTest, AGameWithoutAResultPlaysTheFightIntroAndLeavesAsAReplay) {
    // Not marked as a replay. It is the missing result alone that sends it out by the replay's
    // way, without a finish.
    Game({{true, false}}, "", "");
    Open();
    ASSERT_TRUE(RunUntilIntro(IntroType::Fight));
    // The opening's Fight intro is already in the list, and the wait for the outro would otherwise
    // end at once.
    intros.clear();
    ASSERT_TRUE(world.RunUntil([&] { return !screen->_closeButton->activeSelf(); }, 20));
    ASSERT_TRUE(RunUntilIntro(IntroType::Fight, 10)) << "played as the outro";
    ASSERT_TRUE(RunUntilCurrent(typeid(GameModeScreen)));
    EXPECT_EQ(FinishRequests(), 0u);
    EXPECT_EQ(GameManager::Game(), nullptr);
}

TEST_F(FightReplayTest, AGameWithoutOutcomesWarnsAndLeadsHomeLeavingNoFighterOnStage) {
    // No rounds means no outcomes, so the fight cannot be laid out, but the screen has already
    // opened and has to clean up.
    Game({}, "win", "loss");
    testsupport::LogRecorder logs;
    Open();
    EXPECT_TRUE(logs.Contains("Error on loading outcomes. Target: LoadOutcomes"));
    ASSERT_FALSE(Shown().empty());
    EXPECT_NE(Shown()[0].analyticsName.find("internal_error_popup"), std::string::npos);
    world.RunFor(1);
    toolkit::UIPopup* popup = toolkit::UIPopup::VisiblePopups().back();
    // The second button of the error popup is the one that leads home.
    ASSERT_TRUE(testsupport::TapObject(popup->buttons().at(1)->gameObject()));
    ASSERT_TRUE(RunUntilCurrent(typeid(HomeScreen)));
    world.RunFor(2);
    EXPECT_EQ(screen->PlayerFighter(), nullptr);
    // The pair prepared for the VS opening has to be released as well, although the opening never
    // ran to its end.
    EXPECT_TRUE(CharactersManager::_prefightList.empty());
    auto* stage = world.world().Find("Characters/CharacterStage/FightPlayer");
    ASSERT_NE(stage, nullptr);
    // Looks at the stage itself, because a fighter could be left there even when the screen no
    // longer points to it.
    EXPECT_TRUE(stage->GetComponentsInChildren<CharacterController>().empty());
}

TEST_F(FightReplayTest, ShareHandsOverAPictureOfTheFightWhileTheGameIsPaused) {
    auto shares = std::make_shared<CheckingShareSheet>();
    // Takes the place of the share service, so it has to be set before the Share button is tapped.
    device::Services::Set<device::ShareSheet>(shares);
    Game({{true, false}, {false, true}}, "tie", "tie");
    Open();
    ASSERT_TRUE(RunUntilTurn(1));
    ASSERT_TRUE(testsupport::TapPath(std::string(kScreenPath) + "Share"));
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // The picture is taken and handed over within these frames, which run although the time scale
    // is 0.
    world.RunFrames(2);
    ASSERT_EQ(shares->paths.size(), 1u);
    EXPECT_EQ(std::filesystem::path(shares->paths[0]).filename(), "screenshot.png");
    EXPECT_EQ(shares->texts[0], "|");
    // As wide as the screen, so the picture was decoded and covers the full width.
    EXPECT_EQ(shares->decodedWidths[0], engine::Screen::width());
    EXPECT_FALSE(std::filesystem::exists(shares->paths[0])) << "the file is not kept";
    world.RunFor(1);
    // After sharing, the game stays paused until the player taps Resume, and that tap sets the
    // time scale back to 1.
    EXPECT_TRUE(screen->_resumeUiView->IsVisible());
    ASSERT_TRUE(testsupport::TapPath(std::string(kScreenPath) + "Resume/ResumeButton"));
    EXPECT_EQ(engine::Time::timeScale(), 1);
    world.RunFor(1);
    EXPECT_FALSE(screen->_resumeUiView->IsVisible());
}

}  // namespace
