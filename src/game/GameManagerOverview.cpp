// The games overview and its pages: every game in them is filed, and the
// groups and pages hold the registered instances.
#include <exception>
#include <utility>

#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "data/GamePage.h"
#include "data/JsonRecord.h"
#include "data/UserFullData.h"
#include "engine/Debug.h"
#include "game/GameManager.h"

namespace {

using Result = InternalResponse::InternalResult;
using ServerResult = ServerResponse::ServerResult;

constexpr const char* kOverviewFailed = "Couldn't get games datas from API.";

// Callbacks are optional: an empty one is skipped here, so callers needn't test before answering.
void Answer(const GameManager::Callback& callback, InternalResponse response) {
    if (callback)
        callback(std::move(response));
}

void LogOverviewFailure(const ServerResponse& answer) {
    GameManager::DebugLog(std::string(kOverviewFailed) +
                          "\nresponse data: " + answer.ResponseApiData.ToString());
}

// The list and the registry share one record per game.
void FileGames(std::vector<std::shared_ptr<GameData>>& games) {
    // The loop variable is a reference, so the assignment replaces the list's own slot with the
    // instance the registry returns. With a copy, the list would keep the freshly parsed record
    // beside the registered one.
    for (std::shared_ptr<GameData>& game : games)
        game = GameManager::RegisterNewOrUpdateExistingGame(game);
}

void FileOverview(OverviewData& overview) {
    // The braces copy the shared pointers, not the groups, so filing through a copy still changes
    // the items of the overview passed in. A group missing from the answer is null and is skipped.
    for (const auto& group : {overview.users_turn, overview.awaiting_match, overview.opponents_turn,
                              overview.pending_match, overview.history}) {
        if (group)
            FileGames(group->items);
    }
}

}  // namespace

// Without forceUpdate a stored overview is answered at once, before this method returns, with no
// request and no OnGamesOverviewLoaded event. Otherwise the callback runs when the server's answer
// arrives.
void GameManager::GetGamesOverview(bool forceUpdate, Callback callback) {
    if (!forceUpdate && GamesOverviewData) {
        InternalResponse response;
        response.Result = Result::Completed;
        response.Data = GamesOverviewData;
        Answer(callback, std::move(response));
        return;
    }
    // The callback moves into the handler because the request outlives this call.
    auto onAnswer = [callback = std::move(callback)](ServerResponse answer) {
        InternalResponse response;
        response.ServerResponse = answer;
        // Timeouts, cancellations and server errors are not told apart here: each becomes
        // NetworkError, and the stored overview is left as it was. The copied server answer still
        // lets the caller see which it was.
        if (answer.Result != ServerResult::Completed) {
            response.Result = Result::NetworkError;
            response.MessageInReadableFormat = kOverviewFailed;
            LogOverviewFailure(answer);
            Answer(callback, std::move(response));
            return;
        }
        std::shared_ptr<OverviewData> overview;
        try {
            overview = JsonRecord::Parse<OverviewData>(answer.Data.value_or(""));
        } catch (const std::exception& failure) {
            // The stored overview stays: a broken answer loses nothing.
            response.Result = Result::InternalError;
            response.MessageInReadableFormat = "Couldn't parse the games overview.";
            engine::Debug::LogError("Game Manager :: Couldn't parse the games overview: " +
                                    std::string(failure.what()));
            Answer(callback, std::move(response));
            return;
        }
        // The old overview is disposed of after the new one has parsed, so a failed parse returns
        // above with the old one still usable.
        if (GamesOverviewData)
            GamesOverviewData->Dispose();
        GamesOverviewData = overview;
        // Filing comes before the event and the callback, so listeners and the caller get an
        // overview whose lists already hold registered instances. GamesOverviewData shares that
        // same object and sees the swapped records too.
        FileOverview(*overview);
        response.Result = Result::Completed;
        response.Data = overview;
        // The event has to be raised before the next line moves the response away.
        OnGamesOverviewLoaded.Invoke(response);
        Answer(callback, std::move(response));
    };
    ApiManager::RequestGamesOverview(std::move(onAnswer));
}

// The page goes to the caller and isn't stored, so the same query sends a new request each time.
// Its games are still filed in the registry.
void GameManager::GetGamesByQuery(const std::string& query, int pageIndex, Callback callback) {
    auto onAnswer = [callback = std::move(callback)](ServerResponse answer) {
        InternalResponse response;
        response.ServerResponse = answer;
        switch (answer.Result) {
            case ServerResult::TimedOut:
                response.Result = Result::NetworkError;
                response.MessageInReadableFormat = "Couldn't connect API. Bad connection...";
                break;
            case ServerResult::NetworkError:
                response.Result = Result::NetworkError;
                response.MessageInReadableFormat = "Some network issue...";
                break;
            case ServerResult::Completed:
                try {
                    auto page = JsonRecord::Parse<GamePage>(answer.Data.value_or(""));
                    // Data is set after parsing and filing have both succeeded, so an exception
                    // from either leaves the answer without a half-filed page.
                    FileGames(page->items);
                    response.Result = Result::Completed;
                    response.Data = page;
                } catch (const std::exception& failure) {
                    response.Result = Result::InternalError;
                    response.MessageInReadableFormat = "Couldn't parse the games page.";
                    engine::Debug::LogError("Game Manager :: Couldn't parse the games page: " +
                                            std::string(failure.what()));
                }
                break;
            // These two set neither result nor message: the response keeps its initial values, and
            // the callback still runs with the copied server answer.
            case ServerResult::Undefined:
            case ServerResult::Canceled:
                break;
        }
        Answer(callback, std::move(response));
    };
    ApiManager::RequestGamesByQuery(query, pageIndex, std::move(onAnswer));
}

// There is no callback: the outcome shows as a new users_turn count on the player's dashboard, and
// failures are just logged.
void GameManager::GetAwaitingGames() {
    ApiManager::RequestGamesOverview([](ServerResponse answer) {
        if (answer.Result == ServerResult::TimedOut) {
            DebugLog("The <games overview> request is timed out!");
            return;
        }
        if (answer.Result != ServerResult::Completed) {
            LogOverviewFailure(answer);
            return;
        }
        try {
            // Read only for the count: nothing is filed and the stored overview stays.
            auto overview = JsonRecord::Parse<OverviewData>(answer.Data.value_or(""));
            const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
            // The player is looked up when the answer arrives, not when the request is sent, so
            // the data or its dashboard may be absent.
            if (!player || !player->Dashboard()) {
                DebugLog("No dashboard to count the games waiting for the player's turn.");
                return;
            }
            // The number comes from the group's total_items, not from the length of its list. An
            // answer without that group counts as 0.
            player->Dashboard()->games_overview.users_turn =
                overview->users_turn ? overview->users_turn->total_items : 0;
            // The count is a plain field, so the update is announced separately, after the new
            // value is in place.
            player->Dashboard()->CallDataUpdate();
        } catch (const std::exception& failure) {
            engine::Debug::LogError("Game Manager :: Couldn't parse the games overview: " +
                                    std::string(failure.what()));
        }
    });
}
