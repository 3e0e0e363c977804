#include "device/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "device/HttpRequest.h"
#include "engine/StaticState.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace device {

namespace {

constexpr const char* kDefaultCaBundle = "/etc/ssl/certs/ca-certificates.crt";

// One transfer, shared between the main thread and the network thread.
//
// `request` and `startedAt` belong to the main thread. Everything else is the
// network thread's from hand-over until it puts the transfer on the finished
// list; the main thread reads the outcome only after taking it from there (the
// list's mutex orders the two). The request itself is never touched off the
// main thread: it may be destroyed at any time, so the network thread works on
// `spec`, an unsent copy that also collects the answer.
struct Transfer {
    HttpRequest* request = nullptr;
    double startedAt = 0;  // world clock

    std::unique_ptr<HttpRequest> spec;
    std::string caBundle;
    std::atomic<bool> withdrawn{false};

    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool started = false;
    CURLcode code = CURLE_OK;
    long status = 0;
    long osErrno = 0;
};

struct ClientState {
    std::map<const HttpRequest*, std::shared_ptr<Transfer>> transfers;
    engine::World* tickerWorld = nullptr;
    int tickerId = 0;
    std::string caBundle;
    bool caBundleLoaded = false;
};

ClientState& S() {
    static ClientState state;
    return state;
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

    // Hands what the network thread collected in the transfer's copy to the
    // request it stands for.
    static void Deliver(HttpRequest* r, HttpRequest& received) {
        r->statusLine_ = std::move(received.statusLine_);
        r->responseBody_ = std::move(received.responseBody_);
        r->responseHeaders_ = std::move(received.responseHeaders_);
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

void WithdrawAll(const char* reason);

void EnsureTicker() {
    ClientState& s = S();
    engine::World* world = engine::World::Current();
    if (world == nullptr || world == s.tickerWorld)
        return;
    s.tickerWorld = world;
    s.tickerId = world->AddTicker(engine::World::Phase::FrameStart, [] { HttpClient::Poll(); });
    // No transfer outlives its world: a request kept beyond it (by a service
    // that lives on) reads as aborted, and neither its connection nor its
    // entry here waits for a world that will never poll again.
    world->AddTicker(engine::World::Phase::End, [] {
        WithdrawAll("Request aborted");
        S().tickerWorld = nullptr;
    });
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

// libcurl's multi handle and every transfer on it live on one thread of their
// own, which sleeps in curl_multi_poll until a socket is ready, a libcurl timer
// is due or the main thread wakes it with new work. Connecting, TLS (the
// certificate store is loaded and cached here) and reading answers therefore
// never take frame time; the frame only hands transfers over and takes the
// finished ones.
class NetworkThread {
public:
    NetworkThread() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        thread_ = std::thread([this] { Run(); });
    }

    // At process exit: the thread must be gone before libcurl and the TLS
    // library are torn down under it.
    ~NetworkThread() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        curl_multi_wakeup(multi_);
        thread_.join();
        curl_multi_cleanup(multi_);
        ended = true;
    }

    // Set once the thread and its multi handle are gone (process exit):
    // a request destroyed later, by a static that outlives this one, has
    // nothing left to withdraw from.
    static inline bool ended = false;

    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    // A wake-up is owed only when the list was empty: otherwise the one that
    // came with its first entry has not been taken yet, and 50 sends in one
    // frame cost one wake-up.
    void Submit(std::shared_ptr<Transfer> transfer) {
        bool wake = false;
        {
            std::lock_guard lock(mutex_);
            wake = incoming_.empty();
            incoming_.push_back(std::move(transfer));
        }
        if (wake)
            curl_multi_wakeup(multi_);
    }

    // The main thread no longer wants the transfer (aborted, destroyed, timed
    // out on the world clock). Whatever it still receives is dropped.
    void Withdraw(std::shared_ptr<Transfer> transfer) {
        transfer->withdrawn.store(true, std::memory_order_relaxed);
        bool wake = false;
        {
            std::lock_guard lock(mutex_);
            wake = withdrawn_.empty();
            withdrawn_.push_back(std::move(transfer));
        }
        if (wake)
            curl_multi_wakeup(multi_);
    }

    // The transfers finished since the last call, in the order they finished.
    std::vector<std::shared_ptr<Transfer>> TakeFinished() {
        std::vector<std::shared_ptr<Transfer>> done;
        if (!hasFinished_.load(std::memory_order_acquire))
            return done;
        std::lock_guard lock(mutex_);
        done.swap(finished_);
        hasFinished_.store(false, std::memory_order_relaxed);
        return done;
    }

private:
    void Run() {
        std::vector<std::shared_ptr<Transfer>> adds;
        std::vector<std::shared_ptr<Transfer>> removes;
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (stopping_)
                    break;
                adds.swap(incoming_);
                removes.swap(withdrawn_);
            }
            for (auto& transfer : adds) {
                if (transfer->withdrawn.load(std::memory_order_relaxed))
                    continue;
                if (Begin(*transfer))
                    active_.emplace(transfer.get(), transfer);
                else
                    Complete(std::move(transfer));
            }
            adds.clear();
            for (auto& transfer : removes) {
                if (active_.erase(transfer.get()) > 0)
                    Release(*transfer);
            }
            removes.clear();
            if (!active_.empty())
                Perform();
            // libcurl shortens the wait to its own next timer.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        for (auto& [raw, transfer] : active_)
            Release(*transfer);
        active_.clear();
    }

    void Perform() {
        int running = 0;
        curl_multi_perform(multi_, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            // The message does not outlive the handle's removal: copy it first.
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;
            Transfer* raw = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
            auto it = active_.find(raw);
            if (it == active_.end())
                continue;
            std::shared_ptr<Transfer> transfer = std::move(it->second);
            active_.erase(it);
            transfer->code = code;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &transfer->status);
            curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &transfer->osErrno);
            Release(*transfer);
            Complete(std::move(transfer));
        }
    }

    bool Begin(Transfer& transfer) {
        const HttpRequest& spec = *transfer.spec;
        CURL* easy = curl_easy_init();
        transfer.easy = easy;
        if (easy == nullptr)
            return false;
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
        curl_easy_setopt(easy, CURLOPT_URL, spec.url().c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // No redirect is followed: a 3xx is the answer. Following one would send
        // the body (credentials included) and the bearer token to another
        // address, possibly over plain HTTP.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_CAINFO, transfer.caBundle.c_str());
        // Without a CA directory libcurl keeps the parsed bundle in its cache;
        // with one it re-reads the store on every new connection (tens of ms).
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
        if (spec.timeout() > 0)
            curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(spec.timeout()));
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClientAccess::WriteBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.spec.get());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpClientAccess::WriteHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.spec.get());
        ConfigureMethodAndBody(easy, spec);
        transfer.headers = BuildHeaders(spec);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            Release(transfer);
            return false;
        }
        transfer.started = true;
        return true;
    }

    void Release(Transfer& transfer) {
        if (transfer.easy != nullptr) {
            curl_multi_remove_handle(multi_, transfer.easy);
            curl_easy_cleanup(transfer.easy);
            transfer.easy = nullptr;
        }
        if (transfer.headers != nullptr) {
            curl_slist_free_all(transfer.headers);
            transfer.headers = nullptr;
        }
    }

    void Complete(std::shared_ptr<Transfer> transfer) {
        if (transfer->withdrawn.load(std::memory_order_relaxed))
            return;
        std::lock_guard lock(mutex_);
        finished_.push_back(std::move(transfer));
        hasFinished_.store(true, std::memory_order_release);
    }

    CURLM* multi_ = nullptr;
    std::thread thread_;

    std::mutex mutex_;
    bool stopping_ = false;
    std::vector<std::shared_ptr<Transfer>> incoming_;
    std::vector<std::shared_ptr<Transfer>> withdrawn_;
    std::vector<std::shared_ptr<Transfer>> finished_;
    std::atomic<bool> hasFinished_{false};

    // The network thread's own.
    std::unordered_map<Transfer*, std::shared_ptr<Transfer>> active_;
};

bool networkStarted = false;

// Started with the first transfer; ends at process exit.
NetworkThread& Network() {
    static NetworkThread network;
    networkStarted = true;
    return network;
}

// Takes a transfer off the main thread's list; the network thread lets go of
// it in its own time.
void Forget(std::map<const HttpRequest*, std::shared_ptr<Transfer>>::iterator it) {
    std::shared_ptr<Transfer> transfer = std::move(it->second);
    S().transfers.erase(it);
    transfer->request = nullptr;
    if (!NetworkThread::ended)
        Network().Withdraw(std::move(transfer));
}

void WithdrawAll(const char* reason) {
    ClientState& s = S();
    while (!s.transfers.empty()) {
        auto it = s.transfers.begin();
        HttpRequest* request = it->second->request;
        Forget(it);
        HttpClientAccess::Fail(request, reason);
    }
}

// A new world starts with no transfers and the default settings; the requests
// of the old world went with its routines.
engine::StaticReset reset{[] {
    ClientState& s = S();
    WithdrawAll("Request aborted");
    s.tickerWorld = nullptr;
    s.tickerId = 0;
    s.caBundle.clear();
    s.caBundleLoaded = false;
}};

// Fills the request from its finished transfer, on the main thread.
void Deliver(Transfer& transfer) {
    HttpRequest* request = transfer.request;
    transfer.request = nullptr;
    if (!transfer.started) {
        HttpClientAccess::Fail(request, "Unable to start the transfer");
        return;
    }
    HttpClientAccess::Deliver(request, *transfer.spec);
    if (transfer.code == CURLE_OK)
        HttpClientAccess::Succeed(request, transfer.status);
    else
        HttpClientAccess::Fail(request, TransportErrorText(transfer.code, transfer.osErrno,
                                                           transfer.errorBuffer));
}

void ExpireByWorldClock() {
    ClientState& s = S();
    if (engine::World::Current() == nullptr)
        return;
    const double now = engine::Time::realtimeSinceStartup();
    for (auto it = s.transfers.begin(); it != s.transfers.end();) {
        auto next = std::next(it);
        HttpRequest* request = it->second->request;
        const int timeout = request->timeout();
        if (timeout > 0 && now - it->second->startedAt >= timeout) {
            Forget(it);
            HttpClientAccess::Fail(request, TransportErrorText(CURLE_OPERATION_TIMEDOUT, 0, nullptr));
        }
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
    EnsureTicker();
    HttpClientAccess::ResetResults(request);
    auto transfer = std::make_shared<Transfer>();
    transfer->request = request;
    transfer->startedAt = engine::Time::realtimeSinceStartup();
    transfer->spec = request->Clone();
    transfer->caBundle = caBundle();
    S().transfers[request] = transfer;
    Network().Submit(std::move(transfer));
}

void HttpClient::Cancel(HttpRequest* request, const char* reason) {
    if (NetworkThread::ended)
        return;
    ClientState& s = S();
    auto it = s.transfers.find(request);
    if (it == s.transfers.end())
        return;
    Forget(it);
    if (reason != nullptr)
        HttpClientAccess::Fail(request, reason);
}

void HttpClient::Poll() {
    ClientState& s = S();
    if (!networkStarted)
        return;
    for (const std::shared_ptr<Transfer>& transfer : Network().TakeFinished()) {
        // A transfer withdrawn after it finished is no longer anyone's; a
        // request at the same address may be a new one by now.
        if (transfer->request == nullptr)
            continue;
        auto it = s.transfers.find(transfer->request);
        if (it == s.transfers.end() || it->second != transfer)
            continue;
        s.transfers.erase(it);
        Deliver(*transfer);
    }
    if (!s.transfers.empty())
        ExpireByWorldClock();
}

std::size_t HttpClient::activeTransfers() {
    return S().transfers.size();
}

std::size_t HttpClient::activeTransfersWithTimeOut() {
    std::size_t count = 0;
    for (const auto& [request, transfer] : S().transfers)
        if (transfer->spec && transfer->spec->timeout() > 0)
            ++count;
    return count;
}

}  // namespace device
