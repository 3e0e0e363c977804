// The assembled app against a server that fails now and then: a share of its
// answers are 500s, 503s, time-outs, dropped connections and broken JSON, the
// same ones on every run of a seed (CHAOS_SEED picks another). The player
// takes the error popups' ways on and still reaches the end of the road, and
// what the server received shows that nothing was done twice.
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "accounts/EmailSignInScreen.h"
#include "accounts/EmailSignUpScreen.h"
#include "accounts/LoginScreen.h"
#include "accounts/UserManager.h"
#include "data/UserFullData.h"
#include "economy/VirtualGoodsManager.h"
#include "game/GameModeScreen.h"
#include "game/GamesScreen.h"
#include "localserver/FaultPlan.h"
#include "match/ChallengeScreen.h"
#include "scripted/ScriptedAppFixture.h"
#include "social/TournamentScreen.h"
#include "toolkit/InputField.h"
#include "toolkit/Toggle.h"
#include "ui/HomeScreen.h"

namespace {

constexpr std::uint64_t kFixedSeed = 7;
constexpr double kFailingShare = 0.2;
// Acts a road step may take before its goal counts as out of reach.
constexpr int kMostActs = 60;
// Virtual seconds a road step may go without finding anything to do.
constexpr double kPatience = testsupport::ScriptedPlayer::kPatience;

constexpr const char* kAnswers[] = {"Answer1", "Answer2", "Answer3", "Answer4"};
constexpr const char* kEmail = "chaos.road@example.com";
constexpr const char* kPassword = "secret-321";

std::uint64_t ChaosSeed() {
    const char* chosen = std::getenv("CHAOS_SEED");
    return chosen != nullptr && *chosen != '\0' ? std::strtoull(chosen, nullptr, 10) : kFixedSeed;
}

// CHAOS_SHARE sets another share of failing answers, from 0 to 1.
double FailingShare() {
    const char* chosen = std::getenv("CHAOS_SHARE");
    return chosen != nullptr && *chosen != '\0' ? std::strtod(chosen, nullptr) : kFailingShare;
}

class ChaosRoad : public ScriptedAppFixture {
protected:
    ChaosRoad()
        : ScriptedAppFixture(DefaultSeed(),
                             localserver::ServerSettings{.faults = localserver::FaultSettings{
                                                             .seed = ChaosSeed(),
                                                             .share = FailingShare()}}) {}

    void SetUp() override {
        ScriptedAppFixture::SetUp();
        player.TakeRetryChoices();
        // What a player who knows the app does with the popups on the way.
        player.Whenever("FirstGamePopup", "Later");
        player.Whenever("IDFAPopup", "Accept");
        player.Whenever("Running low!", "Play");
        player.Whenever("Time is up!", "Continue");
        // A power-up whose answer failed is only noticed; the question goes on.
        player.Whenever("Can\u2019t use powerup", "Ok");
        // A sign-up the server took while a later answer failed leaves an
        // account to sign in to.
        player.Whenever("Wrong email", "Ok", [this] { accountMade = true; });
        RecordProperty("chaos_seed", std::to_string(ChaosSeed()));
    }

    void TearDown() override {
        if (std::getenv("SCRIPTED_TRACE") != nullptr)
            for (const localserver::ReceivedRequest& request : server.log().All())
                std::printf("server: %s%s%s\n", request.Line().c_str(),
                            request.fault.empty() ? "" : " -> ", request.fault.c_str());
        std::printf("chaos seed %llu, share %.2f: %zu requests, %zu failed, %zu error popups answered\n",
                    static_cast<unsigned long long>(ChaosSeed()), FailingShare(),
                    server.log().Count(),
                    FailedRequests(), player.retriesTaken().size());
        ScriptedAppFixture::TearDown();
    }

    template <typename Screen>
    bool On() {
        return dynamic_cast<Screen*>(player.CurrentScreen()) != nullptr;
    }

    // Acts on what the app shows, one step at a time, until the goal holds:
    // a failed answer may leave the player anywhere on the way. A step
    // answers whether it found something to do.
    void Reach(const std::string& goal, const std::function<bool()>& reached,
               const std::function<bool()>& step) {
        const double giveUpAt = world.clock().Now() + kPatience;
        for (int acts = 0; acts < kMostActs;) {
            player.Settle();
            if (reached())
                return;
            if (step())
                ++acts;
            else if (world.clock().Now() < giveUpAt)
                player.Frame();
            else
                player.Stop("nothing to do on the way to " + goal);
        }
        player.Stop("no way to " + goal + " in " + std::to_string(kMostActs) + " acts");
    }

    // True once the app has left the screen it shows now: an act meant for
    // this screen is let be then.
    std::function<bool()> LeftThisScreen() {
        return [this, screen = player.CurrentScreen()] { return player.CurrentScreen() != screen; };
    }
    void Act(std::string_view caption) { player.TapUnless(caption, LeftThisScreen()); }
    void Enter(std::string_view field, std::string_view text) {
        player.TypeUnless(field, text, LeftThisScreen());
    }

    // Taps, then waits until the tap has led where it should or an error
    // popup was answered on the way.
    void TapAndAwait(std::string_view caption, const std::string& what,
                     const std::function<bool()>& arrived) {
        const int answered = player.popupsAnswered();
        if (!player.TapUnless(caption, LeftThisScreen()))
            return;
        player.WaitUntil(what, [&] { return arrived() || player.popupsAnswered() > answered; });
    }

    // From the first start to the home screen with a new e-mail account.
    void SignUp() {
        // The tutorial asks nothing of the server: a tap turns each page.
        player.WaitUntil("the tutorial to end", [this] {
            if (On<LoginScreen>())
                return true;
            if (player.Sees("TutorialScreen"))
                player.Tap("TutorialScreen");
            return false;
        });
        Reach("the home screen, signed up",
              [this] { return On<HomeScreen>() && UserManager::PlayerData() != nullptr; },
              [this] {
                  if (On<LoginScreen>()) {
                      Act("Continue with e-mail");
                  } else if (auto* signUp = dynamic_cast<EmailSignUpScreen*>(
                                 player.CurrentScreen())) {
                      // One act a step: a retry taken meanwhile may have led on.
                      if (accountMade)
                          Act("Already have a user");
                      else if (signUp->_emailTMPInput->text() != kEmail)
                          Enter("E-mail address", kEmail);
                      else if (signUp->_passwordTMPInput->text() != kPassword)
                          Enter("Password", kPassword);
                      else if (!signUp->_privacyToggle->isOn())
                          player.TapIn("Privacy", "Toggle");
                      else
                          Act("Register");
                  } else if (auto* signIn = dynamic_cast<EmailSignInScreen*>(
                                 player.CurrentScreen())) {
                      if (signIn->_emailTMPInput->text() != kEmail)
                          Enter("E-mail address", kEmail);
                      else if (signIn->_passwordTMPInput->text() != kPassword)
                          Enter("Password", kPassword);
                      else
                          Act("Sign in");
                  } else {
                      return false;
                  }
                  return true;
              });
    }

    int AnswersLeft() {
        int left = 0;
        for (const char* name : kAnswers)
            left += player.Sees(name) ? 1 : 0;
        return left;
    }

    // The turn on screen to its end, with a 50/50 on the first question the
    // player gets to; a failed answer may send the player home, from where
    // the game in progress comes back.
    void PlayTheTurn() {
        bool fiftyFiftyUsed = false;
        Reach("the choice of how to watch", [this] { return On<GameModeScreen>(); }, [&] {
            if (On<HomeScreen>() && player.Sees("Games")) {
                TapAndAwait("Games", "the games list", [this] { return On<GamesScreen>(); });
                return true;
            }
            // A game whose turn went wrong waits in the list for the player.
            if (On<GamesScreen>() && player.Sees("Play")) {
                TapAndAwait("Play", "the game's question", [this] { return On<ChallengeScreen>(); });
                return true;
            }
            if (!On<ChallengeScreen>())
                return false;
            const int left = AnswersLeft();
            if (left == 0)
                return false;
            if (!fiftyFiftyUsed && left == 4 && player.Sees("FiftyFifty")) {
                // A 50/50 that fails leaves all four answers.
                fiftyFiftyUsed = true;
                Act("FiftyFifty");
                return true;
            }
            for (const char* name : kAnswers)
                if (player.Sees(name)) {
                    Act(name);
                    return true;
                }
            return false;
        });
    }

    bool accountMade = false;

    std::size_t FailedRequests() {
        std::size_t failed = 0;
        for (const localserver::ReceivedRequest& request : server.log().All())
            failed += request.fault.empty() ? 0 : 1;
        return failed;
    }

    // The guesses the server handled, per game and question.
    std::map<std::string, int> HandledGuesses() {
        std::map<std::string, int> handled;
        for (const localserver::ReceivedRequest& request : server.log().All()) {
            const bool guess = request.method == "POST" && request.path.ends_with("/guess");
            if (!guess || !request.fault.empty())
                continue;
            const auto body = nlohmann::json::parse(request.body, nullptr, false);
            const std::string question =
                body.is_object() ? body.value("question_id", std::string()) : std::string();
            ++handled[request.path + " " + question];
        }
        return handled;
    }
};

// Signed up, the games list looked at, a paid tournament game against a bot
// played through a whole turn with a 50/50, up to the choice of how to watch.
TEST_F(ChaosRoad, ANewPlayerSignsUpAndPlaysATournamentTurnWhileTheServerFailsNowAndThen) {
    SignUp();

    Reach("the games list", [this] { return On<GamesScreen>(); }, [this] {
        if (!player.Sees("Games"))
            return false;
        TapAndAwait("Games", "the games list", [this] { return On<GamesScreen>(); });
        return true;
    });

    Reach("a question of the tournament game", [this] { return On<ChallengeScreen>(); },
          [this] {
              auto question = [this] { return On<ChallengeScreen>(); };
              if (player.SeesPopup("Play with JOE"))
                  TapAndAwait("Slow Joe", "the game to start", question);
              else if (On<TournamentScreen>() && player.Sees("Play 50 coins"))
                  TapAndAwait("Play 50 coins", "the choice of bot",
                              [this] { return player.SeesPopup("Play with JOE"); });
              else if (player.Sees("Tournament"))
                  TapAndAwait("Tournament", "the tournament",
                              [this] { return On<TournamentScreen>(); });
              // Home shows its tiles once the dashboard has loaded; it
              // loads again on every arrival.
              else if (On<HomeScreen>() && player.Sees("Games"))
                  TapAndAwait("Games", "the games list", [this] { return On<GamesScreen>(); });
              else if (player.Sees("Home"))
                  TapAndAwait("Home", "the home screen", [this] { return On<HomeScreen>(); });
              else
                  return false;
              return true;
          });
    PlayTheTurn();
    player.WaitForCaption("How do you want to watch?");
    player.Settle();

    // Nothing was done twice: one handled guess per question, and the
    // wallet the app shows is the server's.
    const std::map<std::string, int> guesses = HandledGuesses();
    EXPECT_FALSE(guesses.empty());
    for (const auto& [question, count] : guesses)
        EXPECT_EQ(count, 1) << question;
    const auto wallet = server.WalletOf(UserManager::PlayerData()->user->id);
    ASSERT_TRUE(wallet.has_value());
    EXPECT_EQ(VirtualGoodsManager::CoinsCount(), wallet->coins);
    EXPECT_EQ(VirtualGoodsManager::FiftyFiftiesCount(), wallet->fiftyFifties);
    EXPECT_EQ(VirtualGoodsManager::TimeExtensionsCount(), wallet->timeExtensions);
    EXPECT_GT(FailedRequests(), 0u);
}

}  // namespace
