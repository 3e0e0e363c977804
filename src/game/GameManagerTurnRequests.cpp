// The requests of a question turn on the current game: fetching a question,
// guessing, forfeiting and redeeming the prize.
#include <string>

#include "api/ApiManager.h"
#include "data/JsonRecord.h"
#include "data/JsonText.h"
#include "economy/VirtualGoodsManager.h"
#include "engine/Debug.h"
#include "game/GameManager.h"

namespace {

using Result = InternalResponse::InternalResult;
using ServerResult = ServerResponse::ServerResult;
using Callback = std::function<void(InternalResponse)>;

// Bounds how much of a body is quoted in an error message: substr clamps at the end, so a 120-byte
// body is quoted whole and a 5000-byte one is cut after 300 bytes.
constexpr std::size_t kBodyExcerpt = 300;

// A response without a body reads as an empty string, so the parsing and logging below need no
// check of the optional.
std::string Body(const ServerResponse& answer) { return answer.Data.value_or(""); }
std::string Excerpt(const ServerResponse& answer) { return Body(answer).substr(0, kBodyExcerpt); }
// Returns a reference into the answer, so use it only while that answer lives. The handlers below
// treat an empty code as an error body that could not be read.
const std::string& ErrorCode(const ServerResponse& answer) {
    return answer.ResponseApiData.ApiResponseException.error;
}
const std::string& ServerMessage(const ServerResponse& answer) {
    return answer.ResponseApiData.ApiResponseException.message;
}

// The raw server response travels with the simplified result, so a callback can still inspect code
// and body. Without a message, MessageInReadableFormat keeps its default.
InternalResponse Answer(const ServerResponse& answer, Result result, std::string message = {}) {
    InternalResponse response;
    response.ServerResponse = answer;
    response.Result = result;
    if (!message.empty())
        response.MessageInReadableFormat = std::move(message);
    return response;
}

// Ends a request that lacks its preconditions. The callback runs synchronously, before the public
// method returns, and its response carries no server answer.
void Refuse(const Callback& callback, const std::string& message) {
    GameManager::DebugLog(message);
    InternalResponse response;
    response.Result = Result::InternalError;
    response.MessageInReadableFormat = message;
    if (callback)
        callback(std::move(response));
}

// An empty callback is allowed: the handlers still apply their changes to the game, and only the
// notification is skipped.
void Reply(const Callback& callback, InternalResponse response) {
    if (callback)
        callback(std::move(response));
}

// A game without a side for the player counts as not guessing, so OnGuessAnswered reports it as
// having no questions left.
bool PlayerIsGuessing(GameData& game) {
    const GameData::GameUser* side = game.PlayerGameUser();
    return side != nullptr && side->State == BaseGameData::UserGameState::guessing;
}

void OnQuestionFetched(const Callback& callback, const ServerResponse& answer) {
    if (answer.Result == ServerResult::TimedOut)
        return Reply(callback, Answer(answer, Result::NetworkError,
                                      "Couldn't connect API to fetch the question."));
    if (answer.Result == ServerResult::Completed) {
        try {
            auto question = JsonRecord::Parse<QuestionData>(Body(answer));
            // The question becomes current before the callback runs, because GuessQuestion reads
            // it from Question() and does not take it as an argument.
            GameManager::set_Question(question);
            InternalResponse response = Answer(answer, Result::Completed);
            response.Data = question;
            return Reply(callback, std::move(response));
        } catch (const std::exception&) {
            return Reply(callback,
                         Answer(answer, Result::InternalError,
                                "Couldn't parse the game data from json. JSON: " + Excerpt(answer) + "."));
        }
    }
    GameManager::DebugLog("Couldn't fetch the question. Error msg: " + Body(answer));
    const std::shared_ptr<GameData>& game = GameManager::Game();
    // A server failure leaves the game's real state unknown, so the local status drops to
    // Undefined and no exception code is looked for.
    if (answer.ResponseApiData.Code == 500) {
        if (game)
            game->set_Status(GameData::GameStatus::Undefined);
        return Reply(callback, Answer(answer, Result::NetworkError, Body(answer)));
    }
    const std::string& code = ErrorCode(answer);
    if (code.empty()) {
        engine::Debug::LogWarning("Couldn't parse response to ApiManager.GameResponseException format!");
        return Reply(callback, Answer(answer, Result::NetworkError,
                                      "Couldn't parse response to ApiManager.GameResponseException format!"));
    }
    if (code == GameManager::NO_QUESTION_EXCEPTION || code == GameManager::INVALID_STATE_EXCEPTION) {
        // Built before the reload and captured by value, since the answer reference does not
        // outlive this handler.
        InternalResponse prepared = Answer(answer, Result::NotAvailable, Body(answer));
        if (!game)
            return Reply(callback, std::move(prepared));
        // The registry learns the game's new state before the caller moves on.
        GameManager::GetGame(game->id, true, [callback, prepared](InternalResponse) {
            // The reload's own result is dropped: the caller gets the prepared NotAvailable answer
            // even when the reload fails.
            Reply(callback, prepared);
        });
        return;
    }
    engine::Debug::LogError("Unexpected behaviour parsing response exception. App can't handle exception: " +
                            code + " and message: " + ServerMessage(answer));
    Reply(callback, Answer(answer, Result::InternalError, "Can't parse server exception"));
}

// Success here has two forms: Completed while the player still has questions to guess, and
// NotAvailable once the returned game shows the player's side in another state.
void OnGuessAnswered(const Callback& callback, const ServerResponse& answer) {
    if (answer.Result == ServerResult::TimedOut)
        return Reply(callback, Answer(answer, Result::NetworkError,
                                      "Couldn't connect API to guess the question."));
    if (answer.Result == ServerResult::Completed) {
        std::shared_ptr<GameData> filed;
        try {
            // The server answers a guess with the whole game, so filing it refreshes the registry,
            // and the check below reads the state after this guess.
            filed = GameManager::RegisterNewOrUpdateExistingGame(JsonText::Parse(Body(answer)));
        } catch (const std::exception&) {
            return Reply(callback, Answer(answer, Result::InternalError,
                                          "Couldn't parse the game data from json. JSON: " +
                                              Excerpt(answer) + "."));
        }
        if (filed && !PlayerIsGuessing(*filed)) {
            GameManager::DebugLog("No more questions left!");
            return Reply(callback, Answer(answer, Result::NotAvailable));
        }
        return Reply(callback, Answer(answer, Result::Completed));
    }
    const std::string& code = ErrorCode(answer);
    if (code.empty())
        return Reply(callback,
                     Answer(answer, Result::InternalError,
                            "Couldn't parse response body to ApiManager.GameResponseException from: " +
                                Body(answer) + "."));
    if (code == GameManager::INVALID_STATE_EXCEPTION)
        return Reply(callback, Answer(answer, Result::InternalError,
                                      "Invalid state. Error: " + code + ", Message: " + ServerMessage(answer)));
    // A late or repeated guess is reported as Completed with a message, so the caller can move on
    // to the next question and not treat it as a failure.
    if (code == GameManager::GUESSED_TOO_SLOW_EXCEPTION)
        return Reply(callback,
                     Answer(answer, Result::Completed, "Didn't get in time answering the question!"));
    if (code == GameManager::ALREADY_GUESSED_EXCEPTION)
        return Reply(callback, Answer(answer, Result::Completed, "You answered this question already!"));
    // A code not matched above ends as Undefined, without a message of its own.
    Reply(callback, Answer(answer, Result::Undefined));
}

void OnForfeitAnswered(const Callback& callback, const ServerResponse& answer) {
    if (answer.Result == ServerResult::TimedOut)
        return Reply(callback, Answer(answer, Result::NetworkError,
                                      "Couldn't connect API because of bad connection!"));
    if (answer.Result != ServerResult::Completed)
        return Reply(callback,
                     Answer(answer, Result::NetworkError, "Couldn't connect API to Forfeit the game."));
    // Held by value: the record must stay alive through RemoveGame and the clearing of the current
    // game below.
    std::shared_ptr<GameData> game = GameManager::Game();
    try {
        if (!game)
            throw std::runtime_error("no current game");
        GameManager::DebugLog("Forfeited game: " + game->ToString() + "\nServer's game: " + Body(answer));
        // Merges the server's final version into the existing record, so other holders of this
        // game see the forfeited state too.
        JsonRecord::Populate(JsonText::Parse(Body(answer)), *game);
        // The balance is refreshed only when the opponent is not known to be a bot; missing
        // opponent data counts as a real opponent. The forfeit does not wait for the refresh.
        if (!game->OpponentUserData || !game->OpponentUserData->IsBot)
            VirtualGoodsManager::UpdateUserBalance([](InternalResponse) {});
        // Reached only after the body has parsed. If parsing throws, the game stays registered and
        // current, and the caller gets InternalError.
        GameManager::RemoveGame(game);
        GameManager::set_Game(nullptr);
    } catch (const std::exception&) {
        return Reply(callback, Answer(answer, Result::InternalError,
                                      "Couldn't parse the game data from: " + Body(answer) + "."));
    }
    Reply(callback, Answer(answer, Result::Completed));
}

void OnPrizeAnswered(const Callback& callback, const ServerResponse& answer) {
    if (answer.Result == ServerResult::TimedOut)
        return Reply(callback, Answer(answer, Result::NetworkError,
                                      "Couldn't connect API because of bad connection!"));
    if (answer.Result != ServerResult::Completed)
        return Reply(callback,
                     Answer(answer, Result::NetworkError, "Couldn't connect API to redeem the prize."));
    // The local game is closed before the prize is parsed: the server has already accepted the
    // redemption, so an unreadable body must not leave the prize looking available.
    if (const std::shared_ptr<GameData>& game = GameManager::Game()) {
        if (GameData::GameUser* side = game->PlayerGameUser())
            side->State = BaseGameData::UserGameState::prize_redeemed;
        game->set_Status(GameData::GameStatus::History);
    }
    try {
        InternalResponse response = Answer(answer, Result::Completed);
        // Data holds exactly the type that Parse returns, and a receiver has to any_cast to that
        // same type.
        response.Data = JsonRecord::Parse<GameManager::GamePrize>(Body(answer));
        Reply(callback, std::move(response));
    } catch (const std::exception&) {
        Reply(callback, Answer(answer, Result::InternalError,
                               "Couldn't parse the redeem prize data from: " + Excerpt(answer) + "."));
    }
}

}  // namespace

// Needs a current game. The callback moves into the closure, which keeps it alive until the server
// answers.
void GameManager::FetchQuestion(std::function<void(InternalResponse)> callback) {
    if (!Game())
        return Refuse(callback, "Game doesn't exist");
    ApiManager::RequestFetchQuestion(Game()->id, [callback = std::move(callback)](ServerResponse answer) {
        OnQuestionFetched(callback, answer);
    });
}

void GameManager::GuessQuestion(int optionIndex, int timeTakenMs,
                                std::function<void(InternalResponse)> callback) {
    const std::shared_ptr<QuestionData>& question = Question();
    // The message shows which half is missing: with a game but no question it ends in "Question:
    // <>".
    if (!Game() || !question)
        return Refuse(callback, "Some data doesn't exist. Game: <" +
                                    (Game() ? Game()->id : std::string()) + ">, Question: <" +
                                    (question ? question->id : std::string()) + ">");
    // An index outside the options, such as -1, or 4 with four options, leaves optionId blank, as
    // does a null option. The guess is still sent, so a turn can be answered without a choice.
    std::string optionId;
    if (optionIndex >= 0 && optionIndex < static_cast<int>(question->options.size()) &&
        question->options[static_cast<std::size_t>(optionIndex)])
        optionId = question->options[static_cast<std::size_t>(optionIndex)]->id;
    ApiManager::RequestGuessQuestion(Game()->id, question->id, timeTakenMs, optionId,
                                     [callback = std::move(callback)](ServerResponse answer) {
                                         OnGuessAnswered(callback, answer);
                                     });
}

void GameManager::ForfeitGame(std::function<void(InternalResponse)> callback) {
    if (!Game())
        return Refuse(callback, "Game doesn't exist");
    ApiManager::RequestForfeitGame(Game()->id, [callback = std::move(callback)](ServerResponse answer) {
        OnForfeitAnswered(callback, answer);
    });
}

void GameManager::RedeemGamePrize(std::function<void(InternalResponse)> callback) {
    if (!Game())
        return Refuse(callback, "Game doesn't exist");
    ApiManager::RequestRedeemGamePrize(Game()->id, [callback = std::move(callback)](ServerResponse answer) {
        OnPrizeAnswered(callback, answer);
    });
}
