// The game requests: each checks what it needs, sends one request, files
// what the server sends back and answers its caller exactly once.
#include <exception>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "api/ApiManager.h"
#include "core/AnalyticsManager.h"
#include "data/JsonRecord.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "economy/VirtualGoodsManager.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Utf8.h"
#include "game/GameManager.h"
#include "toolkit/Tweens.h"

namespace {

using Result = InternalResponse::InternalResult;
using ServerResult = ServerResponse::ServerResult;
using Callback = GameManager::Callback;

// Counted in decoded characters, not in bytes.
constexpr std::size_t kBodyExcerpt = 300;
// Bounds of the random wait before a game with a random opponent is delivered; see
// DeliverAfterMatchmakingPause.
constexpr double kMatchmakingPauseMin = 1.5;
constexpr double kMatchmakingPauseMax = 3.0;

constexpr const char* kUnreadableGame = "Couldn't parse the game data from json. JSON: ";
constexpr const char* kUnreadableException =
    "Couldn't parse response body to ApiManager.GameResponseException from: ";
constexpr const char* kUnreadableExceptionFormat =
    "Couldn't parse response to ApiManager.GameResponseException format!";
constexpr const char* kBadConnection = "Couldn't connect API because of bad connection!";
constexpr const char* kNoGame = "Game doesn't exist";

void Answer(const Callback& callback, InternalResponse response) {
    if (callback)
        callback(std::move(response));
}

// Every answer starts from a copy of the server's answer, so that callers can
// show its status row and test for a connection error.
InternalResponse From(const ServerResponse& answer) {
    InternalResponse response;
    response.ServerResponse = answer;
    return response;
}

// Answers a request that fails its checks before anything is sent. The error is logged here, so
// callers just pass the result on, and the ServerResponse part keeps its initial value.
InternalResponse Refused(const std::string& message) {
    engine::Debug::LogError("Game Manager :: " + message);
    InternalResponse response;
    response.Result = Result::InternalError;
    response.MessageInReadableFormat = message;
    return response;
}

// Sets result and message together and leaves Data alone, so a failure path that may already have
// stored data has to reset it itself.
void Set(InternalResponse& response, Result result, std::string message) {
    response.Result = result;
    response.MessageInReadableFormat = std::move(message);
}

// Logs the message held by the response, so it has to be set before this is called.
void LogFailure(const InternalResponse& response, const std::exception& failure) {
    engine::Debug::LogError("Game Manager :: " + response.MessageInReadableFormat.value_or("") +
                            "\nException msg: " + failure.what());
}

std::string Body(const ServerResponse& answer) {
    return answer.Data.value_or("");
}

// The first characters of the body, cut between characters, never inside one.
std::string Excerpt(const ServerResponse& answer) {
    const std::string body = Body(answer);
    const std::u32string characters = engine::Utf8::Decode(body);
    // A short body is returned as it came, without re-encoding. A body of 400 two-byte characters,
    // 800 bytes long, is cut to 300 characters, or 600 bytes; a limit on bytes could have split a
    // character.
    if (characters.size() <= kBodyExcerpt)
        return body;
    return engine::Utf8::Encode(std::u32string_view(characters).substr(0, kBodyExcerpt));
}

// The reference points into the answer and is good for as long as that answer lives. An empty code
// is how the handlers recognise a response with no readable server exception.
const std::string& ErrorCode(const ServerResponse& answer) {
    return answer.ResponseApiData.ApiResponseException.error;
}

const std::string& ServerMessage(const ServerResponse& answer) {
    return answer.ResponseApiData.ApiResponseException.message;
}

std::string UndefinedException(const ServerResponse& answer) {
    return "Undefined API exception. Error: " + ErrorCode(answer) +
           ", Message: " + ServerMessage(answer);
}

// Parses the body and hands its root to the registry, which returns the shared instance for that
// game. Failures surface as exceptions, so the handlers call this inside a try block and turn them
// into InternalError.
std::shared_ptr<GameData> FileGameFromBody(const ServerResponse& answer) {
    const JsonDocument document = JsonText::Parse(Body(answer));
    return GameManager::RegisterNewOrUpdateExistingGame(document.Root());
}

void SendDesignEvent(std::string_view name) {
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(std::string(name));
}

// The order decides: an opponent flagged both as bot and as random counts as a robot. A missing
// opponent, or one with neither flag, counts as a friend.
std::string_view GameWith(const BaseUserData* opponent) {
    if (opponent != nullptr && opponent->IsBot)
        return AnalyticsManager::GAME_WITH_ROBOT;
    if (opponent != nullptr && opponent->IsRandomOpponent)
        return AnalyticsManager::GAME_WITH_RANDOM_OPPONENT;
    return AnalyticsManager::GAME_WITH_FRIEND;
}

// The four starts share one answer handler. The kind selects the analytics events, the error codes
// that apply and whether the answer is held back for a pause.
enum class StartKind { Introduction, FriendOrBot, Tournament, RandomOpponent };

// Sends three events per started game: the topic, the kind of opponent and the challenge type. An
// introduction sends the challenge type before the opponent, the other kinds after it. A topic
// titled "Music" gives "topic_started_Music".
void SendStartEvents(StartKind kind, const GameData& game) {
    // Checked before the first event, so a game without a topic sends none. The exception is
    // caught in AnswerStart, which then reports the start as InternalError.
    if (!game.Topic)
        throw std::runtime_error("The game has no topic.");
    const std::string topicStarted = "topic_started_" + game.Topic->title;
    const std::string gameStarted = "game_started_" + game.challenge_type;
    SendDesignEvent(topicStarted);
    switch (kind) {
        case StartKind::Introduction:
            SendDesignEvent(gameStarted);
            SendDesignEvent(AnalyticsManager::GAME_WITH_ROBOT);
            return;
        case StartKind::FriendOrBot:
            SendDesignEvent(GameWith(game.OpponentUserData.get()));
            break;
        case StartKind::Tournament:
            SendDesignEvent(AnalyticsManager::GAME_WITH_ROBOT);
            break;
        case StartKind::RandomOpponent:
            SendDesignEvent(AnalyticsManager::GAME_WITH_RANDOM_OPPONENT);
            break;
    }
    SendDesignEvent(gameStarted);
}

// The error codes a start maps; false for a code that no row takes.
bool MapStartError(StartKind kind, const ServerResponse& answer, InternalResponse& response) {
    const std::string& code = ErrorCode(answer);
    // The code is looked for inside the constant, not the other way round. An empty code would be
    // found at position 0, so AnswerStart deals with empty codes before calling this.
    if (std::string_view(GameManager::NO_AVAILABLE_QUESTION_SET_EXCEPTION).find(code) !=
        std::string_view::npos) {
        Set(response, Result::NotAvailable, "No more questions to play in selected topic.");
        return true;
    }
    // This code and the two below are tied to their kind of start. With another kind they fall
    // through to false, and the caller reports an undefined exception.
    if (kind == StartKind::Introduction && code == GameManager::INTRODUCTION_PLAYED_EXCEPTION) {
        Set(response, Result::NotAvailable,
            "Can't start introduction game, because some challenge already been played.");
        return true;
    }
    if (kind == StartKind::Tournament && code == GameManager::NO_TOURNAMENT_LIVE) {
        Set(response, Result::NotAvailable, "Can't join a tournament when there is none running.");
        return true;
    }
    if (kind == StartKind::Tournament && code == GameManager::NOT_ENOUGH_COINS) {
        // Too few coins is reported as Canceled rather than NotAvailable, with the server's own
        // text as the message.
        Set(response, Result::Canceled, ServerMessage(answer));
        return true;
    }
    return false;
}

// Holds back a successful random match for a random time between the two bounds. A random value of
// 0.5 gives 1.5 + (3.0 - 1.5) * 0.5 = 2.25.
void DeliverAfterMatchmakingPause(Callback callback, InternalResponse response) {
    const double pause = kMatchmakingPauseMin + (kMatchmakingPauseMax - kMatchmakingPauseMin) *
                                                    static_cast<double>(engine::Random::value());
    // The delayed call runs after this function has returned, so the callback and the response are
    // moved into it and owned there.
    auto deliver = [callback = std::move(callback), response = std::move(response)] {
        Answer(callback, response);
    };
    toolkit::Tweens::DelayedCall(pause, std::move(deliver), true);
}

// Turns the server's answer to a start into the caller's answer. The checks run from the general
// to the specific: timeout, success, failure without a readable code, then the codes that
// MapStartError knows.
void AnswerStart(StartKind kind, const ServerResponse& answer, const Callback& callback) {
    InternalResponse response = From(answer);
    if (answer.Result == ServerResult::TimedOut) {
        Set(response, Result::NetworkError, "Couldn't connect API to start new game");
    } else if (answer.Result == ServerResult::Completed) {
        try {
            std::shared_ptr<GameData> game = FileGameFromBody(answer);
            // The game becomes the current one before the events and the callback, so a caller
            // that reads Game() in its callback finds the new game there.
            GameManager::set_Game(game);
            SendStartEvents(kind, *game);
            response.Result = Result::Completed;
            response.Data = game;
        } catch (const std::exception& failure) {
            // The error answer carries no game, whichever step of the try block failed.
            response.Data.reset();
            Set(response, Result::InternalError, kUnreadableGame + Excerpt(answer) + ".");
            LogFailure(response, failure);
            Answer(callback, std::move(response));
            return;
        }
        // The pause applies to a successful random match alone. Failures of that kind of start,
        // including an unreadable game, are answered without delay.
        if (kind == StartKind::RandomOpponent) {
            DeliverAfterMatchmakingPause(callback, std::move(response));
            return;
        }
    } else if (ErrorCode(answer).empty()) {
        // No code means that the body didn't yield a server exception, so the answer quotes the
        // start of the body instead.
        Set(response, Result::InternalError, kUnreadableException + Excerpt(answer));
    } else {
        GameManager::DebugLog("Response exception error: " + ErrorCode(answer) +
                              ", message: " + ServerMessage(answer));
        // A code that no row takes is reported as NetworkError, with the code and the server's
        // text in the message, and is logged as a warning.
        if (!MapStartError(kind, answer, response)) {
            Set(response, Result::NetworkError, UndefinedException(answer));
            engine::Debug::LogWarning("Game Manager :: " + *response.MessageInReadableFormat);
        }
    }
    Answer(callback, std::move(response));
}

// Wraps a start's callback in the handler that ApiManager expects. The handler owns the callback,
// so it stays valid until the answer arrives.
ApiManager::Callback OnStartAnswer(StartKind kind, Callback callback) {
    return [kind, callback = std::move(callback)](ServerResponse answer) {
        AnswerStart(kind, answer, callback);
    };
}

void LogUnexpectedException(const ServerResponse& answer) {
    engine::Debug::LogError(
        "Game Manager :: Unexpected behaviour parsing response exception. App can't handle "
        "exception: " +
        ErrorCode(answer) + " and message: " + ServerMessage(answer));
}

// FetchQuestion and FinishFighting both treat these two codes as NotAvailable rather than as an
// error.
bool IsNoQuestionOrInvalidState(const std::string& code) {
    return code == GameManager::NO_QUESTION_EXCEPTION ||
           code == GameManager::INVALID_STATE_EXCEPTION;
}

}  // namespace

void GameManager::StartIntroductoryGame(Callback callback) {
    ApiManager::RequestIntroductoryGame(
        OnStartAnswer(StartKind::Introduction, std::move(callback)));
}

void GameManager::StartNewGame(const std::string& opponentId, const std::string& topicId,
                               Callback callback) {
    // Both ids are required, and a refusal runs the callback before this method returns. The
    // message shows both values, so the log tells which one was empty.
    if (opponentId.empty() || topicId.empty()) {
        Answer(callback, Refused("Some data is not provided. topic id: " + topicId +
                                 ", opponent id: " + opponentId));
        return;
    }
    ApiManager::RequestStartGame(opponentId, topicId,
                                 OnStartAnswer(StartKind::FriendOrBot, std::move(callback)));
}

void GameManager::StartTournamentGame(const std::string& opponentId, Callback callback) {
    if (opponentId.empty()) {
        Answer(callback, Refused("Some data is not provided. Opponent id: " + opponentId));
        return;
    }
    ApiManager::RequestStartTournamentGame(
        opponentId, OnStartAnswer(StartKind::Tournament, std::move(callback)));
}

// The server picks the opponent, so the topic is the one input to check.
void GameManager::StartNewGameWithRandomOpponent(const std::string& topicId, Callback callback) {
    DebugLog("StartNewGameWithRandomOpponent. topic id: " + topicId);
    if (topicId.empty()) {
        Answer(callback, Refused("Some data is not provided. topic id: " + topicId));
        return;
    }
    ApiManager::RequestStartGameWithRandomOpponent(
        topicId, OnStartAnswer(StartKind::RandomOpponent, std::move(callback)));
}

void GameManager::AcceptChallenge(std::shared_ptr<GameData> game, bool startAfterAccept,
                                  Callback callback) {
    if (!game || game->id.empty()) {
        Answer(callback, Refused("Game or game ID is empty."));
        return;
    }
    // The id is copied before the next statement moves the game into the handler; reading it
    // through game afterwards would dereference a null pointer.
    const std::string gameId = game->id;
    auto onAnswer = [game = std::move(game), startAfterAccept,
                     callback = std::move(callback)](ServerResponse answer) {
        InternalResponse response = From(answer);
        if (answer.Result == ServerResult::TimedOut) {
            Set(response, Result::NetworkError, "Couldn't connect API to accept the challenge.");
        } else if (answer.Result == ServerResult::Completed) {
            try {
                // The accepted game is filed whether or not play starts now. startAfterAccept
                // decides just whether it also becomes the current game.
                std::shared_ptr<GameData> filed = FileGameFromBody(answer);
                if (startAfterAccept)
                    set_Game(filed);
                response.Result = Result::Completed;
                response.Data = Game();
            } catch (const std::exception& failure) {
                Set(response, Result::InternalError, kUnreadableGame + Excerpt(answer) + ".");
                LogFailure(response, failure);
            }
        } else if (ErrorCode(answer).empty()) {
            Set(response, Result::InternalError, kUnreadableException + Excerpt(answer));
        } else if (ErrorCode(answer) == INVALID_STATE_EXCEPTION) {
            // Taken up already (twice, or on another phone): the game is there to play.
            set_Game(game);
            response.Result = Result::Completed;
            // The error body holds no game to file, so the caller gets back the instance it passed
            // in.
            response.Data = game;
        } else {
            Set(response, Result::NetworkError, UndefinedException(answer));
        }
        Answer(callback, std::move(response));
    };
    ApiManager::RequestAcceptGame(gameId, std::move(onAnswer));
}

void GameManager::DeclineChallenge(const std::string& gameId, Callback callback) {
    if (gameId.empty()) {
        Answer(callback, Refused("Game or game ID is empty."));
        return;
    }
    // The event is sent before the request, so it counts the decision to decline even if the
    // server call then fails. The empty-id check above keeps refused calls out of the count.
    SendDesignEvent(AnalyticsManager::DECLINE_CHALLENGE);
    // Declining and cancelling are the same request to the server; the analytics event is the one
    // difference.
    CancelGame(gameId, std::move(callback));
}

void GameManager::CancelGame(const std::string& gameId, Callback callback) {
    if (gameId.empty()) {
        Answer(callback, Refused("Game ID is empty."));
        return;
    }
    DebugLog("CancelGame. Game ID: " + gameId + ", is Game variable set? <" +
             (Game() ? "True" : "False") + ">");
    // The id is captured by value, because the caller's string may be gone when the answer
    // arrives.
    auto onAnswer = [gameId, callback = std::move(callback)](ServerResponse answer) {
        InternalResponse response = From(answer);
        if (answer.Result == ServerResult::TimedOut) {
            Set(response, Result::NetworkError, kBadConnection);
        } else if (answer.Result == ServerResult::Completed) {
            try {
                // The game leaves the registry once the server has confirmed, so a failed cancel
                // keeps it. A game that was not filed, or has been removed meanwhile, still counts
                // as a completed cancel.
                if (std::shared_ptr<GameData> filed = FindGame(gameId))
                    RemoveGame(filed);
                response.Result = Result::Completed;
            } catch (const std::exception& failure) {
                Set(response, Result::InternalError, "Couldn't execute game logic.");
                engine::Debug::LogError(
                    "Game Manager :: Couldn't execute game logic. Target: CancelGame Msg: " +
                    std::string(failure.what()));
            }
        } else {
            // Server exceptions end up here too: their codes are not examined, but the copied
            // server answer still holds them.
            Set(response, Result::NetworkError, "Couldn't connect API to cancel the game.");
        }
        Answer(callback, std::move(response));
    };
    ApiManager::RequestCancelGame(gameId, std::move(onAnswer));
}

// A filed game is answered at once from the registry unless forceUpdate is set. A game that isn't
// filed is requested in either case.
void GameManager::GetGame(const std::string& gameId, bool forceUpdate, Callback callback) {
    if (std::shared_ptr<GameData> filed = FindGame(gameId); filed && !forceUpdate) {
        InternalResponse response;
        response.Result = Result::Completed;
        response.Data = filed;
        Answer(callback, std::move(response));
        return;
    }
    auto onAnswer = [callback = std::move(callback)](ServerResponse answer) {
        InternalResponse response = From(answer);
        if (answer.Result != ServerResult::Completed) {
            Set(response, Result::NetworkError, "Couldn't connect API to get the game data.");
        } else {
            try {
                // Filing updates the registry as well, so later calls without forceUpdate find
                // this game there.
                response.Data = FileGameFromBody(answer);
                response.Result = Result::Completed;
            } catch (const std::exception& failure) {
                response.Data.reset();
                Set(response, Result::InternalError,
                    "Couldn't parse game data from: " + Body(answer));
                engine::Debug::LogError("Game Manager :: " + *response.MessageInReadableFormat +
                                        " Target: GetGame Msg: " + failure.what());
            }
        }
        Answer(callback, std::move(response));
    };
    ApiManager::RequestGame(gameId, std::move(onAnswer));
}

namespace {

// The turn is over on the server: reload the game, so that the registry holds
// its new state, then deliver the prepared answer however the reload went.
void ReloadGameThenAnswer(const Callback& callback, InternalResponse prepared) {
    const std::shared_ptr<GameData>& game = GameManager::Game();
    // Without a current game there is nothing to reload, so the prepared answer goes out
    // immediately.
    if (!game) {
        Answer(callback, std::move(prepared));
        return;
    }
    // The reload's own response is ignored on purpose. The caller asked about something else and
    // gets the prepared answer even when the reload fails.
    auto deliver = [callback, prepared = std::move(prepared)](InternalResponse) {
        Answer(callback, prepared);
    };
    // The forced update is essential: without it GetGame would answer from the registry with the
    // outdated state and send no request.
    GameManager::GetGame(game->id, true, std::move(deliver));
}

}  // namespace

// Fetches the next question of the current game and makes it the current Question, which
// GuessQuestion later reads. The two are therefore called in that order.
void GameManager::FetchQuestion(Callback callback) {
    if (!Game()) {
        Answer(callback, Refused(kNoGame));
        return;
    }
    auto onAnswer = [callback = std::move(callback)](ServerResponse answer) {
        InternalResponse response = From(answer);
        if (answer.Result == ServerResult::TimedOut) {
            Set(response, Result::NetworkError, "Couldn't connect API to fetch the question.");
        } else if (answer.Result == ServerResult::Completed) {
            try {
                auto question = JsonRecord::Parse<QuestionData>(Body(answer));
                // Set after a successful parse, so an unreadable answer leaves the previous
                // question in place.
                set_Question(question);
                response.Result = Result::Completed;
                response.Data = question;
            } catch (const std::exception&) {
                Set(response, Result::InternalError, kUnreadableGame + Excerpt(answer) + ".");
            }
        } else {
            DebugLog("Couldn't fetch the question. Error msg: " + Body(answer));
            const std::string& code = ErrorCode(answer);
            // Status 500 is tested before the error code, so it wins even when the body carries a
            // readable exception. The game's status becomes Undefined, as its state on the server
            // is no longer known.
            if (answer.ResponseApiData.Code == 500) {
                // The current game may have been cleared while the request was under way, so it is
                // tested again.
                if (Game())
                    Game()->set_Status(GameStatus::Undefined);
                Set(response, Result::NetworkError, Body(answer));
            } else if (code.empty()) {
                Set(response, Result::NetworkError, kUnreadableExceptionFormat);
                engine::Debug::LogWarning(std::string("Game Manager :: ") +
                                          kUnreadableExceptionFormat);
            } else if (IsNoQuestionOrInvalidState(code)) {
                Set(response, Result::NotAvailable, Body(answer));
                // This path answers through the reload, and the return that follows keeps the
                // callback from running a second time below.
                ReloadGameThenAnswer(callback, std::move(response));
                return;
            } else {
                Set(response, Result::InternalError, "Can't parse server exception");
                LogUnexpectedException(answer);
            }
        }
        Answer(callback, std::move(response));
    };
    ApiManager::RequestFetchQuestion(Game()->id, std::move(onAnswer));
}

// Sends the chosen option for the current question. It needs both a current game and a question
// from FetchQuestion, and refuses before sending if either is missing.
void GameManager::GuessQuestion(int optionIndex, int timeTakenMs, Callback callback) {
    const std::shared_ptr<GameData>& game = Game();
    const std::shared_ptr<QuestionData>& question = Question();
    if (!game || !question) {
        Answer(callback, Refused(std::string("Some data doesn't exist. Game: <") +
                                 (game ? game->id : "null") + ">, Question: <" +
                                 (question ? question->id : "null") + ">"));
        return;
    }
    const auto index = static_cast<std::size_t>(optionIndex);
    // The sign is tested first, because -1 converted to an unsigned index becomes a huge number.
    // With three options, 0 to 2 pass and 3 is refused; an empty slot in the list is refused as
    // well.
    if (optionIndex < 0 || index >= question->options.size() || !question->options[index]) {
        Answer(callback,
               Refused("The question has no option at index " + std::to_string(optionIndex) + "."));
        return;
    }
    auto onAnswer = [callback = std::move(callback)](ServerResponse answer) {
        InternalResponse response = From(answer);
        if (answer.Result == ServerResult::TimedOut) {
            Set(response, Result::NetworkError, "Couldn't connect API to guess the question.");
        } else if (answer.Result == ServerResult::Completed) {
            try {
                std::shared_ptr<GameData> filed = FileGameFromBody(answer);
                const GameData::GameUser* player = filed->PlayerGameUser();
                // The server's new state tells whether play goes on. A player still guessing has
                // another question to come and gets Completed; another state, or no player entry
                // in the game, gives NotAvailable.
                if (player != nullptr && player->State == UserGameState::guessing) {
                    response.Result = Result::Completed;
                } else {
                    DebugLog("No more questions left!");
                    response.Result = Result::NotAvailable;
                }
            } catch (const std::exception& failure) {
                Set(response, Result::InternalError, kUnreadableGame + Excerpt(answer) + ".");
                LogFailure(response, failure);
            }
        } else if (const std::string& code = ErrorCode(answer); code.empty()) {
            Set(response, Result::InternalError, kUnreadableException + Body(answer) + ".");
        } else if (code == INVALID_STATE_EXCEPTION) {
            Set(response, Result::InternalError,
                "Invalid state. Error: " + code + ", Message: " + ServerMessage(answer));
        } else if (code == GUESSED_TOO_SLOW_EXCEPTION) {
            // A late guess and the repeated guess below count as Completed, so the caller can
            // carry on, with the message as the sign that this guess was not taken. No game is
            // filed in either case.
            Set(response, Result::Completed, "Didn't get in time answering the question!");
        } else if (code == ALREADY_GUESSED_EXCEPTION) {
            Set(response, Result::Completed, "You answered this question already!");
        }
        Answer(callback, std::move(response));
    };
    // The server gets the option's id, not its index, so the position on screen doesn't matter to
    // it.
    ApiManager::RequestGuessQuestion(game->id, question->id, timeTakenMs,
                                     question->options[index]->id, std::move(onAnswer));
}

void GameManager::FinishFighting(Callback callback) {
    if (!Game()) {
        Answer(callback, Refused(kNoGame));
        return;
    }
    auto onAnswer = [callback = std::move(callback)](ServerResponse answer) {
        InternalResponse response = From(answer);
        if (answer.Result == ServerResult::Completed) {
            try {
                // The returned instance isn't needed: filing alone brings the registry up to date,
                // and the answer carries no Data.
                FileGameFromBody(answer);
                response.Result = Result::Completed;
            } catch (const std::exception&) {
                Set(response, Result::InternalError, kUnreadableGame + Excerpt(answer) + ".");
            }
        } else if (answer.Result == ServerResult::TimedOut) {
            Set(response, Result::NetworkError, kBadConnection);
        } else if (answer.ResponseApiData.Code != 400) {
            // Error codes are read for status 400 alone. A 500, for example, ends here even when
            // its body holds a readable code.
            Set(response, Result::NetworkError, "Unexpected server issue!");
        } else if (ErrorCode(answer).empty()) {
            Set(response, Result::NetworkError, kUnreadableExceptionFormat);
        } else if (IsNoQuestionOrInvalidState(ErrorCode(answer))) {
            // Unlike FetchQuestion, this answers directly and doesn't reload the game.
            Set(response, Result::NotAvailable, Body(answer));
        } else {
            Set(response, Result::InternalError, "Can't parse server exception");
            LogUnexpectedException(answer);
        }
        Answer(callback, std::move(response));
    };
    ApiManager::RequestFinishGame(Game()->id, std::move(onAnswer));
}

namespace {

// The prize is taken: the player's side is done with the game.
void MarkPrizeRedeemed(GameData& game) {
    // The state is kept twice, in the player's entry and in the game's raw field for that side,
    // and both have to change together. The owner of the game is the challenger, the other player
    // the challengee.
    if (GameData::GameUser* player = game.PlayerGameUser()) {
        player->State = UserGameState::prize_redeemed;
        UserGameState& raw = game.UserIsGameOwner() ? game.challenger_state : game.challengee_state;
        raw = UserGameState::prize_redeemed;
    }
    // The game moves to the history even when it has no entry for the player.
    game.set_Status(GameStatus::History);
}

}  // namespace

void GameManager::RedeemGamePrize(Callback callback) {
    if (!Game()) {
        Answer(callback, Refused(kNoGame));
        return;
    }
    auto onAnswer = [callback = std::move(callback)](ServerResponse answer) {
        InternalResponse response = From(answer);
        if (answer.Result == ServerResult::TimedOut) {
            Set(response, Result::NetworkError, kBadConnection);
        } else if (answer.Result == ServerResult::Completed) {
            // Marked before the body is parsed, because the server has already paid out. An
            // unreadable prize gives InternalError, but the game still counts as redeemed. The
            // current game is tested again, since it may have changed during the request.
            if (Game())
                MarkPrizeRedeemed(*Game());
            try {
                response.Data = JsonRecord::Parse<GamePrize>(Body(answer));
                response.Result = Result::Completed;
            } catch (const std::exception&) {
                Set(response, Result::InternalError,
                    "Couldn't parse the redeem prize data from: " + Excerpt(answer) + ".");
            }
        } else {
            Set(response, Result::NetworkError, "Couldn't connect API to redeem the prize.");
        }
        Answer(callback, std::move(response));
    };
    ApiManager::RequestRedeemGamePrize(Game()->id, std::move(onAnswer));
}

void GameManager::ForfeitGame(Callback callback) {
    if (!Game()) {
        Answer(callback, Refused(kNoGame));
        return;
    }
    auto onAnswer = [callback = std::move(callback)](ServerResponse answer) {
        InternalResponse response = From(answer);
        if (answer.Result == ServerResult::TimedOut) {
            Set(response, Result::NetworkError, kBadConnection);
        } else if (answer.Result == ServerResult::Completed) {
            try {
                // A copy of the pointer, not a reference: removing the game below clears Game, and
                // this copy keeps the record alive until the block ends.
                std::shared_ptr<GameData> game = Game();
                if (!game)
                    throw std::runtime_error("No current game.");
                const JsonDocument body = JsonText::Parse(Body(answer));
                DebugLog("Forfeited game. Current: " + game->ToString() +
                         "\nFrom the server: " + JsonText::Indented(body.Root().ToTree()));
                // The server's state is written into the existing instance, so whoever shares this
                // record sees the forfeited state even after it leaves the registry.
                JsonRecord::Populate(body.Root(), *game);
                // Forfeiting against a person costs league points on the server.
                if (!game->OpponentUserData || !game->OpponentUserData->IsBot)
                    VirtualGoodsManager::UpdateUserBalance([](InternalResponse) {});
                // Removing the current game also clears Game (and "OngoingGameId").
                RemoveGame(game);
                response.Result = Result::Completed;
                // Covers the case where a current game is still set after the removal, so that a
                // completed forfeit leaves none behind.
                if (Game())
                    set_Game(nullptr);
            } catch (const std::exception& failure) {
                Set(response, Result::InternalError,
                    "Couldn't parse the game data from: " + Body(answer) + ".");
                LogFailure(response, failure);
            }
        } else {
            Set(response, Result::NetworkError, "Couldn't connect API to Forfeit the game.");
        }
        Answer(callback, std::move(response));
    };
    ApiManager::RequestForfeitGame(Game()->id, std::move(onAnswer));
}

// Works on the id alone: neither the registry nor the current game is read or changed, so it also
// suits games that are not being played.
void GameManager::GetGameOutcome(const std::string& gameId, Callback callback) {
    auto onAnswer = [callback = std::move(callback)](ServerResponse answer) {
        InternalResponse response = From(answer);
        if (answer.Result == ServerResult::TimedOut) {
            Set(response, Result::NetworkError, "Couldn't get game outcome from API.");
        } else if (answer.Result == ServerResult::Completed) {
            try {
                // The body is a JSON array with one record per outcome, hence ParseArray instead
                // of Parse.
                response.Data = JsonRecord::ParseArray<QuestionOutcome>(Body(answer));
                response.Result = Result::Completed;
            } catch (const std::exception&) {
                Set(response, Result::InternalError, "Couldn't parse game outcome data.");
            }
        } else if (ErrorCode(answer).empty()) {
            Set(response, Result::InternalError, kUnreadableException + Excerpt(answer));
        } else if (ErrorCode(answer) == INVALID_STATE_EXCEPTION) {
            Set(response, Result::InternalError,
                "Invalid game state.\nAPI message: " + ServerMessage(answer));
        } else {
            // No message is set for other codes; the caller finds the details in the copied server
            // answer.
            response.Result = Result::NetworkError;
        }
        Answer(callback, std::move(response));
    };
    ApiManager::RequestGameOutcome(gameId, std::move(onAnswer));
}
