#include "device/HttpClient.h"

#include <curl/curl.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "device/HttpRequest.h"
#include "engine/StaticState.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace device {

namespace {

constexpr const char* kDefaultCaBundle = "/etc/ssl/certs/ca-certificates.crt";

// One transfer in flight: the request it fills and what libcurl holds for it.
struct Transfer {
    HttpRequest* request = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    double startedAt = 0;  // world clock
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

struct ClientState {
    CURLM* multi = nullptr;
    std::map<const HttpRequest*, std::unique_ptr<Transfer>> transfers;
    engine::World* tickerWorld = nullptr;
    int tickerId = 0;
    std::string caBundle;
    bool caBundleLoaded = false;
};

ClientState& S() {
    static ClientState state;
    return state;
}

void ReleaseTransfer(Transfer& transfer) {
    ClientState& s = S();
    if (transfer.easy != nullptr) {
        if (s.multi != nullptr)
            curl_multi_remove_handle(s.multi, transfer.easy);
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }
    if (transfer.headers != nullptr) {
        curl_slist_free_all(transfer.headers);
        transfer.headers = nullptr;
    }
}

const char* ReasonPhrase(long code) {
    switch (code) {
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 410:
            return "Gone";
        case 413:
            return "Payload Too Large";
        case 415:
            return "Unsupported Media Type";
        case 422:
            return "Unprocessable Entity";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            return "Unknown Error";
    }
}

std::string Trimmed(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return std::string(text.substr(begin, end - begin));
}

// Transport failures in the exact texts that callers compare against.
std::string TransportErrorText(CURLcode code, long osErrno, const char* detail) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return "Request timeout";
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return "Cannot resolve destination host";
        case CURLE_COULDNT_CONNECT:
            if (osErrno == ENETUNREACH || osErrno == ENETDOWN)
                return "No Internet Connection";
            return "Cannot connect to destination host";
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_WEIRD_SERVER_REPLY:
            return "Failed to receive data";
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ISSUER_ERROR:
            return "Unable to complete SSL connection";
        default:
            break;
    }
    std::string text = detail != nullptr ? Trimmed(detail) : std::string();
    if (text.empty())
        text = curl_easy_strerror(code);
    if (text.empty())
        text = "Unknown Error";
    return text;
}

}  // namespace

// The libcurl callbacks and the completion step write a request's results.
struct HttpClientAccess {
    static size_t WriteBody(char* data, size_t size, size_t count, void* user) {
        auto* request = static_cast<HttpRequest*>(user);
        const size_t bytes = size * count;
        if (request->keepResponseBody_)
            request->responseBody_.append(data, bytes);
        return bytes;
    }

    // Every status line starts a new header block (100 Continue):
    // only the last block's are kept.
    static size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
        auto* request = static_cast<HttpRequest*>(user);
        const size_t bytes = size * count;
        std::string line = Trimmed(std::string_view(data, bytes));
        if (line.rfind("HTTP/", 0) == 0) {
            request->statusLine_ = line;
            request->responseHeaders_.clear();
        } else if (auto colon = line.find(':'); colon != std::string::npos) {
            request->responseHeaders_.emplace_back(Trimmed(line.substr(0, colon)),
                                                   Trimmed(line.substr(colon + 1)));
        }
        return bytes;
    }

    static void Succeed(HttpRequest* r, long status) {
        r->responseCode_ = status;
        if (status >= 400) {
            r->result_ = HttpResult::ProtocolError;
            r->error_ = StatusLineText(r->statusLine_, status);
        } else {
            r->result_ = HttpResult::Success;
            r->error_.clear();
        }
    }

    static void Fail(HttpRequest* r, std::string error) {
        r->responseCode_ = 0;
        r->result_ = HttpResult::ConnectionError;
        r->error_ = error.empty() ? std::string("Unknown Error") : std::move(error);
    }

    static std::string StatusLineText(const std::string& received, long status) {
        // "HTTP/1.1 503 Service Unavailable"; HTTP/2 answers carry no reason phrase.
        const size_t firstSpace = received.find(' ');
        const size_t secondSpace =
            firstSpace == std::string::npos ? firstSpace : received.find(' ', firstSpace + 1);
        if (secondSpace != std::string::npos && secondSpace + 1 < received.size())
            return received;
        std::string version = firstSpace == std::string::npos ? std::string("HTTP/1.1")
                                                              : received.substr(0, firstSpace);
        return version + " " + std::to_string(status) + " " + ReasonPhrase(status);
    }

    static void ResetResults(HttpRequest* r) {
        r->result_ = HttpResult::InProgress;
        r->responseCode_ = 0;
        r->statusLine_.clear();
        r->responseBody_.clear();
        r->responseHeaders_.clear();
        r->error_.clear();
    }
};

namespace {

// A new world starts with no transfers and the default settings; the requests
// of the old world went with its routines.
engine::StaticReset reset{[] {
    ClientState& s = S();
    auto transfers = std::move(s.transfers);
    s.transfers.clear();
    for (auto& [request, transfer] : transfers) {
        HttpClientAccess::Fail(transfer->request, "Request aborted");
        ReleaseTransfer(*transfer);
    }
    s.tickerWorld = nullptr;
    s.tickerId = 0;
    s.caBundle.clear();
    s.caBundleLoaded = false;
}};

void EnsureCurl() {
    static const bool initialised = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)initialised;
    if (S().multi == nullptr)
        S().multi = curl_multi_init();
}

void EnsureTicker() {
    ClientState& s = S();
    engine::World* world = engine::World::Current();
    if (world == nullptr || world == s.tickerWorld)
        return;
    s.tickerWorld = world;
    s.tickerId = world->AddTicker(engine::World::Phase::FrameStart, [] { HttpClient::Poll(); });
}

curl_slist* BuildHeaders(const HttpRequest& request) {
    curl_slist* list = nullptr;
    const bool hasContentType = request.GetRequestHeader("Content-Type").has_value();
    for (const auto& [name, value] : request.headers()) {
        std::string line = name + ": " + value;
        // A value with a line break would smuggle a header of its own.
        for (char& c : line)
            if (c == '\r' || c == '\n')
                c = ' ';
        if (value.empty())
            line = name + ";";  // libcurl's form for an empty value
        list = curl_slist_append(list, line.c_str());
    }
    // No "Expect: 100-continue" round trip, and no form content type that the
    // caller did not ask for.
    list = curl_slist_append(list, "Expect:");
    if (!hasContentType)
        list = curl_slist_append(list, "Content-Type:");
    return list;
}

void ConfigureMethodAndBody(CURL* easy, const HttpRequest& request) {
    const auto& body = request.body();
    switch (request.method()) {
        case HttpMethod::Get:
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            if (!request.hasBody())
                return;
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "GET");
            break;
        case HttpMethod::Post:
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            break;
        case HttpMethod::Delete:
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
            if (!request.hasBody())
                return;
            break;
        case HttpMethod::Put:
        case HttpMethod::Patch:
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, ToString(request.method()));
            break;
    }
    // A bodiless POST, PUT or PATCH still says Content-Length: 0.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS,
                     body.empty() ? "" : reinterpret_cast<const char*>(body.data()));
}

void Finish(std::map<const HttpRequest*, std::unique_ptr<Transfer>>::iterator it, CURLcode code) {
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    S().transfers.erase(it);
    HttpRequest* request = transfer->request;
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
        HttpClientAccess::Succeed(request, status);
    } else {
        long osErrno = 0;
        curl_easy_getinfo(transfer->easy, CURLINFO_OS_ERRNO, &osErrno);
        HttpClientAccess::Fail(request, TransportErrorText(code, osErrno, transfer->errorBuffer));
    }
    ReleaseTransfer(*transfer);
}

void ExpireByWorldClock() {
    ClientState& s = S();
    if (engine::World::Current() == nullptr)
        return;
    const double now = engine::Time::realtimeSinceStartup();
    for (auto it = s.transfers.begin(); it != s.transfers.end();) {
        auto next = std::next(it);
        const int timeout = it->second->request->timeout();
        if (timeout > 0 && now - it->second->startedAt >= timeout)
            Finish(it, CURLE_OPERATION_TIMEDOUT);
        it = next;
    }
}

}  // namespace

void HttpClient::SetCaBundle(std::string path) {
    S().caBundle = std::move(path);
    S().caBundleLoaded = true;
}

const std::string& HttpClient::caBundle() {
    ClientState& s = S();
    if (!s.caBundleLoaded) {
        const char* fromEnvironment = std::getenv("CLIENT_CA_BUNDLE");
        s.caBundle = fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment
                                                                            : kDefaultCaBundle;
        s.caBundleLoaded = true;
    }
    return s.caBundle;
}

void HttpClient::Start(HttpRequest* request) {
    EnsureCurl();
    EnsureTicker();
    HttpClientAccess::ResetResults(request);

    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->startedAt = engine::Time::realtimeSinceStartup();
    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    if (easy == nullptr) {
        HttpClientAccess::Fail(request, "Unable to start the transfer");
        return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, request->url().c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // No redirect is followed: a 3xx is the answer. Following one would send
    // the body (credentials included) and the bearer token to another
    // address, possibly over plain HTTP.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CAINFO, caBundle().c_str());
    // Without a CA directory libcurl keeps the parsed bundle in its cache;
    // with one it re-reads the store on every new connection (tens of ms).
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    if (request->timeout() > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(request->timeout()));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClientAccess::WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpClientAccess::WriteHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, request);
    ConfigureMethodAndBody(easy, *request);
    transfer->headers = BuildHeaders(*request);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    if (curl_multi_add_handle(S().multi, easy) != CURLM_OK) {
        HttpClientAccess::Fail(request, "Unable to start the transfer");
        ReleaseTransfer(*transfer);
        return;
    }
    S().transfers[request] = std::move(transfer);
    // Start connecting now rather than at the next frame.
    Poll();
}

void HttpClient::Cancel(HttpRequest* request, const char* reason) {
    ClientState& s = S();
    auto it = s.transfers.find(request);
    if (it == s.transfers.end())
        return;
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    s.transfers.erase(it);
    ReleaseTransfer(*transfer);
    if (reason != nullptr)
        HttpClientAccess::Fail(request, reason);
}

void HttpClient::Poll() {
    ClientState& s = S();
    if (s.multi == nullptr || s.transfers.empty())
        return;
    int running = 0;
    curl_multi_perform(s.multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(s.multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        for (auto it = s.transfers.begin(); it != s.transfers.end(); ++it) {
            if (it->second->easy == message->easy_handle) {
                Finish(it, message->data.result);
                break;
            }
        }
    }
    ExpireByWorldClock();
}

std::size_t HttpClient::activeTransfers() {
    return S().transfers.size();
}

}  // namespace device
