/*
 * Runs GameManager's requests against a local server and checks what the caller is told, which
 * events fire and what happens to the current game and the registry of known games. Run starts an
 * operation with a completion callback and hands back the InternalResponse it produced, while
 * ScriptError makes a route answer with a chosen status and error code. The usual order of a game
 * is start, then fetch and guess for each of seven questions, then finish the fight and redeem the
 * prize. GameManager's state is static and shared by whichever account is signed in, so tests that
 * switch accounts or repeat a step reset the current game themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GameManagerServerFixture.h"
#include "device/AnalyticsServices.h"
#include "device/CallRecorder.h"
#include "device/PreferenceStore.h"
#include "device/Services.h"
#include "engine/Time.h"
#include "game/GameManager.h"

namespace {

using Result = InternalResponse::InternalResult;

constexpr const char* kTopic = "59bac81d-b1f3-4de5-9c28-21bb8432f2a9";  // General Knowledge
// Starting a game with this opponent is recorded as play_with_robot. The tournament start takes
// the same id as its opponent.
constexpr const char* kBot = "b0710001-0000-4000-8000-000000000001";

class GameRequestsTest : public GameManagerServerFixture {
protected:
    // The recorders go in at construction, ahead of SetUp, so they are in place before the
    // sign-ups run.
    GameRequestsTest() : sent(device::AnalyticsServices::InstallRecorders()) {}

    void SetUp() override {
        GameManagerServerFixture::SetUp();
        // The friend signs up first and me last, and the tests then act as me without signing in
        // again. Swapping the two lines would change whose games and wallet they look at.
        friendAccount = SignUp("friend@quiz.example");
        me = SignUp("me@quiz.example");
        // The directory knows the bots, so that a bot opponent reads as one.
        std::optional<InternalResponse> bots;
        UserManager::GetBots([&bots](InternalResponse answer) { bots = answer; });
        ASSERT_TRUE(world.WaitUntil([&] { return bots.has_value(); }));
        ASSERT_EQ(bots->Result, Result::Completed);
        // Drops whatever was recorded during sign-up, so that DesignEvents lists just what the
        // test itself caused.
        sent.gameplayAnalytics->Clear();
    }

    // Checks with EXPECT because gtest's ASSERT macros need a function returning void. After a
    // failed start the result may be null, so callers assert on it.
    std::shared_ptr<GameData> StartBotGame() {
        InternalResponse started =
            Run([](auto done) { GameManager::StartNewGame(kBot, kTopic, done); });
        EXPECT_EQ(started.Result, Result::Completed) << started.ToString();
        return GameManager::Game();
    }

    // Names come back in the order they were sent, and the tests compare that order. A recorded
    // call without an event name throws from at().
    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> names;
        for (const nlohmann::json& call : sent.gameplayAnalytics->Named("design"))
            names.push_back(call.at("event").get<std::string>());
        return names;
    }

    // The placeholder tells a response without a message apart from one whose message is empty;
    // the unknown guess error relies on it.
    static std::string Message(const InternalResponse& response) {
        return response.MessageInReadableFormat.value_or("<none>");
    }

    device::AnalyticsServices::Recorders sent;
    Account friendAccount;
    Account me;
};

// Follows one game through its states: UserTurn while guessing, fighting after the seventh guess,
// prize_available after the fight, and History once the prize is redeemed. The steps depend on
// each other, so the order cannot be changed.
TEST_F(GameRequestsTest, ABotGameFromStartToPrize) {
    std::shared_ptr<GameData> game = StartBotGame();
    ASSERT_TRUE(game);
    // The registry and the current game must be the same object, not equal copies, since later
    // steps change it through either one.
    EXPECT_EQ(GameManager::FindGame(game->id), game);
    EXPECT_EQ(game->Status(), GameStatus::UserTurn);
    EXPECT_EQ(device::Services::Get<device::PreferenceStore>().GetString("OngoingGameId"),
              game->id);
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"topic_started_General Knowledge",
                                                        "play_with_robot", "game_started_bot"}));

    // Every question of the turn; the first without a time, which is then not sent.
    InternalResponse guessed;
    // Question numbers start at 1, and each guess must be preceded by its fetch, which moves the
    // current question on.
    for (int number = 1; number <= 7; ++number) {
        InternalResponse fetched = Run([](auto done) { GameManager::FetchQuestion(done); });
        ASSERT_EQ(fetched.Result, Result::Completed) << fetched.ToString();
        ASSERT_EQ(GameManager::Question()->question_number, number);
        // A time of -1 stands for no time. Guess 1 therefore goes out without time_taken_to_guess,
        // while guess 2 carries 1500.
        guessed = Run(
            [number](auto done) { GameManager::GuessQuestion(1, number == 1 ? -1 : 1500, done); });
        // Guesses 1 to 6 complete. The seventh is the last of the turn and answers NotAvailable,
        // which is the normal end here and not a failure.
        EXPECT_EQ(guessed.Result, number < 7 ? Result::Completed : Result::NotAvailable)
            << number << " " << guessed.ToString();
    }
    const auto guesses = server.log().Matching("POST", "/games/" + game->id + "/guess");
    ASSERT_EQ(guesses.size(), 7u);
    const auto first = nlohmann::json::parse(guesses[0].body);
    EXPECT_FALSE(first.contains("time_taken_to_guess"));
    EXPECT_EQ(nlohmann::json::parse(guesses[1].body)["time_taken_to_guess"], 1500);
    // The bot has played as well: the fight is the player's to watch.
    EXPECT_EQ(game->Status(), GameStatus::UserTurn);
    // The status is still UserTurn, as it was during the questions, so the player's own state is
    // what tells the fight from the guessing.
    EXPECT_EQ(game->PlayerGameUser()->State, UserGameState::fighting);

    InternalResponse outcomes =
        Run([&](auto done) { GameManager::GetGameOutcome(game->id, done); });
    ASSERT_EQ(outcomes.Result, Result::Completed);
    // The cast must name the exact type stored in Data; any other type throws std::bad_any_cast.
    EXPECT_EQ(std::any_cast<std::vector<std::shared_ptr<QuestionOutcome>>>(outcomes.Data).size(),
              7u);

    EXPECT_EQ(Run([](auto done) { GameManager::FinishFighting(done); }).Result, Result::Completed);
    EXPECT_EQ(game->PlayerGameUser()->State, UserGameState::prize_available);

    // The move to History is announced before the caller hears of the prize.
    std::vector<std::string> order;
    // The status handler and the wrapped callback below write to the same list, so the list shows
    // which of them ran first.
    GameManager::OnGameStatusChange +=
        [&order](std::shared_ptr<GameData>, GameStatus, GameStatus to) {
            order.push_back("status " + EnumName(to));
        };
    InternalResponse redeemed = Run([&order](auto done) {
        // Puts its own entry in the list before passing the response on, because Run gives back
        // the answer but not the moment it arrived.
        GameManager::RedeemGamePrize([&order, done](InternalResponse response) {
            order.push_back("answer");
            done(std::move(response));
        });
    });
    ASSERT_EQ(redeemed.Result, Result::Completed);
    auto prize = std::any_cast<std::shared_ptr<GameManager::GamePrize>>(redeemed.Data);
    // The reward arrives as text; stoi throws if it does not begin with a number.
    EXPECT_GT(std::stoi(prize->coins_reward), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"status History", "answer"}));
    // The finished game moves to the front of History and counts as a replay from then on.
    EXPECT_EQ(GameManager::GamesWithStatus(GameStatus::History).front(), game);
    EXPECT_TRUE(game->IsReplay());
}

// The same server code can mean different things to different starts, so each row pairs a route
// with the operation that posts to it. A not_enough_coins answer cancels a tournament start but is
// an undefined API error for an ordinary game.
TEST_F(GameRequestsTest, StartErrorsMapToTheCallersTerms) {
    struct Case {
        const char* route;
        int status;
        const char* code;
        Operation start;
        Result expected;
        std::string message;
    };
    // Longer than the 300 characters quoted in the message, so the cut is visible: 400 go in and
    // 300 come out.
    const std::string longBody(400, 'x');
    // Stands for a direct start with a named opponent, which posts to /games. The opponent used is
    // the bot, although the refusal comes back the same for the scripted codes.
    const Operation friendGame = [](auto done) { GameManager::StartNewGame(kBot, kTopic, done); };
    const Operation randomGame = [](auto done) {
        GameManager::StartNewGameWithRandomOpponent(kTopic, done);
    };
    const Operation tournament = [](auto done) { GameManager::StartTournamentGame(kBot, done); };
    const Operation introduction = [](auto done) { GameManager::StartIntroductoryGame(done); };
    const std::string noQuestions = "No more questions to play in selected topic.";
    // Having no questions left gives one result and one text for all four starts. An empty code
    // makes the scripted body something other than an error object, which ends as InternalError
    // because it cannot be parsed.
    const Case cases[] = {
        {"/games", 400, "no_available_questions", friendGame, Result::NotAvailable, noQuestions},
        {"/games/random_player", 400, "no_available_question_sets", randomGame,
         Result::NotAvailable, noQuestions},
        {"/games/tournament", 400, "no_available_questions", tournament, Result::NotAvailable,
         noQuestions},
        {"/games/introduction", 400, "no_available_questions", introduction, Result::NotAvailable,
         noQuestions},
        {"/games/introduction", 400, "introduction_played", introduction, Result::NotAvailable,
         "Can't start introduction game, because some challenge already been played."},
        {"/games/tournament", 400, "no_tournament_live", tournament, Result::NotAvailable,
         "Can't join a tournament when there is none running."},
        {"/games/tournament", 400, "not_enough_coins", tournament, Result::Canceled, "Scripted."},
        // A tournament code means nothing to another start.
        {"/games", 400, "not_enough_coins", friendGame, Result::NetworkError,
         "Undefined API exception. Error: not_enough_coins, Message: Scripted."},
        {"/games", 404, "challengee_not_available", friendGame, Result::NetworkError,
         "Undefined API exception. Error: challengee_not_available, Message: Scripted."},
        {"/games", 400, "", friendGame, Result::InternalError,
         "Couldn't parse response body to ApiManager.GameResponseException from: Not an error "
         "object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.route) + " " + c.code);
        ScriptError("POST", c.route, c.status, c.code);
        InternalResponse answer = Run(c.start);
        EXPECT_EQ(answer.Result, c.expected);
        EXPECT_EQ(Message(answer), c.message);
        // The result is translated for the caller, but the server's own status stays readable in
        // the response.
        EXPECT_EQ(answer.ServerResponse.ResponseApiData.Code, c.status);
        // A refused start must leave no current game behind; the next row would otherwise begin
        // with the leftovers of this one.
        EXPECT_FALSE(GameManager::Game());
    }
    // Checked once after all the rows, as the events add up: not one of the refused starts may be
    // reported as a started game.
    EXPECT_TRUE(DesignEvents().empty());

    // An unreadable success names the first 300 characters of the body.
    server.router().Add("POST", "/games", [&](const localserver::ReceivedRequest&) {
        // Status 200 with a body of plain x characters: the request succeeds, and it is reading
        // the game data that fails.
        return localserver::ServerAnswer::Json(200, longBody);
    });
    InternalResponse unreadable = Run(friendGame);
    EXPECT_EQ(unreadable.Result, Result::InternalError);
    EXPECT_EQ(Message(unreadable),
              "Couldn't parse the game data from json. JSON: " + longBody.substr(0, 300) + ".");
    // A connection failure.
    server.Stop();
    // Comes last because the server is stopped and nothing after it could be answered.
    // HasConnectionError separates this from the scripted refusals, some of which are NetworkError
    // too.
    InternalResponse offline = Run(friendGame, 120);
    EXPECT_EQ(offline.Result, Result::NetworkError);
    EXPECT_EQ(Message(offline), "Couldn't connect API to start new game");
    EXPECT_TRUE(offline.HasConnectionError());
}

TEST_F(GameRequestsTest, ARandomMatchAnswersAfterAPauseOnRealTime) {
    // Stops scaled time altogether. A pause counted in scaled time would never end, so an answer
    // can arrive only if the wait uses real time.
    engine::Time::set_timeScale(0);
    std::optional<InternalResponse> answer;
    // A negative value means the game has not been loaded yet, as the wait below looks for zero or
    // more.
    double fileTime = -1;
    // Notes the moment the game was loaded, which is where the measured pause begins.
    GameManager::OnGameLoaded +=
        [&fileTime](std::shared_ptr<GameData>) { fileTime = engine::Time::unscaledTime(); };
    GameManager::StartNewGameWithRandomOpponent(
        kTopic, [&answer](InternalResponse response) { answer = std::move(response); });
    ASSERT_TRUE(world.WaitUntil([&] { return fileTime >= 0; }));
    // The game is already current while the caller is still waiting, so code listening to
    // OnGameLoaded sees it before the callback runs.
    EXPECT_FALSE(answer);
    ASSERT_TRUE(GameManager::Game());
    ASSERT_TRUE(world.RunUntil([&] { return answer.has_value(); }, 5));
    const double pause = engine::Time::unscaledTime() - fileTime;
    // The pause lies between 1.5 and 3 seconds. A thirtieth of a second is allowed on both sides
    // because time is read per frame, so about 1.47 to 3.03 passes.
    EXPECT_GE(pause, 1.5 - 1.0 / 30);
    EXPECT_LE(pause, 3.0 + 1.0 / 30);
    EXPECT_EQ(answer->Result, Result::Completed);
    EXPECT_EQ(std::any_cast<std::shared_ptr<GameData>>(answer->Data), GameManager::Game());
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"topic_started_General Knowledge",
                                                        "play_with_random_opponent",
                                                        "game_started_random-player"}));
}

TEST_F(GameRequestsTest, RefusedPreconditionsAnswerAtOnce) {
    struct Case {
        Operation operation;
        std::string message;
    };
    // No game has been started in this test, so the operations that need a current game or
    // question are refused for that reason. The others are refused for an empty id or a null game.
    const Case cases[] = {
        {[](auto done) { GameManager::StartNewGame("", kTopic, done); },
         std::string("Some data is not provided. topic id: ") + kTopic + ", opponent id: "},
        {[](auto done) { GameManager::StartTournamentGame("", done); },
         "Some data is not provided. Opponent id: "},
        {[](auto done) { GameManager::StartNewGameWithRandomOpponent("", done); },
         "Some data is not provided. topic id: "},
        {[](auto done) { GameManager::AcceptChallenge(nullptr, true, done); },
         "Game or game ID is empty."},
        {[](auto done) { GameManager::DeclineChallenge("", done); }, "Game or game ID is empty."},
        {[](auto done) { GameManager::CancelGame("", done); }, "Game ID is empty."},
        {[](auto done) { GameManager::FetchQuestion(done); }, "Game doesn't exist"},
        {[](auto done) { GameManager::GuessQuestion(0, 100, done); },
         "Some data doesn't exist. Game: <null>, Question: <null>"},
        {[](auto done) { GameManager::FinishFighting(done); }, "Game doesn't exist"},
        {[](auto done) { GameManager::RedeemGamePrize(done); }, "Game doesn't exist"},
        {[](auto done) { GameManager::ForfeitGame(done); }, "Game doesn't exist"},
    };
    // Taken after SetUp, whose own requests are already in the log, so the comparison covers the
    // refused operations alone.
    const std::size_t requestsBefore = server.log().Count();
    for (const Case& c : cases) {
        std::optional<InternalResponse> answer;
        // Called directly and not through Run, because the callback has to come before the call
        // returns. Run would also accept a later answer.
        c.operation([&answer](InternalResponse response) { answer = std::move(response); });
        ASSERT_TRUE(answer) << c.message;
        EXPECT_EQ(answer->Result, Result::InternalError);
        EXPECT_EQ(Message(*answer), c.message);
    }
    // A few frames give a request that was merely queued the chance to show up before the count is
    // compared.
    world.RunFrames(5);
    EXPECT_EQ(server.log().Count(), requestsBefore);
}

TEST_F(GameRequestsTest, QuestionAnswersThatEndOrBreakTheTurn) {
    std::shared_ptr<GameData> game = StartBotGame();
    ASSERT_TRUE(game);
    const std::string questionRoute = "/games/" + game->id + "/question";

    // The turn is over on the server: the game is reloaded before the caller hears.
    ScriptError("GET", "/games/{id}/question", 400, "no_questions_to_guess", "Over.");
    // Cleared after the game was started, so the one GET of the game found below must be the
    // reload that follows the refusal.
    server.log().Clear();
    InternalResponse over = Run([](auto done) { GameManager::FetchQuestion(done); });
    EXPECT_EQ(over.Result, Result::NotAvailable);
    // The message is the server's body unchanged, not a text written for the player.
    EXPECT_EQ(Message(over), R"({"error":"no_questions_to_guess","message":"Over."})");
    EXPECT_EQ(server.log().Matching("GET", "/games/" + game->id).size(), 1u);

    struct Case {
        int status;
        const char* code;
        Result expected;
        const char* message;  // nullptr: the body
    };
    // What counts is first the status and then the code: a 500 is a NetworkError carrying the raw
    // body, while a 400 depends on whether its body can be parsed and its code is known.
    const Case cases[] = {
        {500, "boom", Result::NetworkError, nullptr},
        {400, "", Result::NetworkError,
         "Couldn't parse response to ApiManager.GameResponseException format!"},
        {400, "unheard_of", Result::InternalError, "Can't parse server exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Replaces the answer scripted for the previous row, so the same operation can be repeated
        // on the same game.
        ScriptError("GET", "/games/{id}/question", c.status, c.code);
        InternalResponse answer = Run([](auto done) { GameManager::FetchQuestion(done); });
        EXPECT_EQ(answer.Result, c.expected);
        if (c.message)
            EXPECT_EQ(Message(answer), c.message);
        else
            EXPECT_EQ(Message(answer), answer.ServerResponse.Data.value_or(""));
    }
    // The 500 left the game out of the playable lists.
    EXPECT_EQ(GameManager::GamesWithStatus(GameStatus::Undefined).front(), game);
    // The same game object is still known, now listed under Undefined, so a failed fetch hides it
    // from the player's turn without removing it.
    EXPECT_TRUE(GameManager::GamesWithStatus(GameStatus::UserTurn).empty());
}

TEST_F(GameRequestsTest, GuessAndFightAnswersThatAreNoErrors) {
    std::shared_ptr<GameData> game = StartBotGame();
    ASSERT_TRUE(game);
    // A guess needs a current question as well as a game. Without this fetch it would be refused
    // before any request, and the scripted answers would not be reached.
    ASSERT_EQ(Run([](auto done) { GameManager::FetchQuestion(done); }).Result, Result::Completed);
    struct Case {
        const char* code;
        Result expected;
        std::string message;
    };
    // Guessing too late or twice counts as Completed with a message, so the caller can move on to
    // the next question. An unknown code gives Undefined and no message at all.
    const Case guesses[] = {
        {"guessed_too_slow", Result::Completed, "Didn't get in time answering the question!"},
        {"already_guessed", Result::Completed, "You answered this question already!"},
        {"invalid_state", Result::InternalError,
         "Invalid state. Error: invalid_state, Message: Scripted."},
        {"", Result::InternalError,
         "Couldn't parse response body to ApiManager.GameResponseException from: Not an error "
         "object."},
        {"unheard_of", Result::Undefined, "<none>"},
    };
    for (const Case& c : guesses) {
        SCOPED_TRACE(c.code);
        ScriptError("POST", "/games/{id}/guess", 400, c.code);
        InternalResponse answer = Run([](auto done) { GameManager::GuessQuestion(0, 10, done); });
        EXPECT_EQ(answer.Result, c.expected);
        EXPECT_EQ(Message(answer), c.message);
    }
    // Here the status decides before the code does: invalid_state with 409 is a NetworkError,
    // while the same code with 400 is NotAvailable and passes on the server's body.
    const struct {
        int status;
        const char* code;
        Result expected;
        std::string message;
    } fights[] = {
        {404, "no_questions_to_guess", Result::NetworkError, "Unexpected server issue!"},
        {409, "invalid_state", Result::NetworkError, "Unexpected server issue!"},
        {400, "invalid_state", Result::NotAvailable,
         R"({"error":"invalid_state","message":"Scripted."})"},
        {400, "", Result::NetworkError,
         "Couldn't parse response to ApiManager.GameResponseException format!"},
        {400, "unheard_of", Result::InternalError, "Can't parse server exception"},
    };
    for (const auto& c : fights) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.code);
        // The game has not reached its fight, but the scripted route answers in place of the real
        // one, so just the translation of the answer is tested.
        ScriptError("POST", "/games/{id}/finish_fight", c.status, c.code);
        InternalResponse answer = Run([](auto done) { GameManager::FinishFighting(done); });
        EXPECT_EQ(answer.Result, c.expected);
        EXPECT_EQ(Message(answer), c.message);
    }
    // The outcomes request builds its message from a fixed first line and the server's own text,
    // which is why a recognisable text is scripted.
    ScriptError("GET", "/games/{id}/outcomes", 400, "invalid_state", "Not settled.");
    InternalResponse outcomes =
        Run([&](auto done) { GameManager::GetGameOutcome(game->id, done); });
    EXPECT_EQ(outcomes.Result, Result::InternalError);
    EXPECT_EQ(Message(outcomes), "Invalid game state.\nAPI message: Not settled.");
}

// An unforced request for a known game answers from the registry during the call itself; a forced
// one goes to the server. Callers must therefore be ready for the callback to run before GetGame
// returns.
TEST_F(GameRequestsTest, GetGameAnswersFromTheRegistryUnlessForced) {
    std::shared_ptr<GameData> game = StartBotGame();
    ASSERT_TRUE(game);
    // The start made requests of its own; after clearing, the single GET counted below belongs to
    // the forced call.
    server.log().Clear();
    std::optional<InternalResponse> cached;
    GameManager::GetGame(game->id, false,
                         [&cached](InternalResponse response) { cached = std::move(response); });
    ASSERT_TRUE(cached);  // inside the call
    EXPECT_EQ(std::any_cast<std::shared_ptr<GameData>>(cached->Data), game);

    InternalResponse forced = Run([&](auto done) { GameManager::GetGame(game->id, true, done); });
    EXPECT_EQ(forced.Result, Result::Completed);
    // The reload gives back the same object, so pointers held elsewhere see the fresh data and do
    // not go stale.
    EXPECT_EQ(std::any_cast<std::shared_ptr<GameData>>(forced.Data), game);
    EXPECT_EQ(server.log().Matching("GET", "/games/" + game->id).size(), 1u);

    // An id missing from the registry is asked of the server even when not forced, and the
    // server's refusal is reported as a NetworkError.
    InternalResponse unknown = Run([](auto done) { GameManager::GetGame("nope", false, done); });
    EXPECT_EQ(unknown.Result, Result::NetworkError);
    EXPECT_EQ(Message(unknown), "Couldn't connect API to get the game data.");
}

// Plays the same forfeit twice, against the bot and against a person. Everything except the wallet
// request must come out the same.
TEST_F(GameRequestsTest, ForfeitingReloadsTheWalletOnlyAgainstAPerson) {
    for (bool againstBot : {true, false}) {
        SCOPED_TRACE(againstBot ? "bot" : "person");
        const std::string opponent = againstBot ? std::string(kBot) : friendAccount.id;
        InternalResponse started =
            Run([&](auto done) { GameManager::StartNewGame(opponent, kTopic, done); });
        ASSERT_EQ(started.Result, Result::Completed) << started.ToString();
        // Holds its own reference, because forfeiting removes the game from GameManager while its
        // id and state are still needed for the checks.
        std::shared_ptr<GameData> game = GameManager::Game();
        std::vector<std::string> canceled;
        // The handler writes to a list that lives for one pass of the loop, so it is cleared at
        // the end of the pass. Left in place, it would write to a destroyed list on the next
        // forfeit.
        GameManager::OnGameCanceled +=
            [&canceled](std::shared_ptr<GameData> g) { canceled.push_back(g ? g->id : "null"); };
        server.log().Clear();
        InternalResponse forfeited = Run([](auto done) { GameManager::ForfeitGame(done); });
        const std::string walletPath = "/users/" + me.id + "/state";
        // The wallet reload, when there is one, is sent with the answer.
        ASSERT_TRUE(world.RunUntilAnswered());
        // By now the game is gone from the current slot, the registry and the stored preferences,
        // so it can't be picked up again as an ongoing one.
        EXPECT_EQ(forfeited.Result, Result::Completed) << forfeited.ToString();
        EXPECT_FALSE(GameManager::Game());
        EXPECT_FALSE(GameManager::FindGame(game->id));
        EXPECT_FALSE(device::Services::Get<device::PreferenceStore>().HasKey("OngoingGameId"));
        EXPECT_EQ(canceled, std::vector<std::string>{game->id});
        EXPECT_EQ(game->challenger_state, UserGameState::forfeited);
        // Forfeiting against the bot sends no wallet request; against the friend it sends exactly
        // one.
        EXPECT_EQ(server.log().CountOf("GET", walletPath), againstBot ? 0u : 1u);
        GameManager::OnGameCanceled.Clear();
    }
}

TEST_F(GameRequestsTest, AcceptingAndDecliningAChallenge) {
    // The friend plays a turn against me, so that I am challenged.
    SignInAs(friendAccount);
    InternalResponse started =
        Run([&](auto done) { GameManager::StartNewGame(me.id, kTopic, done); });
    ASSERT_EQ(started.Result, Result::Completed);
    // All seven questions must be guessed for the friend's turn to end and the challenge to reach
    // me.
    for (int number = 1; number <= 7; ++number) {
        ASSERT_EQ(Run([](auto done) { GameManager::FetchQuestion(done); }).Result,
                  Result::Completed);
        // The result is left unchecked, since the seventh guess answers NotAvailable by design.
        Run([](auto done) { GameManager::GuessQuestion(0, 1000, done); });
    }
    // The id is copied before the game is let go, as it is the one thing that leads back to the
    // challenge after the account changes.
    const std::string challengeId = GameManager::Game()->id;
    GameManager::set_Game(nullptr);
    GameManager::RemoveGame(GameManager::FindGame(challengeId));
    SignInAs(me);

    // Forced, so the data is read as the signed-in player sees it, with the turn now being mine.
    InternalResponse loaded =
        Run([&](auto done) { GameManager::GetGame(challengeId, true, done); });
    auto challenge = std::any_cast<std::shared_ptr<GameData>>(loaded.Data);
    ASSERT_EQ(challenge->Status(), GameStatus::UserTurn);
    InternalResponse accepted =
        Run([&](auto done) { GameManager::AcceptChallenge(challenge, true, done); });
    EXPECT_EQ(accepted.Result, Result::Completed);
    EXPECT_EQ(GameManager::Game(), challenge);
    // Accepting takes the game straight into guessing and makes it current, so no separate call is
    // needed before fetching a question.
    EXPECT_EQ(challenge->PlayerGameUser()->State, UserGameState::guessing);

    // Taken up twice: the server says invalid_state, and the game is played anyway.
    GameManager::set_Game(nullptr);
    // The current game was cleared just before, so finding the challenge there afterwards proves
    // that the second acceptance set it again.
    InternalResponse again =
        Run([&](auto done) { GameManager::AcceptChallenge(challenge, false, done); });
    EXPECT_EQ(again.Result, Result::Completed);
    EXPECT_EQ(GameManager::Game(), challenge);

    // Cancelling removes the game; the server refuses a game in play.
    InternalResponse refused =
        Run([&](auto done) { GameManager::DeclineChallenge(challengeId, done); });
    // The game has been accepted by now, so declining it fails and the registry keeps it for the
    // cancel that follows.
    EXPECT_EQ(refused.Result, Result::NetworkError);
    EXPECT_EQ(Message(refused), "Couldn't connect API to cancel the game.");
    // The event is recorded although the server refused, so it counts attempts to decline and not
    // declined challenges.
    EXPECT_EQ(DesignEvents().back(), "decline_challenge");
    // Makes the server agree with an empty object, since it would otherwise refuse a game in play
    // and the removal on the client could not be reached.
    server.router().Add("POST", "/games/{id}/cancel", [](const localserver::ReceivedRequest&) {
        return localserver::JsonAnswer::Ok(nlohmann::ordered_json::object());
    });
    InternalResponse cancelled =
        Run([&](auto done) { GameManager::CancelGame(challengeId, done); });
    EXPECT_EQ(cancelled.Result, Result::Completed);
    // A successful cancel removes the game from the registry and also clears it as the current
    // game.
    EXPECT_FALSE(GameManager::FindGame(challengeId));
    EXPECT_FALSE(GameManager::Game());
}

}  // namespace
