// Home resumes the game stored as the one in progress on the screen its
// state calls for, on the app's next start; a game that cannot be resumed
// is forgotten and the arrival goes on as without one.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "app/AppSceneFixture.h"
#include "accounts/UserManager.h"
#include "core/AppManager.h"
#include "data/UserFullData.h"
#include "device/PreferenceStore.h"
#include "device/Services.h"
#include "game/FirstGamePopup.h"
#include "game/GameManager.h"
#include "game/GameModeScreen.h"
#include "localserver/JsonAnswer.h"
#include "match/ChallengeCompleteScreen.h"
#include "match/ChallengeResultScreen.h"
#include "match/ChallengeScreen.h"
#include "toolkit/UIPopup.h"
#include "ui/HomeScreen.h"

namespace {

constexpr const char* kGameId = "g-kept";
constexpr const char* kBotId = "b0710001-0000-4000-8000-000000000001";
constexpr const char* kTopicId = "59bac81d-b1f3-4de5-9c28-21bb8432f2a9";

struct OngoingCase {
    const char* name;
    const char* playerState;
    const char* opponentState;
    // Null: forgotten, and home stays with the first-game popup.
    const std::type_info* screen;
};

class OngoingGameTest : public AppSceneFixture, public ::testing::WithParamInterface<OngoingCase> {
protected:
    // A player who has not started the first game, with the game stored on
    // this machine as the one in progress, and the server's copy of it.
    void StoreGame(const OngoingCase& c) {
        StartApp();
        SignUpThroughScreens("kept@mail.test");
        ASSERT_NE(WaitForPopup(FirstGamePopup::TEMPLATE_NAME), nullptr);
        for (toolkit::UIPopup* popup : toolkit::UIPopup::VisiblePopups())
            popup->Hide(true);
        const std::string playerId = UserManager::PlayerData()->user->id;
        server.router().Add("GET", "/games/{id}", [=](const localserver::ReceivedRequest& request) {
            if (request.params.at("id") != kGameId)
                return localserver::JsonAnswer::NotFound("The game");
            return localserver::JsonAnswer::Ok({{"id", kGameId},
                                                {"topic_id", kTopicId},
                                                {"challenge_type", "bot"},
                                                {"challenger", playerId},
                                                {"challenger_state", c.playerState},
                                                {"challengee", kBotId},
                                                {"challengee_state", c.opponentState}});
        });
        device::Services::Get<device::PreferenceStore>().SetString(GameManager::ONGOING_GAME_KEY,
                                                                  c.screen ? kGameId : "g-gone");
    }
};

TEST_P(OngoingGameTest, TheNextStartResumesTheGameOnItsScreenOrForgetsIt) {
    const OngoingCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StoreGame(c));
    RestartApp();
    if (c.screen != nullptr) {
        ASSERT_TRUE(world.RunUntil(
            [&] {
                UIScreen* current = Current();
                return current != nullptr && typeid(*current) == *c.screen;
            },
            40));
        ASSERT_NE(GameManager::Game(), nullptr);
        EXPECT_EQ(GameManager::Game()->id, kGameId);
        EXPECT_EQ(VisiblePopup(FirstGamePopup::TEMPLATE_NAME), nullptr);
        return;
    }
    // The arrival rules still apply on that same arrival.
    ASSERT_NE(WaitForPopup(FirstGamePopup::TEMPLATE_NAME, 40), nullptr);
    EXPECT_TRUE(CurrentIs<HomeScreen>());
    EXPECT_FALSE(GameManager::TryGetOngoingGame().has_value());
    EXPECT_EQ(GameManager::Game(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    States, OngoingGameTest,
    ::testing::Values(
        OngoingCase{"PlayersTurn", "guessing", "pending", &typeid(ChallengeScreen)},
        OngoingCase{"Fighting", "fighting", "fighting", &typeid(GameModeScreen)},
        OngoingCase{"PrizeAvailable", "prize_available", "prize_available",
                    &typeid(ChallengeResultScreen)},
        OngoingCase{"OpponentsTurn", "waiting", "guessing", &typeid(ChallengeCompleteScreen)},
        OngoingCase{"GoneFromTheServer", "guessing", "pending", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OngoingGameTest, AFinishedGameIsForgottenAndTheArrivalGoesOn) {
    ASSERT_NO_FATAL_FAILURE(StoreGame({"Redeemed", "prize_redeemed", "prize_redeemed",
                                       &typeid(HomeScreen)}));
    RestartApp();
    ASSERT_NE(WaitForPopup(FirstGamePopup::TEMPLATE_NAME, 40), nullptr);
    EXPECT_FALSE(GameManager::TryGetOngoingGame().has_value());
}

}  // namespace
