// Every request operation of the game's API: verb, path, body keys in order
// and headers. Each names itself (__func__) for the request routine's logs
// and its sign-in exemptions.
#include <utility>

#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "data/UserFullData.h"
#include "engine/Debug.h"

using device::HttpMethod;
using Json = nlohmann::ordered_json;

namespace {

// Gives a copy of the id as it stands at the moment of the call. The player data is tested before
// its user, since either may be null, and both cases give an empty string. Callers must read an
// empty result as "nobody is signed in".
std::string SignedInUserId() {
    const auto& player = UserManager::PlayerData();
    return player && player->user ? player->user->id : std::string();
}

// The caller passes its own __func__ as the method name. Reading __func__ in here would give "Get"
// for every operation, and the logs and sign-in exemptions that go by name would no longer tell
// them apart.
void Get(const std::string& path, const char* method, ApiManager::Callback callback) {
    ApiManager::PerformRequest(ApiManager::NewApiRequest(HttpMethod::Get, path), method,
                               std::move(callback));
}

// A POST marked "no body" sends none at all.
void PostWithoutBody(const std::string& path, const char* method, ApiManager::Callback callback) {
    // SetBody is not called between creating and sending the request, which is how this differs
    // from SendWithBody with an empty string.
    ApiManager::PerformRequest(ApiManager::NewApiRequest(HttpMethod::Post, path), method,
                               std::move(callback));
}

// Takes a body that is already text, so the caller chooses the format: PostJson hands over
// indented JSON, RequestMarkChatRead a compact array. Bearer use is on unless the caller turns it
// off.
void SendWithBody(HttpMethod verb, const std::string& path, const std::string& body,
                  const char* method, ApiManager::Callback callback, bool withBearer = true) {
    auto request = ApiManager::NewApiRequest(verb, path, withBearer);
    // The body has to be set before the next line, which moves the request away and leaves the
    // local pointer unusable.
    request->SetBody(body);
    ApiManager::PerformRequest(std::move(request), method, std::move(callback));
}

// Json is ordered_json, so keys go out in the order in which the caller lists them. Plain
// nlohmann::json would sort them by name: "user_id", "topic_id" would become "topic_id",
// "user_id".
void PostJson(const std::string& path, const Json& body, const char* method,
              ApiManager::Callback callback, bool withBearer = true) {
    SendWithBody(HttpMethod::Post, path, ApiManager::IndentedJson(body), method,
                 std::move(callback), withBearer);
}

// Names the trailing bool at the calls that sign in, register or recover a password, which must
// work before there is a session. A call that leaves the argument out gets the default, true.
constexpr bool kNoBearer = false;

// A path that names a user cannot be built without the id: with an empty one
// the request would reach another address ("PATCH /users/" rather than the
// player's own record). Such a request is not sent; it is answered at once as
// failed. True when it was answered.
bool AnsweredWithoutUserId(const std::string& userId, const char* method,
                           ApiManager::Callback& callback) {
    // The callback is taken by reference and left untouched on this path, so the caller can still
    // move it into the real request.
    if (!userId.empty())
        return false;
    engine::Debug::LogWarning(std::string("API Manager :: ") + method +
                              " not sent: its path needs a user id and there is none "
                              "(nobody is signed in)");
    // Filled in by hand to look like a failed request, so the caller's usual error branch handles
    // it. The message is what sets it apart from a real network failure.
    ServerResponse response;
    response.Message = ApiManager::ERROR_NO_USER_ID;
    response.Result = ServerResponse::ServerResult::NetworkError;
    // Runs on the caller's own stack, before the Request method has returned. Whatever the
    // callback relies on must therefore be set up before the request is made.
    if (callback)
        callback(std::move(response));
    // The caller must return at once on true. Going on would send the request after all and answer
    // the same callback twice. The result is true even when there was no callback to run.
    return true;
}

}  // namespace

// ---- Accounts and users ----

void ApiManager::RequestEmailRegistration(const std::string& email, const std::string& password,
                                          Callback callback) {
    PostJson(POSTFIX_EMAIL_REGISTRATION, Json{{"email", email}, {"password", password}}, __func__,
             std::move(callback), kNoBearer);
}

void ApiManager::RequestEmailLogin(const std::string& email, const std::string& password,
                                   Callback callback) {
    PostJson(POSTFIX_EMAIL_LOGIN, Json{{"email", email}, {"password", password}}, __func__,
             std::move(callback), kNoBearer);
}

void ApiManager::RequestPasswordReset(const std::string& email, Callback callback) {
    // The inner braces are the key and value pair, the outer ones the object. With one pair of
    // braces fewer, nlohmann would build the array ["email", "..."] instead of {"email": "..."}.
    PostJson(POSTFIX_EMAIL_RECOVER, Json{{"email", email}}, __func__, std::move(callback),
             kNoBearer);
}

void ApiManager::RequestFacebookLogin(const std::string& token, Callback callback) {
    PostJson(POSTFIX_FACEBOOK_LOGIN, Json{{FACEBOOK_ACCESS_TOKEN_KEY, token}}, __func__,
             std::move(callback), kNoBearer);
}

// The body is the same as in RequestFacebookLogin. The difference is the path and the bearer,
// which is kept here because the call concerns a player who is already signed in.
void ApiManager::RequestFacebookConnect(const std::string& token, Callback callback) {
    PostJson(POSTFIX_FACEBOOK_CONNECT, Json{{FACEBOOK_ACCESS_TOKEN_KEY, token}}, __func__,
             std::move(callback));
}

// Posts the authorization code together with the name. RequestAppleLoginUsingRefreshToken is the
// counterpart for a caller that already holds a refresh token: it has its own path and sends the
// token alone.
void ApiManager::RequestAppleLoginUsingCredentials(const std::string& authorizationCode,
                                                   const std::string& name, Callback callback) {
    PostJson(POSTFIX_APPLE_AUTHORIZE,
             Json{{APPLE_AUTH_CODE_KEY, authorizationCode}, {"name", name}}, __func__,
             std::move(callback), kNoBearer);
}

void ApiManager::RequestAppleLoginUsingRefreshToken(const std::string& refreshToken,
                                                    Callback callback) {
    PostJson(POSTFIX_APPLE_REFRESH, Json{{APPLE_REFRESH_TOKEN_KEY, refreshToken}}, __func__,
             std::move(callback), kNoBearer);
}

void ApiManager::RequestUserData(const std::string& id, Callback callback) {
    Get(Path(POSTFIX_USER_DATA, id), __func__, std::move(callback));
}

void ApiManager::RequestPlayerScore(Callback callback) {
    Get(POSTFIX_SCORE, __func__, std::move(callback));
}

// The caller does not choose whose record is changed: the id comes from the signed-in player. The
// JSON object is passed on as given, so it should hold just the keys to be changed.
void ApiManager::RequestAccountModification(const nlohmann::ordered_json& jsonObject,
                                            Callback callback) {
    const std::string playerId = SignedInUserId();
    // This test comes before the path is built and before the callback is moved; both later steps
    // depend on it having returned false.
    if (AnsweredWithoutUserId(playerId, __func__, callback))
        return;
    // PostJson is fixed to POST, so a PATCH goes through SendWithBody and has to indent its JSON
    // itself.
    SendWithBody(HttpMethod::Patch, Path(POSTFIX_USER_DATA, playerId), IndentedJson(jsonObject),
                 __func__, std::move(callback));
}

// Neither the path nor a body names the account, so no user id is needed and there is no check for
// one. The request is built directly because the local helpers do not cover DELETE.
void ApiManager::RequestAccountDelete(Callback callback) {
    PerformRequest(NewApiRequest(HttpMethod::Delete, POSTFIX_USER_DELETE), __func__,
                   std::move(callback));
}

void ApiManager::RequestSearchByUsername(const std::string& username, Callback callback) {
    Get(Path(POSTFIX_SEARCH_BY_USERNAME, username), __func__, std::move(callback));
}

void ApiManager::RequestConnections(Callback callback) {
    Get(POSTFIX_CONNECTIONS, __func__, std::move(callback));
}

// Both variants take the topic id in the path; fullList only selects which path it is put into.
void ApiManager::RequestEligibleConnections(const std::string& topicId, bool fullList,
                                            Callback callback) {
    Get(Path(fullList ? POSTFIX_ELIGIBLE_CONNECTIONS_FOR_TOPIC_FULL_LIST
                      : POSTFIX_ELIGIBLE_CONNECTIONS_FOR_TOPIC,
             topicId),
        __func__, std::move(callback));
}

// The connection id in the path says who is blocked. The body is a constant and carries nothing
// about the user.
void ApiManager::RequestBlockUser(const std::string& connectionId, Callback callback) {
    SendWithBody(HttpMethod::Put, Path(POSTFIX_BLOCK_USER, connectionId),
                 IndentedJson(Json{{"data", "sample"}}), __func__, std::move(callback));
}

void ApiManager::RequestBots(Callback callback) {
    Get(POSTFIX_BOTS, __func__, std::move(callback));
}

void ApiManager::RequestRegisterNotifications(const std::string& registrationToken,
                                              Callback callback) {
    // Logs only whether a token was given, never its value, because the token identifies the
    // device. An empty token is logged as "absent" and the request is still sent.
    DebugLog(std::string("RequestRegisterNotifications. Token: ") +
             (registrationToken.empty() ? "absent" : "present"));
    PostJson(POSTFIX_NOTIFICATIONS_REGISTER,
             Json{{NOTIFICATIONS_REGISTRATION_TOKEN_KEY, registrationToken}}, __func__,
             std::move(callback));
}

// Uses the same body key as the registration, so the caller has to pass the token that was
// registered before.
void ApiManager::RequestUnregisterNotifications(const std::string& registrationToken,
                                                Callback callback) {
    PostJson(POSTFIX_NOTIFICATIONS_UNREGISTER,
             Json{{NOTIFICATIONS_REGISTRATION_TOKEN_KEY, registrationToken}}, __func__,
             std::move(callback));
}

void ApiManager::RequestLogout(const std::string& /*token*/, Callback callback) {
    // Signing out is local: answered at once, before returning.
    ServerResponse response;
    // This method only produces the reply. It sends nothing and changes no player state, so a
    // caller that wants the session cleared must do that itself.
    response.Message = "Success";
    response.Result = ServerResponse::ServerResult::Completed;
    response.ResponseApiData = APIConstants::ApiResponseData{};
    if (callback)
        callback(response);
}

// ---- Games, topics and characters ----

void ApiManager::RequestCategories(Callback callback) {
    Get(POSTFIX_CATEGORIES, __func__, std::move(callback));
}

void ApiManager::RequestTopics(const std::string& categoryId, Callback callback) {
    Get(Path(POSTFIX_CATEGORIES_TOPICS, categoryId), __func__, std::move(callback));
}

void ApiManager::RequestTopic(const std::string& topicsId, Callback callback) {
    Get(Path(POSTFIX_TOPIC, topicsId), __func__, std::move(callback));
}

// Path receives the opponent first and the category second. Both are plain strings, so swapping
// them would compile and ask for the wrong thing.
void ApiManager::RequestEligibleTopicsInCategory(const std::string& opponentId,
                                                 const std::string& categoryId, Callback callback) {
    Get(Path(POSTFIX_ELIGIBLE_TOPICS_IN_CATEGORY_WITH_CONNECTION, opponentId, categoryId), __func__,
        std::move(callback));
}

void ApiManager::RequestCharacters(Callback callback) {
    Get(POSTFIX_CHARACTERS, __func__, std::move(callback));
}

void ApiManager::RequestSelectCharacter(const std::string& characterSlug, Callback callback) {
    PostJson(POSTFIX_CHARACTER_SELECT, Json{{"slug", characterSlug}}, __func__,
             std::move(callback));
}

// The argument goes out under the same "slug" key as in RequestSelectCharacter, so both calls
// expect the same kind of value.
void ApiManager::RequestUnlockCharacter(const std::string& characterName, Callback callback) {
    PostJson(POSTFIX_CHARACTER_UNLOCK, Json{{"slug", characterName}}, __func__,
             std::move(callback));
}

void ApiManager::RequestIntroductoryGame(Callback callback) {
    PostWithoutBody(POSTFIX_INTRODUCTORY_GAME, __func__, std::move(callback));
}

// The opponent travels as "user_id". RequestStartGameWithRandomOpponent leaves that key out and
// uses another path, while RequestStartTournamentGame puts the bot's id under it and sends no
// topic.
void ApiManager::RequestStartGame(const std::string& opponentId, const std::string& topicId,
                                  Callback callback) {
    PostJson(POSTFIX_GAMES, Json{{"user_id", opponentId}, {"topic_id", topicId}}, __func__,
             std::move(callback));
}

void ApiManager::RequestStartGameWithRandomOpponent(const std::string& topicId, Callback callback) {
    PostJson(POSTFIX_RANDOM_GAME, Json{{"topic_id", topicId}}, __func__, std::move(callback));
}

void ApiManager::RequestStartTournamentGame(const std::string& botId, Callback callback) {
    PostJson(POSTFIX_TOURNAMENT_GAMES, Json{{"user_id", botId}}, __func__, std::move(callback));
}

void ApiManager::RequestGamesOverview(Callback callback) {
    Get(POSTFIX_GAMES_OVERVIEW, __func__, std::move(callback));
}

// The "?" is already written before the query, so the page part has to be joined with '&'. A query
// of "a=1" gives the games path, then "?a=1", then the page part. The other paged requests add the
// page to a path without a query and use the default separator.
void ApiManager::RequestGamesByQuery(const std::string& query, std::int32_t page,
                                     Callback callback) {
    // The query text comes from the server's own overview and goes out unchanged.
    Get(std::string(POSTFIX_GAMES) + "?" + query + PageQuery(page, '&'), __func__,
        std::move(callback));
}

// Shares its path with RequestStartGame; the verb alone decides between listing games and starting
// one.
void ApiManager::RequestGames(Callback callback) {
    Get(POSTFIX_GAMES, __func__, std::move(callback));
}

void ApiManager::RequestGame(const std::string& gameId, Callback callback) {
    Get(Path(POSTFIX_SPECIFIC_GAME, gameId), __func__, std::move(callback));
}

void ApiManager::RequestFetchQuestion(const std::string& gameId, Callback callback) {
    Get(Path(POSTFIX_FETCH_QUESTION, gameId), __func__, std::move(callback));
}

void ApiManager::RequestGuessQuestion(const std::string& gameId, const std::string& questionId,
                                      std::int32_t timeToGuess, const std::string& optionId,
                                      Callback callback) {
    // Kept as a variable because the time may still be added. In an ordered object an added key
    // goes last, so the order is question, option, time.
    Json body{{"question_id", questionId}, {"option_id", optionId}};
    // A negative time means "not measured" and leaves the key out: -1 sends two keys, while 0 is a
    // real value and sends three.
    if (timeToGuess >= 0)
        body["time_taken_to_guess"] = timeToGuess;
    PostJson(Path(POSTFIX_GUESS_QUESTION, gameId), body, __func__, std::move(callback));
}

// The verb and the game id in the path say everything, hence no body. Cancel, forfeit, finish,
// redeem and nudge below follow the same pattern and differ in the path alone.
void ApiManager::RequestAcceptGame(const std::string& gameId, Callback callback) {
    PostWithoutBody(Path(POSTFIX_ACCEPT_GAME, gameId), __func__, std::move(callback));
}

void ApiManager::RequestCancelGame(const std::string& gameId, Callback callback) {
    PostWithoutBody(Path(POSTFIX_CANCEL_GAME, gameId), __func__, std::move(callback));
}

void ApiManager::RequestForfeitGame(const std::string& gameId, Callback callback) {
    PostWithoutBody(Path(POSTFIX_FORTFEIT_GAME, gameId), __func__, std::move(callback));
}

// Reads the game's history path, not the one RequestGame uses, so the two answers should not be
// taken as interchangeable.
void ApiManager::RequestGameOutcome(const std::string& gameId, Callback callback) {
    Get(Path(POSTFIX_GAME_HISTORY, gameId), __func__, std::move(callback));
}

void ApiManager::RequestFinishGame(const std::string& gameId, Callback callback) {
    PostWithoutBody(Path(POSTFIX_FINISH_GAME, gameId), __func__, std::move(callback));
}

void ApiManager::RequestRedeemGamePrize(const std::string& gameId, Callback callback) {
    PostWithoutBody(Path(POSTFIX_REDEEM_PRIZE, gameId), __func__, std::move(callback));
}

// The game and the power-up go into the path, in that order, and only the question goes into the
// body.
void ApiManager::RequestUsePowerUp(const std::string& gameId, const std::string& questionId,
                                   const std::string& powerup, Callback callback) {
    PostJson(Path(POSTFIX_USE_POWERUP, gameId, powerup), Json{{"question_id", questionId}},
             __func__, std::move(callback));
}

void ApiManager::RequestNudge(const std::string& gameId, Callback callback) {
    PostWithoutBody(Path(POSTFIX_NUDGE, gameId), __func__, std::move(callback));
}

void ApiManager::RequestPlayedCategoriesWithOpponent(const std::string& opponentId,
                                                     Callback callback) {
    Get(Path(POSTFIX_PLAYED_CATEGORIES_WITH_USER, opponentId), __func__, std::move(callback));
}

// Narrows RequestPlayedCategoriesWithOpponent to one category. The opponent comes first in the
// path, then the category.
void ApiManager::RequestFinishedGamesWithOpponentByCategory(const std::string& opponentId,
                                                            const std::string& categoryId,
                                                            Callback callback) {
    Get(Path(POSTFIX_FINISHED_TOPICS_WITH_USER, opponentId, categoryId), __func__,
        std::move(callback));
}

// ---- Wallet, store, missions, dashboard, chat, statistics, leaderboards, tournaments ----

void ApiManager::RequestUserCurrencies(const std::string& userId, Callback callback) {
    // The caller supplies the id here, and it may be empty when nobody is signed in. The check
    // then answers the callback as failed instead of building a path without the id.
    if (AnsweredWithoutUserId(userId, __func__, callback))
        return;
    Get(Path(POSTFIX_USER_CURRENCIES, userId), __func__, std::move(callback));
}

void ApiManager::RequestShopItems(Callback callback) {
    Get(POSTFIX_STORE, __func__, std::move(callback));
}

// The body is the caller's own object, sent unchanged, so its keys and their order are the
// caller's responsibility.
void ApiManager::RequestStoreExchange(const nlohmann::ordered_json& body, Callback callback) {
    PostJson(POSTFIX_STORE_EXCHANGE, body, __func__, std::move(callback));
}

void ApiManager::RequestMissions(std::int32_t page, Callback callback) {
    Get(POSTFIX_MISSIONS + PageQuery(page), __func__, std::move(callback));
}

void ApiManager::RequestDailyMissions(Callback callback) {
    Get(POSTFIX_DAILY_MISSIONS, __func__, std::move(callback));
}

void ApiManager::RequestRedeemMission(const std::string& missionId, Callback callback) {
    PostWithoutBody(Path(POSTFIX_MISSION_REDEEM, missionId), __func__, std::move(callback));
}

void ApiManager::RequestDashboard(Callback callback) {
    Get(POSTFIX_DASHBOARD, __func__, std::move(callback));
}

void ApiManager::RequestGetConversations(Callback callback) {
    Get(POSTFIX_CHAT_CONVERSATIONS, __func__, std::move(callback));
}

void ApiManager::RequestReadChat(const std::string& userId, Callback callback) {
    Get(Path(POSTFIX_READ_CHAT, userId), __func__, std::move(callback));
}

// An indent of -1 puts the array on one line: ids a and b give ["a","b"], and an empty list gives
// []. The replace handler substitutes invalid UTF-8, where the default handler would throw.
void ApiManager::RequestMarkChatRead(const std::string& userId,
                                     const std::vector<std::string>& messagesIds,
                                     Callback callback) {
    // The one compact body: a plain array of the ids.
    const std::string body =
        nlohmann::json(messagesIds).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Goes through SendWithBody because PostJson would indent the array.
    SendWithBody(HttpMethod::Post, Path(POSTFIX_CHAT_MARK_READ, userId), body, __func__,
                 std::move(callback));
}

// The recipient is named in the body under "to", unlike in RequestReadChat and
// RequestMarkChatRead, where the user id is part of the path.
void ApiManager::RequestSendChatMessage(const std::string& userId, const std::string& message,
                                        Callback callback) {
    PostJson(POSTFIX_CHAT_SEND_MESSAGE, Json{{"to", userId}, {"message", message}}, __func__,
             std::move(callback));
}

// Uses the same path as RequestSendChatMessage with another verb. No user or conversation is
// named, so the call cannot be limited to one of them.
void ApiManager::RequestDeleteConversations(Callback callback) {
    PerformRequest(NewApiRequest(HttpMethod::Delete, POSTFIX_CHAT_SEND_MESSAGE), __func__,
                   std::move(callback));
}

void ApiManager::RequestUserStats(const std::string& userId, std::int32_t page, Callback callback) {
    if (AnsweredWithoutUserId(userId, __func__, callback))
        return;
    // The page part is added after Path has put the id in place, so it ends up at the end of the
    // address.
    Get(Path(POSTFIX_USER_STATS, userId) + PageQuery(page), __func__, std::move(callback));
}

void ApiManager::RequestMeanestFriends(const std::string& userId, Callback callback) {
    if (AnsweredWithoutUserId(userId, __func__, callback))
        return;
    Get(Path(POSTFIX_MEANEST_FRIENDS, userId), __func__, std::move(callback));
}

// An empty topic id is a valid choice here, unlike an empty user id: it selects the board that is
// not tied to a topic. The local and network boards below follow the same rule.
void ApiManager::RequestGlobalLeaderboard(const std::string& topicId, Callback callback) {
    Get(topicId.empty() ? std::string(POSTFIX_LEADERBOARD_GLOBAL)
                        : Path(POSTFIX_LEADERBOARD_GLOBAL_IN_TOPIC, topicId),
        __func__, std::move(callback));
}

void ApiManager::RequestLocalLeaderboard(const std::string& topicId, Callback callback) {
    Get(topicId.empty() ? std::string(POSTFIX_LEADERBOARD_LOCAL)
                        : Path(POSTFIX_LEADERBOARD_LOCAL_IN_TOPIC, topicId),
        __func__, std::move(callback));
}

void ApiManager::RequestNetworkLeaderboard(const std::string& topicId, Callback callback) {
    Get(topicId.empty() ? std::string(POSTFIX_LEADERBOARD_NETWORK)
                        : Path(POSTFIX_LEADERBOARD_NETWORK_IN_TOPIC, topicId),
        __func__, std::move(callback));
}

void ApiManager::RequestTournament(Callback callback) {
    Get(POSTFIX_TOURNAMENT_CURRENT, __func__, std::move(callback));
}

// Needs the tournament's id, whereas RequestTournament asks for the current one through a fixed
// path.
void ApiManager::RequestTournamentLeaderboard(const std::string& id, std::int32_t page,
                                              Callback callback) {
    Get(Path(POSTFIX_TOURNAMENT_LEADERBOARD, id) + PageQuery(page), __func__, std::move(callback));
}

void ApiManager::RequestFinishTournament(const std::string& id, Callback callback) {
    PostWithoutBody(Path(POSTFIX_TOURNAMENT_FINISH, id), __func__, std::move(callback));
}
