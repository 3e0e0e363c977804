// A new player's first game, played in the assembled app from the sign-up to
// the prize, and the fight's share card on the desktop share service.
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "accounts/UserManager.h"
#include "core/AppManager.h"
#include "economy/ShopScreen.h"
#include "data/UserFullData.h"
#include "game/GameModeScreen.h"
#include "match/ChallengeResultScreen.h"
#include "match/CharacterScreen.h"
#include "match/FightScreen.h"
#include "scripted/ScriptedAppFixture.h"
#include "support/ImageFiles.h"
#include "toolkit/UIPopup.h"
#include "ui/HomeScreen.h"

namespace {

class FirstGameRoad : public ScriptedAppFixture {};

// The first-game popup taken with a character picked, the introduction game
// against the first bot answered right with a 50/50, the result watched as a
// fight to its end, the prize, the fight's share card shared, and home with
// the wallet grown and the popup after the first fight leading to the
// characters.
TEST_F(FirstGameRoad, ANewPlayerPlaysTheIntroductionGameWatchesTheFightAndSharesTheWin) {
    SignUpByEmail("newcomer.road@example.com", "secret-321", false);
    player.WaitForCaption("500");
    player.WaitForPopup("FirstGamePopup");
    const std::vector<std::string> picked = player.CaptionsOf("Character2");
    ASSERT_FALSE(picked.empty());
    player.Tap("Character2");
    player.Tap("play");
    PlayTurn(Answers::Right);

    // A first game is watched as a fight: classic is not on offer yet.
    player.WaitForScreen<GameModeScreen>();
    EXPECT_FALSE(player.Sees("ClassicMode"));
    player.Idle(1);
    player.Snapshot("first-game-mode");
    player.Tap("FightMode");
    player.WaitForScreen<FightScreen>();
    player.WaitForCaption("Slow Joe");
    player.Snapshot("first-game-fight");
    player.WaitForScreen<ChallengeResultScreen>(300);
    player.WaitForCaption("You won!");
    // The prize, redeemed at the server, lands in the wallet.
    player.WaitForCaption("coins");
    player.Snapshot("first-game-result");

    // A won fight offers its share card; the picture goes to the share sheet.
    player.Tap("Continue");
    player.WaitForPopup("ChallengeSharePopup");
    player.WaitForCaption("I beat Slow Joe");
    player.Tap("share");
    player.WaitUntil("the card handed to the share sheet", [] { return !SharedCalls().empty(); });
    const nlohmann::json shared = SharedCalls().back();
    EXPECT_EQ(shared["call"], "share_image_file");
    const std::string picture = shared["path"];
    EXPECT_NE(picture.find("fight_share.png"), std::string::npos) << picture;
    const engine::Texture card = testsupport::DecodeImageFile(picture);
    EXPECT_GT(card.width(), 100);
    EXPECT_GT(card.height(), 100);
    if (const char* shots = std::getenv("SCRIPTED_SHOTS"))
        std::filesystem::copy_file(picture, std::string(shots) + "/fight-share-card.png",
                                   std::filesystem::copy_options::overwrite_existing);
    // The desktop keeps the picture in the player's own pictures and says where.
    ASSERT_TRUE(shared.contains("kept")) << shared.dump();
    const std::string kept = shared["kept"];
    EXPECT_EQ(std::filesystem::path(kept).parent_path(), std::filesystem::path(PicturesFolder()));
    const engine::Texture keptCard = testsupport::DecodeImageFile(kept);
    EXPECT_EQ(keptCard.width(), card.width());
    EXPECT_EQ(keptCard.height(), card.height());
    player.WaitUntil("the toast that says where the picture went",
                     [&] { return player.SeesCaption("Picture saved to"); });
    player.Tap("close");

    // The first win of the day completes the daily game: its prize comes by
    // push and shows at once, before or over the first fight's popup.
    const int answeredBefore = player.popupsAnswered();
    player.Whenever("DailyChallengeCompletedPopup", "Collect");
    player.WaitForScreen<HomeScreen>();
    player.WaitForPopup("FirstPostFightPopup");
    const int coins = UserManager::PlayerData()->Currencies()->coins;
    EXPECT_GT(coins, 500);
    player.WaitForCaption(std::to_string(coins));
    player.Tap("continue");
    player.WaitForScreen<CharacterScreen>();
    player.WaitForCaption(picked.front());
    player.WaitUntil("the day's prize collected",
                     [&] { return player.popupsAnswered() > answeredBefore; });
}

// The day's prize, shown the moment its push comes, stays on top at home:
// the popup after the first fight (waiting here for the fresh roster) comes
// only once the prize is collected, and the gallery it leads to opens with
// no popup left over it.
TEST_F(FirstGameRoad, TheDaysPrizeIsCollectedAtHomeBeforeThePopupThatLeadsToTheCharacters) {
    SignUpByEmail("prize.first@example.com", "secret-321", false);
    player.WaitForPopup("FirstGamePopup");
    player.Tap("Character2");
    player.Tap("play");
    WinTheTurnAndWatchTheFight();
    player.WaitForCaption("coins");
    const std::shared_ptr<localserver::AnswerGate> roster = server.Hold("GET", "/characters");
    player.Tap("Continue");
    player.WaitForPopup("ChallengeSharePopup");
    player.Tap("close");
    player.WaitForScreen<HomeScreen>();
    player.WaitForPopup("DailyChallengeCompletedPopup");
    roster->Open();
    player.WaitUntil("the fresh roster", [] { return !AppManager::NeedToProcessFirstGameCompletion(); });
    player.Settle();
    EXPECT_FALSE(player.SeesPopup("FirstPostFightPopup")) << player.Describe();

    player.Tap("Collect");
    player.WaitForPopup("FirstPostFightPopup");
    player.Tap("continue");
    player.WaitForScreen<CharacterScreen>();
    player.Settle();
    EXPECT_TRUE(toolkit::UIPopup::VisiblePopups().empty()) << player.Describe();
}

// A player who leaves home for the shop before home has what it needs to
// offer the first game (its dashboard, or the characters to pick from) does
// not get the offer over the shop; it comes when the player is back home,
// once.
class FirstGameOffer : public ScriptedAppFixture,
                       public ::testing::WithParamInterface<const char*> {};

TEST_P(FirstGameOffer, IsMadeAtHomeNotOverTheScreenThePlayerWentTo) {
    const std::shared_ptr<localserver::AnswerGate> held = server.Hold("GET", GetParam());
    ToTheEmailSignUp();
    player.Type("E-mail address", "wanderer.road@example.com");
    player.Type("Password", "secret-321");
    player.TapIn("Privacy", "Toggle");
    player.Tap("Register");
    player.WaitForScreen<HomeScreen>();
    player.TapIn("NavigationBar", "Shop");
    player.WaitForScreen<ShopScreen>();
    held->Open();
    player.Idle(3);
    EXPECT_FALSE(player.SeesPopup("FirstGamePopup")) << player.Describe();

    player.TapIn("NavigationBar", "Home");
    player.WaitForScreen<HomeScreen>();
    player.WaitForPopup("FirstGamePopup");
    player.Idle(2);
    EXPECT_EQ(toolkit::UIPopup::VisiblePopups().size(), 1u) << player.Describe();
}

INSTANTIATE_TEST_SUITE_P(Waits, FirstGameOffer, ::testing::Values("/dashboard", "/characters"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param + 1);
                         });

}  // namespace
