#include "api/ApiManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "accounts/UserManager.h"
#include "core/AnalyticsManager.h"
#include "core/Helper.h"
#include "core/UpdateManager.h"
#include "data/UserFullData.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "device/UrlEscape.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/StaticState.h"

namespace {

constexpr const char* kDefaultApiUrl = "https://api.quizgame.example";
constexpr const char* kDefaultAwsGeneralUrl = "https://quizgame-storage.s3";
constexpr const char* kSecuredData = "secured_data";
constexpr const char* kDefaultLocale = "en";

struct Settings {
    std::optional<std::string> apiUrl;
    std::optional<std::string> awsGeneralUrl;
};

Settings& S() {
    static Settings settings;
    return settings;
}

const std::string& SettingOrDefault(std::optional<std::string>& slot, const char* variable,
                                    const char* fallback) {
    if (!slot) {
        const char* fromEnvironment = std::getenv(variable);
        slot = fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : fallback;
    }
    return *slot;
}

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

bool IsPlayerSignedIn() {
    return UserManager::PlayerData() != nullptr;
}

// The headers every API request sends, made once and shared by all requests
// until one of the values changes: what they were made from, and the list.
struct SharedApiHeaders {
    std::string locale;
    std::string version;
    std::string operatingSystem;
    std::string token;
    std::shared_ptr<const device::HttpRequestMessage::HeaderList> list;

    bool MadeFrom(const std::string& currentToken) const {
        return list != nullptr && locale == ApiManager::LocaleValue &&
               version == engine::Application::version() &&
               operatingSystem == engine::SystemInfo::operatingSystem() && token == currentToken;
    }
};

// Without the bearer token, and with it.
std::array<SharedApiHeaders, 2>& ApiHeaderLists() {
    static std::array<SharedApiHeaders, 2> lists;
    return lists;
}

}  // namespace

engine::Event<> ApiManager::OnAuthorizationError;
std::string ApiManager::LocaleValue = kDefaultLocale;
bool ApiManager::_setNextRequestDownForMaintenance = false;
bool ApiManager::_setNextRequestUnauthorized = false;
bool ApiManager::_setNextRequestConflict = false;
std::int32_t ApiManager::_retryCounter = 0;
bool ApiManager::_isPinging = false;

void ApiManager::ResetState() {
    S() = Settings{};
    ApiHeaderLists() = {};
    LocaleValue = kDefaultLocale;
    OnAuthorizationError.Clear();
    _setNextRequestDownForMaintenance = false;
    _setNextRequestUnauthorized = false;
    _setNextRequestConflict = false;
    _retryCounter = 0;
    _isPinging = false;
}

namespace {
engine::StaticReset reset{[] { ApiManager::ResetState(); }};
}  // namespace

// ---- Settings ----

const std::string& ApiManager::API_URL() {
    return SettingOrDefault(S().apiUrl, "CLIENT_API_URL", kDefaultApiUrl);
}
void ApiManager::SetApiUrl(std::string url) {
    S().apiUrl = std::move(url);
}

const std::string& ApiManager::AWS_GENERAL_URL() {
    return SettingOrDefault(S().awsGeneralUrl, "CLIENT_AWS_GENERAL_URL", kDefaultAwsGeneralUrl);
}
void ApiManager::SetAwsGeneralUrl(std::string prefix) {
    S().awsGeneralUrl = std::move(prefix);
}

namespace {

bool IsHttpsAddress(std::string_view url) {
    return Lowered(url.substr(0, 8)) == "https://";
}

}  // namespace

std::string ApiManager::AddressSettingsError() {
    // Requests carry passwords and bearer tokens: never over plain HTTP, nor
    // over an address without a scheme, which libcurl would send as HTTP.
    const std::pair<const char*, const std::string*> addresses[] = {
        {"API address (CLIENT_API_URL)", &API_URL()},
        {"storage address (CLIENT_AWS_GENERAL_URL)", &AWS_GENERAL_URL()}};
    for (const auto& [what, url] : addresses)
        if (!IsHttpsAddress(*url))
            return std::string("The ") + what + " \"" + *url + "\" is not an https:// address";
    return {};
}

// ---- Status helpers ----

bool ApiManager::IsBadConnectionError(std::string_view error) {
    // The error counts when it is one of the texts or a fragment of one.
    static constexpr std::array<const char*, 5> kConnectionErrors = {
        ERROR_REQUEST_TIMEOUT, ERROR_EDITOR_NO_INTERNER_CONNECTION,
        ERROR_HOST_NO_INTERNER_CONNECTION, ERROR_FAILED_TO_RECEIVE_DATA,
        ERROR_DEVICE_NO_INTERNER_CONNECTION};
    return std::any_of(kConnectionErrors.begin(), kConnectionErrors.end(),
                       [error](const char* known) {
                           return std::string_view(known).find(error) != std::string_view::npos;
                       });
}

bool ApiManager::IsExceptionFromDebugLog(std::string_view method) {
    return method == "RequestTopic" || method == "RequestFetchQuestion" ||
           method == "RequestGuessQuestion";
}

// ---- Request construction ----

void ApiManager::AddGeneralHeaders(device::HttpRequest& request) {
    request.SetTimeout(DEFAULT_TIMEOUT);
    request.SetRequestHeader(LOCALE_KEY, LocaleValue);
    request.SetRequestHeader(APP_VERSION_KEY, engine::Application::version());
    request.SetRequestHeader(APP_OS_KEY, engine::SystemInfo::operatingSystem());
}

void ApiManager::AddJsonContentTypeHeader(device::HttpRequest& request) {
    request.SetRequestHeader(CONTENT_TYPE_KEY, JSON_CONTENT_TYPE_VALUE);
}

void ApiManager::AddImageContentTypeHeader(device::HttpRequest& request) {
    request.SetRequestHeader(CONTENT_TYPE_KEY, IMAGE_CONTENT_TYPE_VALUE);
}

void ApiManager::AddAuthorizationHeader(device::HttpRequest& request) {
    const auto& player = UserManager::PlayerData();
    std::optional<std::string> value = FixAuthorizationToken(player ? player->access_token : "");
    // Without a token the request goes out without the header; the server's
    // 401 then reaches the caller, since nobody is signed in.
    if (value)
        request.SetRequestHeader(AUTHENTICATION_HEADER_KEY, *value);
}

std::optional<std::string> ApiManager::FixAuthorizationToken(const std::string& token) {
    if (token.empty()) {
        engine::Debug::LogError("Authentication API authorizationCode is empty!");
        return std::nullopt;
    }
    return std::string(AUTHENTICATION_HEADER_VALUE_PREFIX) + " " + token;
}

std::string ApiManager::Path(std::string_view postfix, std::string_view first,
                             std::string_view second) {
    std::string path(postfix);
    auto substitute = [&path](std::string_view placeholder, std::string_view value) {
        const size_t at = path.find(placeholder);
        if (at != std::string::npos)
            path.replace(at, placeholder.size(), device::EscapePathSegment(value));
    };
    substitute("{0}", first);
    substitute("{1}", second);
    return path;
}

std::string ApiManager::PageQuery(std::int32_t page, char separator) {
    if (page <= 1)
        return {};
    return std::string(1, separator) + "page=" + std::to_string(page);
}

std::shared_ptr<const device::HttpRequestMessage::HeaderList> ApiManager::ApiHeaders(
    bool withBearer) {
    static const std::string noToken;
    const auto& player = UserManager::PlayerData();
    const std::string& token = withBearer && player ? player->access_token : noToken;
    // Without a token the request goes out without the header (and says so
    // in the log, each time).
    if (withBearer && token.empty()) {
        FixAuthorizationToken(token);
        withBearer = false;
    }
    SharedApiHeaders& shared = ApiHeaderLists()[withBearer ? 1 : 0];
    if (!shared.MadeFrom(token)) {
        shared.locale = LocaleValue;
        shared.version = engine::Application::version();
        shared.operatingSystem = engine::SystemInfo::operatingSystem();
        shared.token = token;
        auto list = std::make_shared<device::HttpRequestMessage::HeaderList>();
        list->reserve(5);
        list->emplace_back(LOCALE_KEY, shared.locale);
        list->emplace_back(APP_VERSION_KEY, shared.version);
        list->emplace_back(APP_OS_KEY, shared.operatingSystem);
        list->emplace_back(CONTENT_TYPE_KEY, JSON_CONTENT_TYPE_VALUE);
        if (withBearer)
            list->emplace_back(AUTHENTICATION_HEADER_KEY, *FixAuthorizationToken(token));
        shared.list = std::move(list);
    }
    return shared.list;
}

std::unique_ptr<device::HttpRequest> ApiManager::NewApiRequest(device::HttpMethod method,
                                                               const std::string& path,
                                                               bool withBearer) {
    // Joined on the stack: the request keeps its address in its own storage.
    const std::string& api = API_URL();
    std::array<char, device::RequestUrl::kInlineCapacity> joined;
    std::unique_ptr<device::HttpRequest> request;
    if (api.size() + path.size() <= joined.size()) {
        std::copy(api.begin(), api.end(), joined.begin());
        std::copy(path.begin(), path.end(), joined.begin() + api.size());
        request = std::make_unique<device::HttpRequest>(
            method, std::string_view(joined.data(), api.size() + path.size()));
    } else {
        request = std::make_unique<device::HttpRequest>(method, api + path);
    }
    request->SetTimeout(DEFAULT_TIMEOUT);
    request->SetRequestHeaders(ApiHeaders(withBearer));
    return request;
}

std::string ApiManager::IndentedJson(const nlohmann::ordered_json& value) {
    // Broken UTF-8 in a caller's text is replaced rather than refused.
    return value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// ---- Logs ----

bool ApiManager::IsDebugLogOn() {
    return HasInstance() && Instance() != nullptr && Instance()->_debug;
}

void ApiManager::DebugLog(std::string_view text, const engine::GameObject* go, bool force) {
    if (!IsDebugLogOn() && !force)
        return;
    engine::Debug::Log("API Manager :: " + std::string(text), go);
}

void ApiManager::DebugLogRequestError(std::string_view text, const engine::GameObject* go) {
    std::string report(text);
    if (go != nullptr)
        report += " in gameObject named: " + go->name();
    AnalyticsManager::CrashReports::Log(report);
    engine::Debug::LogWarning("API Manager ERROR :: " + std::string(text));
}

bool ApiManager::IsCredentialBody(std::string_view originalMethod) {
    // The push token is a credential too: it lets anyone message the device.
    static constexpr std::array<std::string_view, 9> kCredentialBodies = {
        "RequestEmailLogin",
        "RequestEmailRegistration",
        "RequestAccountModification",
        "RequestFacebookLogin",
        "RequestFacebookConnect",
        "RequestAppleLoginUsingCredentials",
        "RequestAppleLoginUsingRefreshToken",
        "RequestRegisterNotifications",
        "RequestUnregisterNotifications"};
    return std::find(kCredentialBodies.begin(), kCredentialBodies.end(), originalMethod) !=
           kCredentialBodies.end();
}

bool ApiManager::IsSignInAnswer(std::string_view originalMethod) {
    static constexpr std::array<std::string_view, 5> kSignIn = {
        "RequestEmailRegistration", "RequestEmailLogin", "RequestFacebookLogin",
        "RequestAppleLoginUsingCredentials", "RequestAppleLoginUsingRefreshToken"};
    return std::find(kSignIn.begin(), kSignIn.end(), originalMethod) != kSignIn.end();
}

// ---- The request routine ----

void ApiManager::PerformRequest(std::unique_ptr<device::HttpRequest> request,
                                std::string originalMethod, Callback callback) {
    UpdateManager::PerformRoutine(
        SendRequest(std::move(request), std::move(originalMethod), std::move(callback)));
}

namespace {

// Shortens every storage address in a logged answer (from the prefix up to
// the next double quote; an occurrence without one stays as it is).
std::string ShortenStorageAddresses(const std::string& text) {
    if (text.empty())
        return text;
    return Helper::StringHelper::ReplaceJsonValues(text, ApiManager::AWS_GENERAL_URL(),
                                                   ApiManager::AWS_GENERAL_URL_REPLACEMENT);
}

}  // namespace

std::string ApiManager::UtcTimeStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

std::string ApiManager::AddressForLogs(std::string_view url) {
    // A storage address carries its signature in the query: never log it.
    const std::string& storage = AWS_GENERAL_URL();
    if (!storage.empty() && url.starts_with(storage))
        return AWS_GENERAL_URL_REPLACEMENT;
    return std::string(url);
}

bool ApiManager::IsApiAddress(std::string_view url) {
    const std::string& api = API_URL();
    if (api.empty() || url.substr(0, api.size()) != api)
        return false;
    return url.size() == api.size() || std::string_view("/?#").find(url[api.size()]) !=
                                           std::string_view::npos;
}

engine::Routine ApiManager::SendRequest(std::unique_ptr<device::HttpRequest> request,
                                        std::string originalMethod, Callback callback) {
    ServerResponse response;
    co_await request->Send();

    const long status = request->responseCode();
    response.ResponseApiData = APIConstants::GetApiResponseDataByCode(status);
    // What the logs say of the request is made only for a line that is written.
    const std::string_view url = request->url();

    // A maintenance answer is sent again at once; the counter is shared by
    // all requests, so at most four repeats follow each other anywhere.
    if ((response.ResponseApiData.Code > 500 || _setNextRequestDownForMaintenance) &&
        _retryCounter <= 3) {
        DebugLog("Retrying web request automatically for error code: " +
                 std::to_string(response.ResponseApiData.Code) +
                 ". Retry counter: " + std::to_string(_retryCounter) +
                 ". Request URL: " + AddressForLogs(url) +
                 ", original method: " + originalMethod);
        std::unique_ptr<device::HttpRequest> repeat = request->Clone();
        ++_retryCounter;
        request.reset();
        PerformRequest(std::move(repeat), originalMethod, std::move(callback));
        co_return;
    }

    const device::HttpRequest& sent = *request;
    auto bodyForLogs = [&sent, &originalMethod] {
        if (!sent.hasBody())
            return std::string();
        const auto& bytes = sent.body();
        return IsCredentialBody(originalMethod) ? std::string(kSecuredData)
                                                : std::string(bytes.begin(), bytes.end());
    };
    _retryCounter = 0;

    const bool transportFailed = request->result() == device::HttpResult::ConnectionError;
    // The answer's body goes to the callback as it came, not copied.
    std::optional<std::string> responseText =
        request->keepsResponseBody() ? std::optional<std::string>(request->TakeText())
                                     : std::nullopt;
    const std::string& errorText = request->error();

    if (transportFailed || status >= 400 || _setNextRequestUnauthorized ||
        _setNextRequestConflict) {
        // The sign-in answers carry tokens even when they fail.
        const std::string responseForLogs =
            IsSignInAnswer(originalMethod) ? std::string(kSecuredData) : responseText.value_or("");
        if (!_setNextRequestUnauthorized && !_setNextRequestConflict && transportFailed &&
            IsBadConnectionError(errorText)) {
            response.Result = ServerResponse::ServerResult::TimedOut;
            device::Services::Get<device::GameplayAnalytics>().SendErrorEvent(
                device::GameplayAnalytics::ErrorSeverity::Error,
                std::string(AnalyticsManager::REQUEST_TIMEOUT) + "\nOriginal method: <" +
                    originalMethod + ">)" + "\nURL: <" + AddressForLogs(url) + ">");
            StartReachabilityDiagnostics(10);
        } else {
            if (_setNextRequestConflict) {
                response.ResponseApiData = APIConstants::GetApiResponseDataByCode(409);
            } else if ((status == 401 && IsPlayerSignedIn() && IsApiAddress(request->url()) &&
                        Lowered(originalMethod).find("login") == std::string::npos &&
                        Lowered(originalMethod).find("registration") == std::string::npos) ||
                       _setNextRequestUnauthorized) {
                DebugLog(
                    "WebRequest Error.\nNon-authorized request... Probably session has "
                    "expired!\nOriginal method: <" +
                    originalMethod + ">\nURL: <" + AddressForLogs(url) + ">\nError: <" +
                    errorText + ">" + "\nResult: <" + ::ToString(response.Result) + ">" +
                    "\nRequest body: <" + bodyForLogs() + ">\nResponse body: <" +
                    responseForLogs + ">");
                OnAuthorizationError.Invoke();
                callback = nullptr;
                _setNextRequestUnauthorized = false;
                co_return;
            }
            response.Result = ServerResponse::ServerResult::NetworkError;
        }
        if (response.ResponseApiData.Code != 404) {
            DebugLogRequestError("WebRequest Error.\nOriginal method: <" + originalMethod +
                                 ">\nURL: <" + AddressForLogs(url) + ">\nError: <" + errorText +
                                 ">" + "\nResult: <" + ::ToString(response.Result) + ">" +
                                 "\nRequest body: <" + bodyForLogs() + ">\nResponse body: <" +
                                 responseForLogs + ">" + "\nTimeStamp: <" + UtcTimeStamp() + ">");
        }
        response.Message = errorText;
        response.Data = std::move(responseText);
        response.ResponseApiData.TryParseException(response.Data ? &*response.Data : nullptr);
    } else {
        response.Result = ServerResponse::ServerResult::Completed;
        // Built only when it is written: shortening a large answer costs time.
        if (IsDebugLogOn()) {
            const std::string responseForLogs =
                IsSignInAnswer(originalMethod) ? std::string(kSecuredData)
                                               : ShortenStorageAddresses(responseText.value_or(""));
            DebugLog("WebRequest Completed.\nOriginal method: <" + originalMethod +
                     ">\nURL: " + AddressForLogs(url) + " " +
                     "\nResult: " + ::ToString(response.Result) + ">" +
                     "\nRequest body: <" + bodyForLogs() + ">" +
                     "\nResponseCode: " + response.ResponseApiData.ToString() + ">" +
                     "\nMessage: " + responseForLogs + ">");
        }
        response.Data = std::move(responseText);
    }

    if (callback)
        callback(std::move(response));  // the callback's own copy: nothing reads it here after
}
