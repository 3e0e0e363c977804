// Games: starting them, turns of questions, power-ups, results and prizes.
#include <algorithm>
#include <chrono>

#include "localserver/BotPlayer.h"
#include "localserver/Credentials.h"
#include "localserver/GameServer.h"
#include "localserver/JsonAnswer.h"

namespace localserver {

namespace {

using Clock = std::chrono::system_clock;

// These names are used both as the "status" filter of the games list and as the member names of
// the overview, so the two have to stay in step. Undefined has no group and gives an empty name.
const char* GroupName(GameStatus status) {
    switch (status) {
        case GameStatus::UserTurn:
            return "users_turn";
        case GameStatus::AwaitingMatch:
            return "awaiting_match";
        case GameStatus::PendingMatch:
            return "pending_match";
        case GameStatus::OpponentTurn:
            return "opponents_turn";
        case GameStatus::History:
            return "history";
        case GameStatus::Undefined:
            break;
    }
    return "";
}

// The order here is the order in which an unfiltered games list is filled, before it is cut into
// pages. Undefined is left out, so a game with that status for a player appears in neither the
// list nor the overview.
constexpr GameStatus kGroups[] = {GameStatus::UserTurn, GameStatus::AwaitingMatch,
                                  GameStatus::PendingMatch, GameStatus::OpponentTurn,
                                  GameStatus::History};

// Returns pointers into the topic, so the seed's questions must stay in place as long as a game
// uses them. Only the pointers are shuffled; the topic keeps its own order.
std::vector<const SeedQuestion*> PickQuestions(const SeedTopic& topic, int count) {
    std::vector<const SeedQuestion*> pool;
    for (const SeedQuestion& question : topic.questions)
        pool.push_back(&question);
    // Fisher-Yates with the server's random source, then the first count.
    for (size_t i = pool.size(); i > 1; --i)
        std::swap(pool[i - 1], pool[Credentials::RandomBelow(static_cast<unsigned>(i))]);
    // A pool of 40 and a count of 7 leave the first 7 after the shuffle. A smaller pool is
    // returned whole, but StartGame refuses topics with too few questions beforehand.
    pool.resize(std::min(pool.size(), static_cast<size_t>(count)));
    return pool;
}

// The order of the questions counts, not just which ones they are. The comma after each id keeps
// lists apart that would otherwise join to the same text: 1 and 23 give "1,23,", while 12 and 3
// give "12,3,".
std::string QuestionsHash(const std::vector<const SeedQuestion*>& questions) {
    std::string ids;
    for (const SeedQuestion* question : questions)
        ids += question->id + ",";
    return Credentials::TokenKey(ids).substr(0, 16);
}

ServerAnswer InvalidState() {
    return JsonAnswer::Error(400, "invalid_state", "The game is not in a state for this.");
}

// Milliseconds on the server's clock since FetchQuestion opened the question. The value means
// something only while a question is outstanding.
int Elapsed(const GameSide& side) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - side.fetchedAt)
            .count());
}

}  // namespace

void GameServer::AddGameRoutes() {
    AddGameStartRoutes();
    AddTurnRoutes();
}

void GameServer::AddGameStartRoutes() {
    Signed("POST", "/games", [this](Player& player, const ReceivedRequest& request) {
        const auto body = JsonAnswer::Body(request);
        if (!body)
            return JsonAnswer::BadBody();
        const std::string opponent = JsonAnswer::Text(*body, "user_id");
        // The type is settled by whether the id belongs to a bot. An unknown id passes as "friend"
        // and is refused in StartGame, and an empty one cannot open a seat, because that takes the
        // type "random-player".
        return StartGame(player, opponent, JsonAnswer::Text(*body, "topic_id"),
                         seed_.FindBot(opponent) != nullptr ? "bot" : "friend");
    });
    Signed("POST", "/games/random_player", [this](Player& player, const ReceivedRequest& request) {
        const auto body = JsonAnswer::Body(request);
        if (!body)
            return JsonAnswer::BadBody();
        const std::string topicId = JsonAnswer::Text(*body, "topic_id");
        // Joining comes before creating, so two players asking for the same topic can meet. The
        // first one becomes available only after finishing the turn, when the game is Waiting.
        if (Game* waiting = WaitingRandomGame(player, topicId))
            return JoinRandomGame(player, *waiting);
        // Nobody waits on this topic: the game waits for a second player
        // once the first has played.
        return StartGame(player, "", topicId, "random-player");
    });
    Signed("POST", "/games/introduction", [this](Player& player, const ReceivedRequest&) {
        if (player.introductionPlayed)
            return JsonAnswer::Error(400, "introduction_played",
                                     "The introductory game was played already.");
        // Plays against the first bot of the seed, so the seed needs at least one. The tournament
        // route falls back on the same bot.
        ServerAnswer answer = StartGame(player, seed_.bots.front().id,
                                        seed_.rules.introductionTopicId, "introduction");
        // Set only when the game was really created, so a start that fails, for instance on a
        // missing topic, does not use up the introduction.
        if (answer.status < 400)
            player.introductionPlayed = true;
        return answer;
    });
    Signed("POST", "/games/tournament", [this](Player& player, const ReceivedRequest& request) {
        const auto body = JsonAnswer::Body(request);
        if (!body)
            return JsonAnswer::BadBody();
        const SeedTournament& tournament = seed_.tournament;
        // TournamentLive must be asked first: its rollover may reset tournamentGames, and the
        // limit has to be compared with the new count. A player who has used up the games gets the
        // same answer as when nothing is running.
        if (!TournamentLive() || player.tournamentGames >= tournament.maxGames)
            return JsonAnswer::Error(400, "no_tournament_live", "No tournament is running.");
        if (player.wallet.coins < tournament.entryFee)
            return JsonAnswer::Error(400, "not_enough_coins",
                                     "You need " + std::to_string(tournament.entryFee) +
                                         " coins to enter.");
        std::string opponent = JsonAnswer::Text(*body, "user_id");
        // Tournament games are played against bots only. An id that is no bot's, an empty one
        // included, is replaced rather than refused.
        if (seed_.FindBot(opponent) == nullptr)
            opponent = seed_.bots.front().id;
        ServerAnswer answer = StartGame(player, opponent, tournament.topicId, "tournament");
        // Fee and game count are taken only once the game exists. The coins were compared with the
        // fee above, so the balance cannot drop below zero here. The game counts from its start,
        // so an unfinished one uses up a try and already puts the player in the standings.
        if (answer.status < 400) {
            player.wallet.coins -= tournament.entryFee;
            ++player.tournamentGames;
        }
        return answer;
    });
    Signed("GET", "/games", [this](Player& player, const ReceivedRequest& request) {
        const std::string group = JsonAnswer::Query(request, "status");
        Json all = Json::array();
        // An empty filter lets each group through, one after the other. A name that matches no
        // group gives an empty page, not an error.
        for (GameStatus status : kGroups)
            if (group.empty() || group == GroupName(status))
                for (const Json& game : GamesWithStatus(player.id, status))
                    all.push_back(game);
        return JsonAnswer::Ok(JsonAnswer::Page(all, JsonAnswer::PageNumber(request), 10));
    });
    Signed("GET", "/games/{id}", [this](Player& player, const ReceivedRequest& request) {
        Game* game = games_.Find(request.params.at("id"));
        // A game between other players is answered just like one that does not exist.
        if (game == nullptr || !game->HasPlayer(player.id))
            return JsonAnswer::NotFound("The game");
        return JsonAnswer::Ok(GameJson(*game));
    });
    Signed("GET", "/games/overview", [this](Player& player, const ReceivedRequest&) {
        return JsonAnswer::Ok(GamesOverview(player.id));
    });
}

void GameServer::AddTurnRoutes() {
    // Every turn route acts on one of the caller's own games.
    auto onGame = [this](const std::string& method, const std::string& pattern,
                         std::function<ServerAnswer(Player&, Game&, const ReceivedRequest&)> act) {
        // The action is copied into the handler, because onGame's own parameters are gone by the
        // time a request arrives.
        Signed(method, pattern, [this, act](Player& player, const ReceivedRequest& request) {
            Game* game = games_.Find(request.params.at("id"));
            // This check is what lets the actions below dereference SideOf and OtherSide without
            // testing for null. A route that skips onGame has to make it itself.
            if (game == nullptr || !game->HasPlayer(player.id))
                return JsonAnswer::NotFound("The game");
            // Stamped before the action runs, so even a request the action then refuses renews the
            // game's time.
            game->updatedAt = std::chrono::system_clock::now();
            return act(player, *game, request);
        });
    };
    onGame("GET", "/games/{id}/question",
           [this](Player& player, Game& game, const ReceivedRequest&) {
               return FetchQuestion(player, game);
           });
    onGame("POST", "/games/{id}/guess",
           [this](Player& player, Game& game, const ReceivedRequest& request) {
               const auto body = JsonAnswer::Body(request);
               return body ? GuessQuestion(player, game, *body) : JsonAnswer::BadBody();
           });
    onGame("POST", "/games/{id}/powerup/{kind}",
           [this](Player& player, Game& game, const ReceivedRequest& request) {
               const auto body = JsonAnswer::Body(request);
               return body ? UsePowerUp(player, game, request.params.at("kind"), *body)
                           : JsonAnswer::BadBody();
           });
    onGame("POST", "/games/{id}/accept",
           [this](Player& player, Game& game, const ReceivedRequest&) {
               // Only the challenged player can accept, and only once EndTurn has sent the
               // challenge. Guessing is the state FetchQuestion asks for, so the turn can begin
               // right after.
               if (game.challengee.userId != player.id ||
                   game.challengee.state != GameState::Challenged)
                   return InvalidState();
               game.challengee.state = GameState::Guessing;
               return JsonAnswer::Ok(GameJson(game));
           });
    onGame(
        "POST", "/games/{id}/cancel", [this](Player& player, Game& game, const ReceivedRequest&) {
            GameSide& side = *game.SideOf(player.id);
            GameSide& other = *game.OtherSide(player.id);
            // Comparing addresses tells which side the caller is. The challenged player may
            // decline an open challenge, and the challenger may take it back while it is
            // unanswered; once it is accepted, neither can cancel.
            const bool declining = &side == &game.challengee && side.state == GameState::Challenged;
            const bool withdrawing = &side == &game.challenger &&
                                     side.state == GameState::Waiting &&
                                     other.state == GameState::Challenged;
            if (!declining && !withdrawing)
                return InvalidState();
            // Only the caller's side is marked. The other side keeps its state, which is why
            // Forfeit looks at both sides before it goes on.
            side.state = GameState::Cancelled;
            game.challengerCanNudge = false;
            PushGame(other.userId, "declined", game);
            return JsonAnswer::Ok(Json::object());
        });
    onGame("POST", "/games/{id}/forfeit",
           [this](Player& player, Game& game, const ReceivedRequest&) {
               return Forfeit(player, game);
           });
    onGame("POST", "/games/{id}/nudge", [this](Player& player, Game& game, const ReceivedRequest&) {
        // The flag is raised when a challenge goes out or a second player joins a random game, and
        // it is lowered with the nudge, so a challenge can be nudged once. Settling, cancelling
        // and forfeiting lower it too.
        if (game.challenger.userId != player.id || !game.challengerCanNudge)
            return InvalidState();
        game.challengerCanNudge = false;
        PushGame(game.challengee.userId, "nudged", game);
        return JsonAnswer::Ok(Json::object());
    });
    onGame("GET", "/games/{id}/outcomes", [](Player&, Game& game, const ReceivedRequest&) {
        // Refused until the game is settled, so neither player can read the other's answers while
        // a turn is still to be played. Forfeited games have no full set of answers to compare and
        // are refused as well.
        return game.Settled() && game.challenger.state != GameState::Forfeited &&
                       game.challengee.state != GameState::Forfeited
                   ? JsonAnswer::Ok(game.OutcomesJson())
                   : InvalidState();
    });
    onGame("POST", "/games/{id}/finish_fight",
           [this](Player& player, Game& game, const ReceivedRequest&) {
               GameSide& side = *game.SideOf(player.id);
               // The score is recorded only on the step out of Fighting. Sending the request
               // again, even after the prize was taken, just returns the game and counts nothing
               // twice.
               if (side.state == GameState::Fighting) {
                   side.state = GameState::PrizeAvailable;
                   RecordScore(side);
               } else if (side.state != GameState::PrizeAvailable &&
                        side.state != GameState::PrizeRedeemed)
                   return InvalidState();
               return JsonAnswer::Ok(GameJson(game));
           });
    onGame("POST", "/games/{id}/redeem_prize",
           [this](Player& player, Game& game, const ReceivedRequest&) {
               return RedeemPrize(player, game);
           });
}

// All checks come before games_.Create, so a refused start leaves no game behind. Fees and flags
// are up to the callers, which look at the answer's status to learn whether a game was made.
ServerAnswer GameServer::StartGame(Player& player, const std::string& opponentId,
                                   const std::string& topicId, const std::string& challengeType) {
    const SeedTopic* topic = seed_.FindTopic(topicId);
    if (topic == nullptr)
        return JsonAnswer::NotFound("The topic");
    // Both conditions are needed: an empty opponent with any other type goes on to the check below
    // instead of opening a seat.
    const bool seatOpen = opponentId.empty() && challengeType == "random-player";
    if (!seatOpen && (opponentId == player.id || !Exists(opponentId)))
        return JsonAnswer::NotFound("The opponent");
    if (static_cast<int>(topic->questions.size()) < seed_.rules.questionsPerGame)
        return JsonAnswer::Error(400, "no_available_questions",
                                 "This topic has too few questions.");
    const SeedBot* bot = seed_.FindBot(opponentId);
    Game& game = games_.Create();
    game.topicId = topic->id;
    game.challengeType = challengeType;
    // Picked once and kept on the game, so both sides get the same questions in the same order.
    game.questions = PickQuestions(*topic, seed_.rules.questionsPerGame);
    game.questionsHash = QuestionsHash(game.questions);
    game.challenger.userId = player.id;
    game.challenger.character = player.character;
    game.challenger.state = GameState::Guessing;
    // The open seat reads as pending: the client knows no empty state.
    game.challengee.state = GameState::Pending;
    // Returns before the second side gets a user id. That empty id is the mark by which
    // WaitingRandomGame, EndTurn and SeatBotInRandomGame know an open seat.
    if (seatOpen)
        return JsonAnswer::Ok(GameJson(game));
    game.challengee.userId = opponentId;
    game.challengee.isBot = bot != nullptr;
    // The player is looked up without a test. This relies on Exists having accepted the id above,
    // so Exists must not accept an id that belongs to neither a bot nor a player.
    game.challengee.character =
        bot != nullptr ? bot->character : players_.Find(opponentId)->character;
    game.challengee.state = GameState::Pending;
    // Stored on the game, so Forfeit need not ask who the opponent is. Leaving a game against a
    // bot costs 0.
    game.forfeitLeaguePoints = bot != nullptr ? 0 : seed_.rules.forfeitLeaguePoints;
    return JsonAnswer::Ok(GameJson(game));
}

// Takes the first game that fits in the order of AllInOrder. Its owner must have finished the
// turn, must not be the caller or already have an open game with them on this topic, and neither
// of the two may have blocked the other. The list is read-only, so the match is looked up again by
// id for the caller to change.
Game* GameServer::WaitingRandomGame(const Player& player, const std::string& topicId) {
    for (const Game* candidate : games_.AllInOrder()) {
        const std::string& first = candidate->challenger.userId;
        const Player* other = players_.Find(first);
        if (candidate->challengeType == "random-player" && candidate->challengee.userId.empty() &&
            candidate->challenger.state == GameState::Waiting && candidate->topicId == topicId &&
            other != nullptr && first != player.id && !HasOpenGame(player.id, first, topicId) &&
            other->blocked.count(player.id) == 0 && player.blocked.count(first) == 0)
            return games_.Find(candidate->id);
    }
    return nullptr;
}

ServerAnswer GameServer::JoinRandomGame(Player& player, Game& game) {
    // The second player plays the same questions straight away.
    game.challengee.userId = player.id;
    // With the seat's user id now filled, the timer that would have seated a bot finds it taken
    // and does nothing.
    game.challengee.character = player.character;
    game.challengee.state = GameState::Guessing;
    // StartGame could not set this while the seat was open. A seat taken by a bot gets no such
    // cost.
    game.forfeitLeaguePoints = seed_.rules.forfeitLeaguePoints;
    game.challengerCanNudge = true;
    game.updatedAt = std::chrono::system_clock::now();
    return JsonAnswer::Ok(GameJson(game));
}

void GameServer::SeatBotInRandomGame(const std::string& gameId) {
    Game* game = games_.Find(gameId);
    // Runs from a timer, so everything is checked again: by now a player may have joined or the
    // owner may have given up. The bots must not be empty, because one is drawn at random below.
    if (game == nullptr || !game->challengee.userId.empty() ||
        game->challenger.state != GameState::Waiting || seed_.bots.empty())
        return;
    const SeedBot& bot =
        seed_.bots[Credentials::RandomBelow(static_cast<unsigned>(seed_.bots.size()))];
    game->challengee.userId = bot.id;
    game->challengee.isBot = true;
    game->challengee.character = bot.character;
    // The seat has already waited its time, so the bot plays at once without the usual delay of a
    // bot's turn.
    PlayBotTurn(*game, bot);
}

void GameServer::PlayDelayedBotTurn(const std::string& gameId) {
    Game* game = games_.Find(gameId);
    // The state may have changed while the timer ran. A forfeit or a finished bot turn moves both
    // sides out of these states, so a late or repeated call changes nothing.
    if (game == nullptr || game->Settled() || game->challenger.state != GameState::Waiting ||
        game->challengee.state != GameState::Guessing)
        return;
    if (const SeedBot* bot = seed_.FindBot(game->challengee.userId))
        PlayBotTurn(*game, *bot);
}

void GameServer::PlayBotTurn(Game& game, const SeedBot& bot) {
    // The bot's turn has to be played before Settle, which compares the two scores. The push comes
    // last, when the game already holds its result.
    BotPlayer::PlayTurn(game.challengee, game.questions, bot, seed_.rules);
    Settle(game);
    game.updatedAt = std::chrono::system_clock::now();
    PushGame(game.challenger.userId, "fighting", game);
}

// Sets the timers again for games still waiting on a bot, by the same two cases as EndTurn. Each
// one gets the full delay anew, not what was left of it. The timers hold the game's id and look
// the game up when they fire, so none of them keeps a pointer.
void GameServer::ResumeTimedEvents() {
    for (const Game* game : games_.AllInOrder()) {
        if (game->Settled() || game->challenger.state != GameState::Waiting)
            continue;
        if (game->challengeType == "random-player" && game->challengee.userId.empty())
            After(settings_.randomMatchWaitSeconds,
                  [this, id = game->id] { SeatBotInRandomGame(id); });
        else if (game->challengee.isBot && game->challengee.state == GameState::Guessing)
            After(settings_.botTurnDelaySeconds, [this, id = game->id] { PlayDelayedBotTurn(id); });
    }
}

ServerAnswer GameServer::FetchQuestion(Player& player, Game& game) {
    GameSide& side = *game.SideOf(player.id);
    if (side.state != GameState::Guessing)
        return InvalidState();
    // Asking again while a question is open means that one ran out of time.
    if (side.outstanding)
        MissQuestion(side);
    // Checked after the missed question has been added. In a game of 7 with 6 guesses, letting the
    // seventh run out brings the count to 7, and the turn ends here instead of opening an eighth.
    if (side.guesses.size() >= game.questions.size()) {
        EndTurn(game, side);
        return JsonAnswer::Error(400, "no_questions_to_guess", "The turn is over.");
    }
    // Opens the question and starts its clock. Extra time, used power-ups and removed options
    // belong to one question, so they are cleared here; left over, they would lengthen the next
    // limit or block a power-up.
    side.outstanding = true;
    side.fetchedAt = Clock::now();
    side.extraSeconds = 0;
    side.powerUpsUsed.clear();
    side.removedOptions.clear();
    return JsonAnswer::Ok(game.QuestionJson(side, seed_.rules.secondsToGuess,
                                            player.wallet.fiftyFifties,
                                            player.wallet.timeExtensions));
}

ServerAnswer GameServer::GuessQuestion(Player& player, Game& game, const nlohmann::json& body) {
    GameSide& side = *game.SideOf(player.id);
    if (side.state != GameState::Guessing)
        return InvalidState();
    const std::string questionId = JsonAnswer::Text(body, "question_id");
    // A side has one guess for each question behind it, missed ones included, so the count is also
    // the index of the open question.
    const size_t index = side.guesses.size();
    // Looked for before the state of the open question, so an answer sent twice is told it was
    // already given instead of getting the general refusal.
    for (size_t i = 0; i < index; ++i)
        if (game.questions[i]->id == questionId)
            return JsonAnswer::Error(400, "already_guessed", "This question was answered.");
    // Testing outstanding first keeps the index in range. Once all questions are done, index
    // equals their number, but then no question is outstanding and the second half is not reached.
    if (!side.outstanding || game.questions[index]->id != questionId)
        return InvalidState();
    const SeedQuestion& question = *game.questions[index];
    const std::string optionId = JsonAnswer::Text(body, "option_id");
    bool known = false;
    // An unknown option is refused without using up the question, but its clock keeps running.
    for (size_t i = 0; i < question.options.size(); ++i)
        known = known || Game::OptionId(question, i) == optionId;
    if (!known)
        return JsonAnswer::Error(400, "invalid_option", "No such option for this question.");

    // With 20 seconds to guess, a 10 second extension and 2 seconds of grace, the limit is 30000
    // ms and the answer is refused after 32000 ms. The grace only decides whether an answer is
    // still taken; it adds nothing to the time used for points.
    const int limitMs = (seed_.rules.secondsToGuess + side.extraSeconds) * 1000;
    const int elapsedMs = Elapsed(side);
    if (elapsedMs > limitMs + seed_.rules.graceSeconds * 1000) {
        MissQuestion(side);
        if (side.guesses.size() >= game.questions.size())
            EndTurn(game, side);
        return JsonAnswer::Error(400, "guessed_too_slow", "The time for this question ran out.");
    }
    // The server's own measurement is only the fallback: a time sent by the client counts if it is
    // a number and not negative. The clamp below holds either one to the limit, so 31000 ms within
    // the grace is scored as 30000.
    int timeMs = elapsedMs;
    if (auto sent = body.find("time_taken_to_guess");
        sent != body.end() && sent->is_number() && sent->get<double>() >= 0)
        timeMs = static_cast<int>(sent->get<double>());
    timeMs = std::clamp(timeMs, 0, limitMs);

    Guess guess;
    guess.optionId = optionId;
    guess.correct = optionId == Game::CorrectOptionId(question);
    guess.timeMs = timeMs;
    guess.scoreBefore = side.score;
    // Scored against the extended limit, and between the two copies of the score, so the guess
    // keeps the values from before and after.
    side.score += Game::PointsFor(guess.correct, timeMs, limitMs);
    guess.scoreAfter = side.score;
    side.guesses.push_back(guess);
    side.outstanding = false;

    // The entry is made on the player's first answer in this topic. Missed questions do not get
    // here, so questionsGuessed counts answers really given.
    TopicStats& stats = player.topics[game.topicId];
    ++stats.questionsGuessed;
    if (guess.correct) {
        ++stats.correct;
        ++player.total.correctAnswers;
        ++player.Today().correctAnswers;
    }
    // The last answer ends the turn by itself, without another fetch, so the game returned below
    // already shows the new state and, against a bot that plays at once, the result.
    if (side.guesses.size() >= game.questions.size())
        EndTurn(game, side);
    return JsonAnswer::Ok(GameJson(game));
}

ServerAnswer GameServer::UsePowerUp(Player& player, Game& game, const std::string& kind,
                                    const nlohmann::json& body) {
    if (kind != "fifty_fifty" && kind != "time_extension")
        return JsonAnswer::NotFound("The power-up");
    GameSide& side = *game.SideOf(player.id);
    const size_t index = side.guesses.size();
    // Only the open question can be helped, and the body has to name it. As in GuessQuestion,
    // outstanding is tested before the index is used.
    if (side.state != GameState::Guessing || !side.outstanding ||
        game.questions[index]->id != JsonAnswer::Text(body, "question_id"))
        return InvalidState();
    if (side.powerUpsUsed.count(kind) > 0)
        return JsonAnswer::Error(409, "already_used", "This power-up was used on this question.");
    // A reference into the wallet, so the decrement below takes the power-up from the player. It
    // comes after the checks, so a refused use costs nothing.
    int& stock = kind == "fifty_fifty" ? player.wallet.fiftyFifties : player.wallet.timeExtensions;
    if (stock <= 0)
        return JsonAnswer::Error(400, "not_enough_power_ups", "No power-ups of this kind left.");
    --stock;
    side.powerUpsUsed.insert(kind);
    if (kind == "time_extension") {
        // GuessQuestion adds these seconds to its limit. The client is told only the seconds
        // gained, not the new total.
        side.extraSeconds += seed_.rules.timeExtensionSeconds;
        return JsonAnswer::Ok({{"extra_time", seed_.rules.timeExtensionSeconds}});
    }
    // Two wrong options go, picked at random.
    const SeedQuestion& question = *game.questions[index];
    // Holds the options to be removed, so the loop below takes out the ones that stay visible. Of
    // four options three are wrong; one of them is dropped from this list at random and the other
    // two are hidden. With two wrong options or fewer, all of them go.
    std::vector<std::string> wrong;
    for (size_t i = 0; i < question.options.size(); ++i)
        if (static_cast<int>(i) != question.answer)
            wrong.push_back(Game::OptionId(question, i));
    while (wrong.size() > 2)
        wrong.erase(wrong.begin() + Credentials::RandomBelow(static_cast<unsigned>(wrong.size())));
    side.removedOptions = wrong;
    return JsonAnswer::Ok(game.QuestionJson(side, seed_.rules.secondsToGuess,
                                            player.wallet.fiftyFifties,
                                            player.wallet.timeExtensions));
}

// A miss is stored as a guess so that the index moves on to the next question. It takes the basic
// time without any extension and leaves the score alone. Callers have to check afterwards whether
// that was the last question.
void GameServer::MissQuestion(GameSide& side) {
    Guess missed;
    missed.timeMs = seed_.rules.secondsToGuess * 1000;
    missed.scoreBefore = missed.scoreAfter = side.score;
    side.guesses.push_back(missed);
    side.outstanding = false;
}

void GameServer::EndTurn(Game& game, GameSide& side) {
    side.outstanding = false;
    // The second side starts only after the first has finished, so the end of its turn completes
    // the game. From here on, the code deals with the challenger.
    if (&side == &game.challengee) {
        Settle(game);
        PushGame(game.challenger.userId, "fighting", game);
        return;
    }
    // No second player yet: the game becomes open to WaitingRandomGame, and a bot is seated if
    // nobody has joined when the wait is over.
    if (game.challengee.userId.empty()) {
        game.challenger.state = GameState::Waiting;
        After(settings_.randomMatchWaitSeconds, [this, id = game.id] { SeatBotInRandomGame(id); });
        return;
    }
    if (const SeedBot* bot = seed_.FindBot(game.challengee.userId)) {
        // Introductions and tournaments show their fight at once; an
        // ordinary bot takes its time and the result comes as a push.
        const bool atOnce = settings_.botTurnDelaySeconds <= 0 ||
                            game.challengeType == "introduction" ||
                            game.challengeType == "tournament";
        // No push is sent here, since the player's own request returns the finished game.
        if (atOnce) {
            BotPlayer::PlayTurn(game.challengee, game.questions, *bot, seed_.rules);
            Settle(game);
            return;
        }
        // Both states must be set before the timer fires, because PlayDelayedBotTurn gives up
        // unless it finds exactly this pair.
        game.challenger.state = GameState::Waiting;
        game.challengee.state = GameState::Guessing;
        After(settings_.botTurnDelaySeconds, [this, id = game.id] { PlayDelayedBotTurn(id); });
        return;
    }
    // A human opponent has to accept first: Challenged is the state that the accept and cancel
    // routes look for.
    game.challenger.state = GameState::Waiting;
    game.challengee.state = GameState::Challenged;
    game.challengerCanNudge = true;
    PushGame(game.challengee.userId, "challenged", game);
}

// Both turns must be complete. It is reached once for a game, since it moves both sides to
// Fighting, which takes no more guesses; a second call would count the game and its tournament
// points again.
void GameServer::Settle(Game& game) {
    GameSide& a = game.challenger;
    GameSide& b = game.challengee;
    a.state = b.state = GameState::Fighting;
    game.challengerCanNudge = false;
    if (a.score == b.score) {
        a.result = b.result = GameResult::Tie;
        game.winner.clear();
    } else {
        const bool challengerWins = a.score > b.score;
        a.result = challengerWins ? GameResult::Win : GameResult::Loss;
        b.result = challengerWins ? GameResult::Loss : GameResult::Win;
        game.winner = challengerWins ? a.userId : b.userId;
    }
    // The results must be set before this, because RecordResult reads them to count wins.
    RecordResult(a, game);
    RecordResult(b, game);
    Player* first = players_.Find(a.userId);
    Player* second = players_.Find(b.userId);
    // Two people who have finished a game become each other's connections. A bot has no player
    // entry, so its games add none.
    if (first != nullptr && second != nullptr) {
        first->connections.insert(second->id);
        second->connections.insert(first->id);
    }
}

// Called for both sides, when a game is settled and when it is forfeited. A side without a player
// entry, such as a bot's, is passed over.
void GameServer::RecordResult(const GameSide& side, const Game& game) {
    Player* player = players_.Find(side.userId);
    if (player == nullptr)
        return;
    ++player->total.gamesPlayed;
    ++player->Today().gamesPlayed;
    if (side.result == GameResult::Win) {
        ++player->total.gamesWon;
        ++player->Today().gamesWon;
    }
    // The side's whole score counts, whatever the result: losing with 300 points still adds 300.
    if (game.challengeType == "tournament")
        player->tournamentPoints += side.score;
    // Has to come after the counters above, as the daily missions are measured on them; called
    // earlier, it would miss the game that completes a mission.
    RewardDailyMissions(*player);
}

// The dashboard's score counts the games a player has seen the end of, as
// the client counts them when it shows a result: a fight watched (or its
// prize taken straight away), or a forfeit. Counting at the settle would
// have a player who has not yet watched their first game count as one
// who has.
void GameServer::RecordScore(const GameSide& side) {
    Player* player = players_.Find(side.userId);
    if (player == nullptr)
        return;
    // A side must be counted once. The finish_fight route and RedeemPrize therefore call this only
    // while the side is still Fighting, and Forfeit only for a game that was not settled.
    ++player->score.gamesFinished;
    if (side.result == GameResult::Win)
        ++player->score.wins;
    else if (side.result == GameResult::Loss)
        ++player->score.losses;
    else if (side.result == GameResult::Tie)
        ++player->score.ties;
}

ServerAnswer GameServer::Forfeit(Player& player, Game& game) {
    GameSide& side = *game.SideOf(player.id);
    GameSide& other = *game.OtherSide(player.id);
    // The states are bits, so one mask tests for all three. Both sides are looked at because a
    // cancelled game carries the mark on one side only.
    const int closed = GameState::Forfeited | GameState::Cancelled | GameState::OpponentForfeited;
    if (game.Settled() || (side.state & closed) != 0 || (other.state & closed) != 0)
        return InvalidState();
    side.state = GameState::Forfeited;
    other.state = GameState::OpponentForfeited;
    side.result = GameResult::Loss;
    other.result = GameResult::Win;
    game.winner = other.userId;
    game.challengerCanNudge = false;
    // Giving up costs league points only who took up someone else's
    // challenge; the one who made the game is told it costs nothing.
    if (&side == &game.challengee)
        player.wallet.leaguePoints =
            std::max(0, player.wallet.leaguePoints - game.forfeitLeaguePoints);
    RecordResult(side, game);
    RecordResult(other, game);
    // There is no fight to watch after a forfeit, so both scores are counted at once instead of
    // waiting for finish_fight.
    RecordScore(side);
    RecordScore(other);
    PushGame(other.userId, "forfeited", game);
    return JsonAnswer::Ok(GameJson(game));
}

ServerAnswer GameServer::RedeemPrize(Player& player, Game& game) {
    GameSide& side = *game.SideOf(player.id);
    if (side.state == GameState::PrizeRedeemed)
        return JsonAnswer::Error(409, "already_redeemed", "The prize was redeemed already.");
    // The prize can be taken straight from the fight, without finish_fight in between. In that
    // case the score is recorded here, since the side then skips the step that would have counted
    // it.
    if (side.state != GameState::PrizeAvailable && side.state != GameState::Fighting)
        return InvalidState();
    if (side.state == GameState::Fighting)
        RecordScore(side);
    const GameRules& rules = seed_.rules;
    // A copy, so the bonus for beating a bot, added below, does not change the rules for later
    // games.
    Prize prize = side.result == GameResult::Win   ? rules.win
                  : side.result == GameResult::Tie ? rules.tie
                                                   : rules.loss;
    if (side.result == GameResult::Win)
        if (const SeedBot* bot = seed_.FindBot(game.OtherSide(player.id)->userId))
            prize.coins += bot->coinReward;
    Wallet& wallet = player.wallet;
    // The wallet is copied before the prize is added, which gives the "before" values of the
    // answer.
    const Wallet before = wallet;
    wallet.coins += prize.coins;
    wallet.leaguePoints += prize.leaguePoints;
    // League points are added twice on purpose of the two totals: once to the wallet and once to
    // the player's standing in this topic.
    player.topics[game.topicId].leaguePoints += prize.leaguePoints;
    // The final state: a second request is answered with 409 and pays nothing.
    side.state = GameState::PrizeRedeemed;
    return JsonAnswer::Ok({{"coins_reward", std::to_string(prize.coins)},
                           {"coins_after", std::to_string(wallet.coins)},
                           {"coins_before", std::to_string(before.coins)},
                           {"league_points_reward", std::to_string(prize.leaguePoints)},
                           {"league_points_after", std::to_string(wallet.leaguePoints)},
                           {"league_points_before", std::to_string(before.leaguePoints)}});
}

GameServer::Json GameServer::GamesWithStatus(const std::string& userId, GameStatus status) {
    Json items = Json::array();
    // The awaiting-match group stays empty: a random game waiting for its
    // second player is its owner's pending match.
    if (status == GameStatus::AwaitingMatch)
        return items;
    // The status is seen from this user's side, so one game can be in a different group for each
    // of its two players.
    for (const Game* game : games_.ForUser(userId))
        if (game->StatusFor(userId) == status)
            items.push_back(GameJson(*game));
    return items;
}

GameServer::Json GameServer::GamesOverview(const std::string& userId) {
    constexpr size_t kFirstItems = 10;
    Json overview = Json::object();
    for (GameStatus status : kGroups) {
        const Json all = GamesWithStatus(userId, status);
        Json first = Json::array();
        // Shows ten games at most but reports the full number: with 23 games in history,
        // total_items is 23 and items holds the first 10. The query text is the filter with which
        // the games list returns the rest.
        for (size_t i = 0; i < std::min(all.size(), kFirstItems); ++i)
            first.push_back(all[i]);
        overview[GroupName(status)] = {{"total_items", static_cast<int>(all.size())},
                                       {"query", std::string("status=") + GroupName(status)},
                                       {"items", first}};
    }
    return overview;
}

}  // namespace localserver
