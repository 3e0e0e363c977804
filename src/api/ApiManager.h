#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/InternalResponse.h"
#include "api/ServerResponse.h"
#include "core/Singleton.h"
#include "device/HttpRequest.h"
#include "engine/Event.h"
#include "engine/Routine.h"

// The game's HTTPS JSON client. Every server operation is a static member
// that builds its request (address, verb, body, headers), starts the request
// routine on the routine host and returns at once; the routine calls back
// once, on the main thread, with a ServerResponse (not at all after an
// authorization error or when no callback was given).
class ApiManager : public Singleton<ApiManager> {
public:
    using Callback = std::function<void(ServerResponse)>;

    // Settings: compiled-in defaults, overridden at start by the environment
    // (CLIENT_API_URL, CLIENT_AWS_GENERAL_URL) or by the setters. Reset with
    // each new world.
    static const std::string& API_URL();
    static void SetApiUrl(std::string url);
    static const std::string& AWS_GENERAL_URL();
    static void SetAwsGeneralUrl(std::string prefix);
    // Why the API or storage address may not be used (the client speaks to
    // both over HTTPS only), or empty when both may; checked at start-up.
    static std::string AddressSettingsError();

    static constexpr int DEFAULT_TIMEOUT = 15;
    static constexpr const char* CONTENT_TYPE_KEY = "Content-Type";
    static constexpr const char* LOCALE_KEY = "Accept-Language";
    static constexpr const char* APP_VERSION_KEY = "X-App-Version";
    static constexpr const char* APP_OS_KEY = "X-App-OS";
    static constexpr const char* JSON_CONTENT_TYPE_VALUE = "application/json";
    static constexpr const char* IMAGE_CONTENT_TYPE_VALUE = "image/jpeg";
    static constexpr const char* AUTHENTICATION_HEADER_KEY = "Authorization";
    static constexpr const char* AUTHENTICATION_HEADER_VALUE_PREFIX = "Bearer";
    static constexpr const char* AWS_GENERAL_URL_REPLACEMENT = "long_url";
    static std::string LocaleValue;

    static constexpr const char* ERROR_REQUEST_TIMEOUT = "Request timeout";
    static constexpr const char* ERROR_EDITOR_NO_INTERNER_CONNECTION =
        "Cannot resolve destination host";
    static constexpr const char* ERROR_HOST_NO_INTERNER_CONNECTION =
        "Cannot connect to destination host";
    static constexpr const char* ERROR_FAILED_TO_RECEIVE_DATA = "Failed to receive data";
    static constexpr const char* ERROR_DEVICE_NO_INTERNER_CONNECTION = "No Internet Connection";
    // The message of a request not sent because its path needs a user id.
    static constexpr const char* ERROR_NO_USER_ID = "No user id for the request's path";

    // Accounts and users.
    static constexpr const char* POSTFIX_EMAIL_REGISTRATION = "/users/email";
    static constexpr const char* POSTFIX_EMAIL_LOGIN = "/users/email/login";
    static constexpr const char* POSTFIX_EMAIL_RECOVER = "/users/recover";
    static constexpr const char* POSTFIX_FACEBOOK_LOGIN = "/users/facebook";
    static constexpr const char* POSTFIX_FACEBOOK_CONNECT = "/users/facebook/connect";
    static constexpr const char* POSTFIX_APPLE_AUTHORIZE = "/users/appleid/authorize";
    static constexpr const char* POSTFIX_APPLE_REFRESH = "/users/appleid/refresh";
    static constexpr const char* POSTFIX_USER_DATA = "/users/{0}";
    static constexpr const char* POSTFIX_SCORE = "/score";
    static constexpr const char* POSTFIX_USER_DELETE = "/users";
    static constexpr const char* POSTFIX_SEARCH_BY_USERNAME = "/users/by_username/{0}";
    static constexpr const char* POSTFIX_CONNECTIONS = "/connections";
    static constexpr const char* POSTFIX_ELIGIBLE_CONNECTIONS_FOR_TOPIC_FULL_LIST =
        "/topics/{0}/connections";
    static constexpr const char* POSTFIX_ELIGIBLE_CONNECTIONS_FOR_TOPIC =
        "/topics/{0}/eligible_connections";
    static constexpr const char* POSTFIX_BLOCK_USER = "/users/{0}/block";
    static constexpr const char* POSTFIX_BOTS = "/bots";
    static constexpr const char* POSTFIX_NOTIFICATIONS_REGISTER = "/notifications/register";
    static constexpr const char* POSTFIX_NOTIFICATIONS_UNREGISTER = "/notifications/unregister";
    // Games, topics and characters.
    static constexpr const char* POSTFIX_CATEGORIES = "/categories";
    static constexpr const char* POSTFIX_CATEGORIES_TOPICS = "/categories/{0}/topics";
    static constexpr const char* POSTFIX_TOPIC = "/topics/{0}";
    static constexpr const char* POSTFIX_ELIGIBLE_TOPICS_IN_CATEGORY_WITH_CONNECTION =
        "/users/{0}/categories/{1}/topics";
    static constexpr const char* POSTFIX_CHARACTERS = "/characters";
    static constexpr const char* POSTFIX_CHARACTER_SELECT = "/characters/select";
    static constexpr const char* POSTFIX_CHARACTER_UNLOCK = "/characters/unlock";
    static constexpr const char* POSTFIX_INTRODUCTORY_GAME = "/games/introduction";
    static constexpr const char* POSTFIX_GAMES = "/games";
    static constexpr const char* POSTFIX_RANDOM_GAME = "/games/random_player";
    static constexpr const char* POSTFIX_TOURNAMENT_GAMES = "/games/tournament";
    static constexpr const char* POSTFIX_GAMES_OVERVIEW = "/games/overview";
    static constexpr const char* POSTFIX_SPECIFIC_GAME = "/games/{0}";
    static constexpr const char* POSTFIX_FETCH_QUESTION = "/games/{0}/question";
    static constexpr const char* POSTFIX_GUESS_QUESTION = "/games/{0}/guess";
    static constexpr const char* POSTFIX_ACCEPT_GAME = "/games/{0}/accept";
    static constexpr const char* POSTFIX_CANCEL_GAME = "/games/{0}/cancel";
    static constexpr const char* POSTFIX_FORTFEIT_GAME = "/games/{0}/forfeit";
    static constexpr const char* POSTFIX_GAME_HISTORY = "/games/{0}/outcomes";
    static constexpr const char* POSTFIX_FINISH_GAME = "/games/{0}/finish_fight";
    static constexpr const char* POSTFIX_REDEEM_PRIZE = "/games/{0}/redeem_prize";
    static constexpr const char* POSTFIX_USE_POWERUP = "/games/{0}/powerup/{1}";
    static constexpr const char* POSTFIX_NUDGE = "/games/{0}/nudge";
    static constexpr const char* POSTFIX_PLAYED_CATEGORIES_WITH_USER =
        "/users/{0}/categories_scores";
    static constexpr const char* POSTFIX_FINISHED_TOPICS_WITH_USER =
        "/users/{0}/categories_scores/{1}/finished_games";
    // Wallet, store, missions, dashboard, chat, statistics, leaderboards, tournaments.
    static constexpr const char* POSTFIX_USER_CURRENCIES = "/users/{0}/state";
    static constexpr const char* POSTFIX_STORE = "/store";
    static constexpr const char* POSTFIX_STORE_EXCHANGE = "/store/exchange/coins";
    static constexpr const char* POSTFIX_MISSIONS = "/missions";
    static constexpr const char* POSTFIX_DAILY_MISSIONS = "/missions/daily";
    static constexpr const char* POSTFIX_MISSION_REDEEM = "/missions/{0}/redeem";
    static constexpr const char* POSTFIX_DASHBOARD = "/dashboard";
    static constexpr const char* POSTFIX_CHAT_CONVERSATIONS = "/chat/conversations";
    static constexpr const char* POSTFIX_READ_CHAT = "/chat/{0}";
    static constexpr const char* POSTFIX_CHAT_MARK_READ = "/chat/{0}/mark_read";
    static constexpr const char* POSTFIX_CHAT_SEND_MESSAGE = "/chat";
    static constexpr const char* POSTFIX_USER_STATS = "/users/{0}/stats";
    static constexpr const char* POSTFIX_MEANEST_FRIENDS = "/users/{0}/meanest_friends";
    static constexpr const char* POSTFIX_LEADERBOARD_GLOBAL = "/leaderboard";
    static constexpr const char* POSTFIX_LEADERBOARD_LOCAL = "/leaderboard/local";
    static constexpr const char* POSTFIX_LEADERBOARD_NETWORK = "/leaderboard/network";
    static constexpr const char* POSTFIX_LEADERBOARD_GLOBAL_IN_TOPIC = "/leaderboard/topics/{0}";
    static constexpr const char* POSTFIX_LEADERBOARD_LOCAL_IN_TOPIC =
        "/leaderboard/topics/{0}/local";
    static constexpr const char* POSTFIX_LEADERBOARD_NETWORK_IN_TOPIC =
        "/leaderboard/topics/{0}/network";
    static constexpr const char* POSTFIX_TOURNAMENT_CURRENT = "/tournaments/current";
    static constexpr const char* POSTFIX_TOURNAMENT_LEADERBOARD = "/tournaments/{0}/leaderboard";
    static constexpr const char* POSTFIX_TOURNAMENT_FINISH = "/tournaments/{0}/finish";
    // Image uploads.
    static constexpr const char* POSTFIX_UPLOADS = "/uploads";
    static constexpr const char* POSTFIX_UPLOADS_UPLOADED = "/uploads/{0}/uploaded";
    static constexpr const char* PRESIGNED_URL_KEY = "presigned_url";

    static constexpr const char* FACEBOOK_ACCESS_TOKEN_KEY = "facebook_access_token";
    static constexpr const char* APPLE_AUTH_CODE_KEY = "authorization_code";
    static constexpr const char* APPLE_REFRESH_TOKEN_KEY = "refresh_token";
    static constexpr const char* NOTIFICATIONS_REGISTRATION_TOKEN_KEY = "registration_token";

    // Raised when the server rejects the bearer token (HTTP 401 outside the
    // sign-in and registration operations while a player is signed in).
    static engine::Event<> OnAuthorizationError;

    // Whether a transport error text denotes a connection failure.
    static bool IsBadConnectionError(std::string_view error);
    static bool IsExceptionFromDebugLog(std::string_view method);

    // Request construction.
    static void AddGeneralHeaders(device::HttpRequest& request);
    static void AddJsonContentTypeHeader(device::HttpRequest& request);
    static void AddImageContentTypeHeader(device::HttpRequest& request);
    // Adds "Authorization: Bearer <token>" with the signed-in player's access
    // token; without one it logs the error and adds nothing.
    static void AddAuthorizationHeader(device::HttpRequest& request);
    static std::optional<std::string> FixAuthorizationToken(const std::string& token);
    // What AddGeneralHeaders, AddJsonContentTypeHeader and (with withBearer)
    // AddAuthorizationHeader set, as one list shared by every request that
    // sends the same values: made again only when one of them changed.
    static std::shared_ptr<const device::HttpRequestMessage::HeaderList> ApiHeaders(
        bool withBearer);

    // The request routine: sends, maps, repeats on maintenance, handles 401,
    // logs and calls back. Owns the request.
    static engine::Routine SendRequest(std::unique_ptr<device::HttpRequest> request,
                                       std::string originalMethod, Callback callback);
    // Starts SendRequest on the routine host.
    static void PerformRequest(std::unique_ptr<device::HttpRequest> request,
                               std::string originalMethod, Callback callback);

    // Whether an address lies on the game's API server (API_URL's origin).
    // Only the API rejects the bearer token: a 401 from another host, such
    // as the picture storage, is an ordinary failure.
    static bool IsApiAddress(std::string_view url);
    // The address as logs show it: "long_url" for a storage address.
    static std::string AddressForLogs(std::string_view url);
    // The current UTC date and time, as the error logs stamp it.
    static std::string UtcTimeStamp();

    static void DebugLog(std::string_view text, const engine::GameObject* go = nullptr,
                         bool force = false);
    static void DebugLogRequestError(std::string_view text, const engine::GameObject* go = nullptr);

    // ---- Image transfers ----
    using InternalCallback = std::function<void(InternalResponse)>;
    // The three-step upload: POST "/uploads" for an upload address, PUT of
    // the bytes to it, PATCH confirming it. Calls back once: on success with
    // Data = the upload address; otherwise with the answer of the step that
    // failed.
    static void UploadImage(std::vector<std::uint8_t> textureBytes, Callback originalCallback);
    // Fetches and decodes the picture at url; calls back once with Data the
    // texture (engine::TexturePtr) on success, NetworkError for a failed
    // transfer and InternalError for a body that does not decode.
    static void DownloadTexture(const std::string& url, InternalCallback callback);
    static engine::Routine DownloadTextureRoutine(std::string url, InternalCallback callback);

    // The reachability diagnostics started after a connection failure.
    static engine::Routine PingRoutine(int times);
    static void StartReachabilityDiagnostics(int times);
    static bool isPinging() { return _isPinging; }

    static std::int32_t retryCounter() { return _retryCounter; }
    // Back to the state of a fresh start (each new world does it).
    static void ResetState();

    // Developer switches, off unless a developer turns them on.
    static bool _setNextRequestDownForMaintenance;
    static bool _setNextRequestUnauthorized;
    static bool _setNextRequestConflict;

    // The client's debug log (a scene setting of the single instance).
    bool _debug = false;

    // ---- Accounts and users ----
    static void RequestEmailRegistration(const std::string& email, const std::string& password,
                                         Callback callback);
    static void RequestEmailLogin(const std::string& email, const std::string& password,
                                  Callback callback);
    static void RequestPasswordReset(const std::string& email, Callback callback);
    static void RequestFacebookLogin(const std::string& token, Callback callback);
    static void RequestFacebookConnect(const std::string& token, Callback callback);
    static void RequestAppleLoginUsingCredentials(const std::string& authorizationCode,
                                                  const std::string& name, Callback callback);
    static void RequestAppleLoginUsingRefreshToken(const std::string& refreshToken,
                                                   Callback callback);
    static void RequestUserData(const std::string& id, Callback callback);
    static void RequestPlayerScore(Callback callback);
    static void RequestAccountModification(const nlohmann::ordered_json& jsonObject,
                                           Callback callback);
    static void RequestAccountDelete(Callback callback);
    static void RequestSearchByUsername(const std::string& username, Callback callback);
    static void RequestConnections(Callback callback);
    static void RequestEligibleConnections(const std::string& topicId, bool fullList,
                                           Callback callback);
    static void RequestBlockUser(const std::string& connectionId, Callback callback);
    static void RequestBots(Callback callback);
    static void RequestRegisterNotifications(const std::string& registrationToken,
                                             Callback callback);
    static void RequestUnregisterNotifications(const std::string& registrationToken,
                                               Callback callback);
    static void RequestLogout(const std::string& token, Callback callback);

    // ---- Games, topics and characters ----
    static void RequestCategories(Callback callback);
    static void RequestTopics(const std::string& categoryId, Callback callback);
    static void RequestTopic(const std::string& topicsId, Callback callback);
    static void RequestEligibleTopicsInCategory(const std::string& opponentId,
                                                const std::string& categoryId, Callback callback);
    static void RequestCharacters(Callback callback);
    static void RequestSelectCharacter(const std::string& characterSlug, Callback callback);
    static void RequestUnlockCharacter(const std::string& characterName, Callback callback);
    static void RequestIntroductoryGame(Callback callback);
    static void RequestStartGame(const std::string& opponentId, const std::string& topicId,
                                 Callback callback);
    static void RequestStartGameWithRandomOpponent(const std::string& topicId, Callback callback);
    static void RequestStartTournamentGame(const std::string& botId, Callback callback);
    static void RequestGamesOverview(Callback callback);
    static void RequestGamesByQuery(const std::string& query, std::int32_t page, Callback callback);
    static void RequestGames(Callback callback);
    static void RequestGame(const std::string& gameId, Callback callback);
    static void RequestFetchQuestion(const std::string& gameId, Callback callback);
    static void RequestGuessQuestion(const std::string& gameId, const std::string& questionId,
                                     std::int32_t timeToGuess, const std::string& optionId,
                                     Callback callback);
    static void RequestAcceptGame(const std::string& gameId, Callback callback);
    static void RequestCancelGame(const std::string& gameId, Callback callback);
    static void RequestForfeitGame(const std::string& gameId, Callback callback);
    static void RequestGameOutcome(const std::string& gameId, Callback callback);
    static void RequestFinishGame(const std::string& gameId, Callback callback);
    static void RequestRedeemGamePrize(const std::string& gameId, Callback callback);
    static void RequestUsePowerUp(const std::string& gameId, const std::string& questionId,
                                  const std::string& powerup, Callback callback);
    static void RequestNudge(const std::string& gameId, Callback callback);
    static void RequestPlayedCategoriesWithOpponent(const std::string& opponentId,
                                                    Callback callback);
    static void RequestFinishedGamesWithOpponentByCategory(const std::string& opponentId,
                                                           const std::string& categoryId,
                                                           Callback callback);

    // ---- Wallet, store, missions, dashboard, chat, statistics, leaderboards, tournaments ----
    static void RequestUserCurrencies(const std::string& userId, Callback callback);
    static void RequestShopItems(Callback callback);
    static void RequestStoreExchange(const nlohmann::ordered_json& body, Callback callback);
    static void RequestMissions(std::int32_t page, Callback callback);
    static void RequestDailyMissions(Callback callback);
    static void RequestRedeemMission(const std::string& missionId, Callback callback);
    static void RequestDashboard(Callback callback);
    static void RequestGetConversations(Callback callback);
    static void RequestReadChat(const std::string& userId, Callback callback);
    static void RequestMarkChatRead(const std::string& userId,
                                    const std::vector<std::string>& messagesIds, Callback callback);
    static void RequestSendChatMessage(const std::string& userId, const std::string& message,
                                       Callback callback);
    static void RequestDeleteConversations(Callback callback);
    static void RequestUserStats(const std::string& userId, std::int32_t page, Callback callback);
    static void RequestMeanestFriends(const std::string& userId, Callback callback);
    static void RequestGlobalLeaderboard(const std::string& topicId, Callback callback);
    static void RequestLocalLeaderboard(const std::string& topicId, Callback callback);
    static void RequestNetworkLeaderboard(const std::string& topicId, Callback callback);
    static void RequestTournament(Callback callback);
    static void RequestTournamentLeaderboard(const std::string& id, std::int32_t page,
                                             Callback callback);
    static void RequestFinishTournament(const std::string& id, Callback callback);

    // Building blocks of the operations above (and of the image transfers).
    // "{0}" and "{1}" in the path become the arguments, each percent-encoded
    // as one path segment.
    static std::string Path(std::string_view postfix, std::string_view first = {},
                            std::string_view second = {});
    // "?page=N" when the page is greater than 1, else nothing.
    static std::string PageQuery(std::int32_t page, char separator = '?');
    // The request every API operation starts from: API_URL + path, general
    // headers, JSON content type and, unless withBearer is off, the bearer token.
    static std::unique_ptr<device::HttpRequest> NewApiRequest(device::HttpMethod method,
                                                              const std::string& path,
                                                              bool withBearer = true);
    static std::string IndentedJson(const nlohmann::ordered_json& value);

private:
    static bool IsDebugLogOn();
    static bool IsCredentialBody(std::string_view originalMethod);
    static bool IsSignInAnswer(std::string_view originalMethod);

    static std::int32_t _retryCounter;
    static bool _isPinging;
};
