#include "device/HttpClient.h"

#include <curl/curl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "device/HttpRequest.h"
#include "engine/StaticState.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace device {

// One transfer, shared between the main thread and the network thread.
//
// The main thread owns it: it takes it from its pool at the send and puts it
// back once the network thread has handed it back. The network thread holds
// it from hand-over until it hands it back on the finished list, every
// transfer it was given, finished or withdrawn; it never frees one. The
// request itself is never touched off the main thread: it may be destroyed at
// any time, so the network thread reads the shared, unchanging message and
// collects the answer here.
//
// What each thread writes lies on cache lines of its own, so that the send of
// the next transfer does not pull a line from under the network thread's work
// on this one.
class alignas(64) HttpTransfer {
public:
    // The main thread's: the request it stands for (null once withdrawn), when
    // it was sent on the world clock, its place among the transfers in flight
    // (in the order they were sent).
    HttpRequest* request = nullptr;
    double startedAt = 0;
    HttpTransfer* previous = nullptr;
    HttpTransfer* next = nullptr;

    // Set before hand-over, only read after it.
    alignas(64) std::shared_ptr<const HttpRequestMessage> message;
    std::shared_ptr<const std::string> caBundle;

    // The link in a hand-over list or the pool; a transfer is on one list at
    // a time.
    HttpTransfer* queued = nullptr;
    std::atomic<bool> withdrawn{false};

    // The network thread's from hand-over until it hands the transfer back;
    // the main thread reads them only after taking it from the finished list.
    alignas(64) CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    bool started = false;
    CURLcode code = CURLE_OK;
    long status = 0;
    long osErrno = 0;
    std::size_t activeIndex = 0;
    std::string statusLine;
    std::string body;
    std::vector<HttpRequest::Header> responseHeaders;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // Ready for the next send: what the last one left is let go of.
    void Clear() {
        request = nullptr;
        previous = next = nullptr;
        message.reset();
        caBundle.reset();
        queued = nullptr;
        withdrawn.store(false, std::memory_order_relaxed);
        easy = nullptr;
        headers = nullptr;
        started = false;
        code = CURLE_OK;
        status = 0;
        osErrno = 0;
        statusLine.clear();
        body.clear();
        responseHeaders.clear();
        errorBuffer[0] = '\0';
    }
};

namespace {

constexpr const char* kDefaultCaBundle = "/etc/ssl/certs/ca-certificates.crt";
constexpr double kNoTimeOut = std::numeric_limits<double>::infinity();

// The main thread's transfers, made in blocks and used again: a send takes
// one ready-made, so that issuing requests neither allocates nor touches a
// page for the first time; a block is added only when more are in flight
// than ever before. The free ones are a stack of addresses, and the main
// thread's lines of the one to be taken next are fetched ahead, so that
// sends in a row do not wait for each transfer's memory in turn.
class TransferPool {
public:
    HttpTransfer* Take() {
        if (free_.empty())
            Grow();
        HttpTransfer* transfer = free_.back();
        free_.pop_back();
        if (!free_.empty()) {
            const auto* next = reinterpret_cast<const char*>(free_.back());
            __builtin_prefetch(next, 1);
            __builtin_prefetch(next + 64, 1);
        }
        return transfer;
    }

    void Return(HttpTransfer* transfer) {
        transfer->Clear();
        free_.push_back(transfer);
    }

private:
    static constexpr std::size_t kBlock = 64;

    void Grow() {
        blocks_.push_back(std::make_unique<HttpTransfer[]>(kBlock));
        HttpTransfer* block = blocks_.back().get();
        free_.reserve(blocks_.size() * kBlock);
        // Taken in the order they lie in the block.
        for (std::size_t i = kBlock; i-- > 0;)
            free_.push_back(&block[i]);
    }

    std::vector<std::unique_ptr<HttpTransfer[]>> blocks_;
    std::vector<HttpTransfer*> free_;
};

// Transfers passed between the two threads without a lock: one thread pushes,
// the other takes everything pushed so far in one exchange.
class HandOverList {
public:
    void Push(HttpTransfer* transfer) {
        HttpTransfer* head = head_.load(std::memory_order_relaxed);
        do {
            transfer->queued = head;
        } while (!head_.compare_exchange_weak(head, transfer, std::memory_order_seq_cst,
                                              std::memory_order_relaxed));
    }

    // A chain linked through `queued` from its newest to its oldest, in one
    // exchange.
    void PushChain(HttpTransfer* newest, HttpTransfer* oldest) {
        HttpTransfer* head = head_.load(std::memory_order_relaxed);
        do {
            oldest->queued = head;
        } while (!head_.compare_exchange_weak(head, newest, std::memory_order_seq_cst,
                                              std::memory_order_relaxed));
    }

    bool empty() const { return head_.load(std::memory_order_seq_cst) == nullptr; }

    // Everything pushed so far, oldest first, linked through `queued`.
    HttpTransfer* TakeAll() {
        if (head_.load(std::memory_order_acquire) == nullptr)
            return nullptr;
        HttpTransfer* newest = head_.exchange(nullptr, std::memory_order_acquire);
        HttpTransfer* oldest = nullptr;
        while (newest != nullptr) {
            HttpTransfer* older = newest->queued;
            newest->queued = oldest;
            oldest = newest;
            newest = older;
        }
        return oldest;
    }

private:
    std::atomic<HttpTransfer*> head_{nullptr};
};

// The main thread's transfers in flight, in the order they were sent.
struct ClientState {
    HttpTransfer* first = nullptr;
    HttpTransfer* last = nullptr;
    std::size_t count = 0;
    engine::World* tickerWorld = nullptr;
    int tickerId = 0;
    std::string caBundle;
    bool caBundleLoaded = false;
    // Whether hand-overs since the last wake went without one.
    bool wakeOwed = false;
    // The bundle's path as the transfers share it, made once per setting.
    std::shared_ptr<const std::string> sharedCaBundle;
    // Sent in this frame, handed over together when the frame renders:
    // newest first, linked through `queued`.
    HttpTransfer* pendingNewest = nullptr;
    HttpTransfer* pendingOldest = nullptr;
    // No transfer in flight times out on the world clock before this, so
    // that a frame need not look at every one of them: the earliest time-out
    // when it was last worked out, or an earlier one since sent. Transfers
    // that finished may leave it early, which costs one look too many.
    double earliestTimeOut = kNoTimeOut;
    // Every transfer there is; kept across worlds, since the network thread
    // may still hold some of the last world's.
    TransferPool pool;
};

ClientState& S() {
    static ClientState state;
    return state;
}

void Register(HttpTransfer* transfer) {
    ClientState& s = S();
    transfer->previous = s.last;
    transfer->next = nullptr;
    (s.last != nullptr ? s.last->next : s.first) = transfer;
    s.last = transfer;
    ++s.count;
}

void Unregister(HttpTransfer* transfer) {
    ClientState& s = S();
    (transfer->previous != nullptr ? transfer->previous->next : s.first) = transfer->next;
    (transfer->next != nullptr ? transfer->next->previous : s.last) = transfer->previous;
    transfer->previous = transfer->next = nullptr;
    --s.count;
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
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// The libcurl callbacks and the completion step write a request's results.
struct HttpClientAccess {
    static size_t WriteBody(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<HttpTransfer*>(user);
        const size_t bytes = size * count;
        if (transfer->message->keepResponseBody)
            transfer->body.append(data, bytes);
        return bytes;
    }

    // Every status line starts a new header block (100 Continue):
    // only the last block's are kept.
    static size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<HttpTransfer*>(user);
        const size_t bytes = size * count;
        std::string line = Trimmed(std::string_view(data, bytes));
        if (line.rfind("HTTP/", 0) == 0) {
            transfer->statusLine = line;
            transfer->responseHeaders.clear();
        } else if (auto colon = line.find(':'); colon != std::string::npos) {
            transfer->responseHeaders.emplace_back(Trimmed(line.substr(0, colon)),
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

    // Hands what the network thread collected to the request it stands for.
    static void Deliver(HttpRequest* r, HttpTransfer& received) {
        r->statusLine_ = std::move(received.statusLine);
        r->responseBody_ = std::move(received.body);
        r->responseHeaders_ = std::move(received.responseHeaders);
    }

    static void ResetResults(HttpRequest* r) {
        r->result_ = HttpResult::InProgress;
        r->responseCode_ = 0;
        r->statusLine_.clear();
        r->responseBody_.clear();
        r->responseHeaders_.clear();
        r->error_.clear();
    }

    static const std::shared_ptr<HttpRequestMessage>& Message(const HttpRequest& r) {
        return r.message_;
    }

    static void Attach(HttpRequest* r, HttpTransfer* transfer) { r->transfer_ = transfer; }
    static HttpTransfer* AttachedTransfer(const HttpRequest& r) { return r.transfer_; }
};

namespace {

void WithdrawAll(const char* reason);
void WakeForTheFrame();

void EnsureTicker() {
    ClientState& s = S();
    engine::World* world = engine::World::Current();
    if (world == nullptr || world == s.tickerWorld)
        return;
    s.tickerWorld = world;
    s.tickerId = world->AddTicker(engine::World::Phase::FrameStart, [] { HttpClient::Poll(); });
    world->AddTicker(engine::World::Phase::Render, [] { WakeForTheFrame(); });
    // No transfer outlives its world: a request kept beyond it (by a service
    // that lives on) reads as aborted, and neither its connection nor its
    // entry here waits for a world that will never poll again.
    world->AddTicker(engine::World::Phase::End, [] {
        WithdrawAll("Request aborted");
        S().tickerWorld = nullptr;
    });
}

curl_slist* BuildHeaders(const HttpRequestMessage& message) {
    curl_slist* list = nullptr;
    bool hasContentType = false;
    static const HttpRequestMessage::HeaderList none;
    for (const auto& [name, value] : message.headers ? *message.headers : none) {
        hasContentType = hasContentType || SameName(name, "Content-Type");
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

void ConfigureMethodAndBody(CURL* easy, const HttpRequestMessage& message) {
    static const std::vector<std::uint8_t> none;
    const auto& body = message.body ? *message.body : none;
    switch (message.method) {
        case HttpMethod::Get:
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            if (!message.body)
                return;
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "GET");
            break;
        case HttpMethod::Post:
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            break;
        case HttpMethod::Delete:
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
            if (!message.body)
                return;
            break;
        case HttpMethod::Put:
        case HttpMethod::Patch:
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, ToString(message.method));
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
// certificate store is loaded and cached here), building each transfer's
// handle and headers and reading answers therefore never take frame time; the
// frame only hands transfers over and takes the finished ones, neither of
// which takes a lock.
//
// Waking a sleeping thread is by far the dearest part of a hand-over (a
// system call and, on a virtual machine, an interrupt sent to another core),
// so the main thread wakes the network thread only when it is asleep or about
// to be: requests sent while it is awake are taken on its next turn. The wake
// is a write to an eventfd the poll watches besides libcurl's sockets: a
// counter's increment, cheaper than the write to libcurl's own wake-up socket.
// While nothing is in flight but long polls, the thread sleeps on the core the
// main thread last ran on, so that the wake that brings it work stays on that
// core instead of interrupting another; woken, it may run anywhere again.
class NetworkThread {
public:
    // libcurl and the TLS library are set up on the network thread too: the
    // frame that sends the first request only starts the thread. Until the
    // thread first sleeps, nothing wakes it, so the multi handle it makes is
    // never used before it exists.
    NetworkThread()
        : wakeUp_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), thread_([this] { Run(); }) {}

    ~NetworkThread() {
        Stop();
        if (wakeUp_ >= 0)
            close(wakeUp_);
    }

    // At process exit: the thread must be gone before libcurl and the TLS
    // library are torn down under it. A second call finds it gone.
    void Stop() {
        if (!thread_.joinable())
            return;
        stopping_.store(true, std::memory_order_seq_cst);
        WakeIfAsleep();
        thread_.join();
        ended = true;
    }

    // Set once the thread and its multi handle are gone (process exit):
    // a request destroyed later, by a static that outlives this one, has
    // nothing left to withdraw from.
    static inline bool ended = false;

    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    // Without `wake` the transfer waits for the next WakeIfAsleep (or the
    // thread's next turn).
    void Submit(HttpTransfer* transfer, bool wake) {
        incoming_.Push(transfer);
        if (wake)
            WakeIfAsleep();
    }

    // Several at once, linked newest first through `queued`.
    void SubmitChain(HttpTransfer* newest, HttpTransfer* oldest) {
        incoming_.PushChain(newest, oldest);
    }

    // The main thread no longer wants the transfer (aborted, destroyed, timed
    // out on the world clock). Whatever it still receives is dropped.
    void Withdraw(HttpTransfer* transfer, bool wake) {
        transfer->withdrawn.store(true, std::memory_order_relaxed);
        withdrawals_.store(true, std::memory_order_seq_cst);
        if (wake)
            WakeIfAsleep();
    }

    // The network thread says it is going to sleep before it looks for work a
    // last time; the main thread publishes work before it looks whether the
    // network thread sleeps. Of the two, at least one sees the other.
    void WakeIfAsleep() {
        if (asleep_.load(std::memory_order_seq_cst) &&
            asleep_.exchange(false, std::memory_order_seq_cst))
            Wake();
    }

    // Where the main thread runs now: the thread sleeps there while only the
    // main thread can bring it work.
    void NoteMainCore() {
        mainCore_.store(sched_getcpu(), std::memory_order_relaxed);
    }

    // The transfers handed back since the last call (finished, or dropped
    // once withdrawn), in the order they finished, linked through `queued`.
    HttpTransfer* TakeFinished() { return finished_.TakeAll(); }

private:
    bool WorkWaiting() const {
        return !incoming_.empty() || withdrawals_.load(std::memory_order_seq_cst) ||
               stopping_.load(std::memory_order_seq_cst);
    }

    static void StopNetworkAtExit();

    void Wake() {
        const std::uint64_t one = 1;
        if (wakeUp_ < 0 || write(wakeUp_, &one, sizeof one) != sizeof one)
            curl_multi_wakeup(multi_);
    }

    // Asleep on the main thread's core, the thread is woken there without an
    // interrupt sent to another core, and runs once the frame leaves the core
    // (a batch thread does not preempt); woken, it may run anywhere again.
    void MoveToMainCore() {
        const int core = mainCore_.load(std::memory_order_relaxed);
        if (core < 0 || core >= CPU_SETSIZE || !CPU_ISSET(core, &anywhere_))
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core, &one);
        movedToMainCore_ = pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0;
    }

    void MayRunAnywhere() {
        if (movedToMainCore_)
            pthread_setaffinity_np(pthread_self(), sizeof anywhere_, &anywhere_);
        movedToMainCore_ = false;
    }

    // libcurl shortens the wait to its own next timer.
    void Sleep() {
        curl_waitfd wakeUp{wakeUp_, CURL_WAIT_POLLIN, 0};
        curl_multi_poll(multi_, &wakeUp, wakeUp_ >= 0 ? 1 : 0, 1000, nullptr);
        if ((wakeUp.revents & CURL_WAIT_POLLIN) != 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t read = ::read(wakeUp_, &count, sizeof count);
        }
    }

    void Run() {
        // A batch thread never preempts the one running where it wakes: woken
        // by a send or by its sockets, it takes a free core or waits for the
        // frame's slice to end, so a busy machine costs an answer a little
        // latency and never the frame its time.
        sched_param batch{};
        pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
        pthread_getaffinity_np(pthread_self(), sizeof anywhere_, &anywhere_);
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // The TLS library tears itself down at exit in a handler it has just
        // registered, and handlers run last registered first: this one stops
        // the thread before that, so its connections and the library's state
        // of this thread are freed while the library still stands.
        std::atexit(StopNetworkAtExit);
        multi_ = curl_multi_init();
        while (!stopping_.load(std::memory_order_acquire)) {
            StartIncoming();
            if (withdrawals_.exchange(false, std::memory_order_seq_cst))
                DropWithdrawn();
            if (!active_.empty())
                Perform();
            // With nothing in flight but transfers that wait without a
            // time-out (a long poll), it is the main thread that wakes it.
            const bool mainThreadWakes = activeWithTimeOut_ == 0;
            if (mainThreadWakes)
                MoveToMainCore();
            asleep_.store(true, std::memory_order_seq_cst);
            if (!WorkWaiting())
                Sleep();
            asleep_.store(false, std::memory_order_relaxed);
            if (mainThreadWakes)
                MayRunAnywhere();
        }
        // Nobody takes them back any more: the pool's memory goes at exit.
        while (!active_.empty()) {
            Release(*active_.back());
            active_.pop_back();
        }
        curl_multi_cleanup(multi_);
    }

    void StartIncoming() {
        for (HttpTransfer* transfer = incoming_.TakeAll(); transfer != nullptr;) {
            HttpTransfer* next = transfer->queued;
            if (transfer->withdrawn.load(std::memory_order_relaxed))
                Complete(transfer);
            else if (Begin(*transfer))
                Activate(*transfer);
            else
                Complete(transfer);
            transfer = next;
        }
    }

    void DropWithdrawn() {
        for (std::size_t i = active_.size(); i-- > 0;)
            if (active_[i]->withdrawn.load(std::memory_order_relaxed))
                Drop(*active_[i]);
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
            HttpTransfer* transfer = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
            if (transfer == nullptr)
                continue;
            transfer->code = code;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &transfer->status);
            curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &transfer->osErrno);
            Deactivate(*transfer);
            Release(*transfer);
            Complete(transfer);
        }
    }

    bool Begin(HttpTransfer& transfer) {
        const HttpRequestMessage& message = *transfer.message;
        CURL* easy = curl_easy_init();
        transfer.easy = easy;
        if (easy == nullptr)
            return false;
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
        curl_easy_setopt(easy, CURLOPT_URL, message.url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // No redirect is followed: a 3xx is the answer. Following one would send
        // the body (credentials included) and the bearer token to another
        // address, possibly over plain HTTP.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_CAINFO, transfer.caBundle->c_str());
        // Without a CA directory libcurl keeps the parsed bundle in its cache;
        // with one it re-reads the store on every new connection (tens of ms).
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
        if (message.timeoutSeconds > 0)
            curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(message.timeoutSeconds));
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClientAccess::WriteBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpClientAccess::WriteHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
        ConfigureMethodAndBody(easy, message);
        transfer.headers = BuildHeaders(message);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            Release(transfer);
            return false;
        }
        transfer.started = true;
        return true;
    }

    void Activate(HttpTransfer& transfer) {
        transfer.activeIndex = active_.size();
        active_.push_back(&transfer);
        if (transfer.message->timeoutSeconds > 0)
            ++activeWithTimeOut_;
    }

    void Deactivate(HttpTransfer& transfer) {
        if (transfer.message->timeoutSeconds > 0)
            --activeWithTimeOut_;
        HttpTransfer* moved = active_.back();
        active_[transfer.activeIndex] = moved;
        moved->activeIndex = transfer.activeIndex;
        active_.pop_back();
    }

    // Stops a transfer in flight and hands it back.
    void Drop(HttpTransfer& transfer) {
        Deactivate(transfer);
        Release(transfer);
        Complete(&transfer);
    }

    void Release(HttpTransfer& transfer) {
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

    // Hands the transfer back; the thread no longer touches it.
    void Complete(HttpTransfer* transfer) { finished_.Push(transfer); }

    // Made on the network thread; the main thread reads it only once it saw
    // the thread asleep.
    CURLM* multi_ = nullptr;

    // Made before the thread starts; written by the main thread to wake it.
    const int wakeUp_;
    std::atomic<int> mainCore_{-1};

    HandOverList incoming_;
    HandOverList finished_;
    std::atomic<bool> withdrawals_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> asleep_{false};

    // The network thread's own: the transfers on the multi handle; the cores
    // it may run on, and whether it sleeps on the main thread's instead.
    std::vector<HttpTransfer*> active_;
    std::size_t activeWithTimeOut_ = 0;
    cpu_set_t anywhere_{};
    bool movedToMainCore_ = false;

    // Last, so that everything above exists when the thread starts.
    std::thread thread_;
};

bool networkStarted = false;

// Started with the first transfer; ends at process exit.
NetworkThread& Network() {
    static NetworkThread network;
    networkStarted = true;
    return network;
}

// Whichever of this and the static's destructor comes first stops the thread.
void NetworkThread::StopNetworkAtExit() {
    if (!NetworkThread::ended)
        Network().Stop();
}

// A frame's hand-overs (50 sends in one frame, aborts among them) go without
// a wake; the frame's render phase (or the next frame's start) hands its sends
// over in one exchange and wakes the thread once for all of them, and only if
// it sleeps. A wake is a system call and, to another core, an interrupt: one
// early in the frame would also find the thread asleep again by the time the
// rest follow. Without a world every hand-over wakes it.
bool WakeNow() {
    ClientState& s = S();
    if (s.tickerWorld == nullptr)
        return true;
    s.wakeOwed = true;
    return false;
}

void WakeForTheFrame() {
    ClientState& s = S();
    if (s.pendingNewest != nullptr) {
        Network().SubmitChain(s.pendingNewest, s.pendingOldest);
        s.pendingNewest = s.pendingOldest = nullptr;
    }
    if (s.wakeOwed) {
        s.wakeOwed = false;
        Network().WakeIfAsleep();
    }
}

// Takes a transfer off the main thread's list and out of its request; the
// network thread hands it back in its own time.
HttpRequest* Forget(HttpTransfer* transfer) {
    HttpRequest* request = transfer->request;
    Unregister(transfer);
    HttpClientAccess::Attach(request, nullptr);
    transfer->request = nullptr;
    Network().Withdraw(transfer, WakeNow());
    return request;
}

void WithdrawAll(const char* reason) {
    while (S().first != nullptr)
        HttpClientAccess::Fail(Forget(S().first), reason);
    if (networkStarted && !NetworkThread::ended)
        WakeForTheFrame();
}

// A new world starts with no transfers and the default settings; the requests
// of the old world went with its routines.
engine::StaticReset reset{[] {
    ClientState& s = S();
    WithdrawAll("Request aborted");
    s.tickerWorld = nullptr;
    s.tickerId = 0;
    s.wakeOwed = false;
    s.caBundle.clear();
    s.caBundleLoaded = false;
    s.sharedCaBundle.reset();
    s.earliestTimeOut = kNoTimeOut;
}};

// Fills the request from its finished transfer, on the main thread.
void Deliver(HttpRequest* request, HttpTransfer& transfer) {
    if (!transfer.started) {
        HttpClientAccess::Fail(request, "Unable to start the transfer");
        return;
    }
    HttpClientAccess::Deliver(request, transfer);
    if (transfer.code == CURLE_OK)
        HttpClientAccess::Succeed(request, transfer.status);
    else
        HttpClientAccess::Fail(request, TransportErrorText(transfer.code, transfer.osErrno,
                                                           transfer.errorBuffer));
}

// When a transfer sent at `startedAt` with `timeout` seconds times out.
double TimeOutAt(double startedAt, int timeout) {
    return timeout > 0 ? startedAt + timeout : kNoTimeOut;
}

void ExpireByWorldClock() {
    if (engine::World::Current() == nullptr)
        return;
    ClientState& s = S();
    const double now = engine::Time::realtimeSinceStartup();
    // A microsecond early, so that rounding in the sum never lets a due
    // time-out wait for the next frame.
    if (now < s.earliestTimeOut - 1e-6)
        return;
    double earliest = kNoTimeOut;
    for (HttpTransfer* transfer = s.first; transfer != nullptr;) {
        HttpTransfer* next = transfer->next;
        const int timeout = transfer->message->timeoutSeconds;
        if (timeout > 0 && now - transfer->startedAt >= timeout)
            HttpClientAccess::Fail(Forget(transfer),
                                   TransportErrorText(CURLE_OPERATION_TIMEDOUT, 0, nullptr));
        else
            earliest = std::min(earliest, TimeOutAt(transfer->startedAt, timeout));
        transfer = next;
    }
    s.earliestTimeOut = earliest;
}

const std::shared_ptr<const std::string>& SharedCaBundle() {
    ClientState& s = S();
    if (!s.sharedCaBundle)
        s.sharedCaBundle = std::make_shared<const std::string>(HttpClient::caBundle());
    return s.sharedCaBundle;
}

}  // namespace

void HttpClient::SetCaBundle(std::string path) {
    ClientState& s = S();
    s.caBundle = std::move(path);
    s.caBundleLoaded = true;
    s.sharedCaBundle.reset();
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
    ClientState& s = S();
    HttpTransfer* transfer = s.pool.Take();
    transfer->request = request;
    transfer->startedAt = engine::Time::realtimeSinceStartup();
    transfer->message = HttpClientAccess::Message(*request);
    transfer->caBundle = SharedCaBundle();
    s.earliestTimeOut = std::min(
        s.earliestTimeOut, TimeOutAt(transfer->startedAt, transfer->message->timeoutSeconds));
    HttpClientAccess::Attach(request, transfer);
    Register(transfer);
    // The thread starts with the first send even when its hand-over waits for
    // the frame, so that a driver that only polls (no frames) has it too.
    NetworkThread& network = Network();
    if (WakeNow()) {
        network.Submit(transfer, true);
        return;
    }
    transfer->queued = s.pendingNewest;
    s.pendingNewest = transfer;
    if (s.pendingOldest == nullptr)
        s.pendingOldest = transfer;
}

void HttpClient::Cancel(HttpRequest* request, const char* reason) {
    if (NetworkThread::ended)
        return;
    HttpTransfer* transfer = HttpClientAccess::AttachedTransfer(*request);
    if (transfer == nullptr)
        return;
    Forget(transfer);
    if (reason != nullptr)
        HttpClientAccess::Fail(request, reason);
}

void HttpClient::Poll() {
    if (!networkStarted || NetworkThread::ended)
        return;
    Network().NoteMainCore();
    WakeForTheFrame();
    ClientState& s = S();
    for (HttpTransfer* transfer = Network().TakeFinished(); transfer != nullptr;) {
        HttpTransfer* next = transfer->queued;
        // A transfer withdrawn before it came back is no longer anyone's.
        if (HttpRequest* request = transfer->request) {
            Unregister(transfer);
            HttpClientAccess::Attach(request, nullptr);
            transfer->request = nullptr;
            Deliver(request, *transfer);
        }
        s.pool.Return(transfer);
        transfer = next;
    }
    if (S().count > 0)
        ExpireByWorldClock();
}

std::size_t HttpClient::activeTransfers() {
    return S().count;
}

std::size_t HttpClient::activeTransfersWithTimeOut() {
    std::size_t count = 0;
    for (const HttpTransfer* transfer = S().first; transfer != nullptr; transfer = transfer->next)
        if (transfer->message->timeoutSeconds > 0)
            ++count;
    return count;
}

}  // namespace device
