#include "localserver/HttpsServer.h"

// A client opening many connections at once (a frame's worth of requests) must
// not overflow the listen queue: an overflowed connect waits a whole second
// for its retry.
#define CPPHTTPLIB_LISTEN_BACKLOG 128
#include <httplib.h>

#include <chrono>

#include "localserver/LoopbackCertificate.h"

namespace localserver {

namespace {

ReceivedRequest ToReceived(const httplib::Request& req) {
    ReceivedRequest received;
    received.method = req.method;
    const std::string& target = req.target.empty() ? req.path : req.target;
    const size_t question = target.find('?');
    received.path = target.substr(0, question);
    if (question != std::string::npos)
        received.query = target.substr(question + 1);
    for (const auto& [name, value] : req.headers)
        received.headers.emplace_back(name, value);
    received.body = req.body;
    return received;
}

ServerAnswer NotFound(const ReceivedRequest& request) {
    return ServerAnswer::Json(
        404, "{\"error\": \"not_found\", \"message\": \"No route for " + request.Line() + "\"}");
}

// A time-out fault keeps the request unanswered this long (or until the server
// stops): longer than any client waits.
constexpr double kTimeOutFaultSeconds = 30;

// What a failing server or the proxy in front of it sends.
constexpr const char* kTruncatedJson = "{\"id\": \"5d0c2a4e\", \"items\": [{\"id\": \"";
constexpr const char* kBrokenJson =
    "<html><head><title>502 Bad Gateway</title></head><body>Bad Gateway</body></html>";

}  // namespace

HttpsServer::HttpsServer(bool keepAlive) {
    const LoopbackCertificate& certificate = LoopbackCertificate::Shared();
    server_ = std::make_unique<httplib::SSLServer>(certificate.serverCertificate(),
                                                   certificate.serverKey());
    // An idle keep-alive connection holds a worker until its time-out, and
    // Stop waits for it; without keep-alive every answer says
    // "Connection: close" and Stop returns at once.
    server_->set_keep_alive_max_count(keepAlive ? 1000 : 1);
    server_->set_keep_alive_timeout(1);
    // Headers and body go out as separate writes: without this, Nagle's
    // algorithm and the peer's delayed ACK hold every small answer ~40 ms.
    server_->set_tcp_nodelay(true);
    server_->set_read_timeout(5);
    server_->set_write_timeout(5);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        Serve(&req, &res);
    };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->Put(".*", handler);
    server_->Patch(".*", handler);
    server_->Delete(".*", handler);
    server_->Options(".*", handler);
}

HttpsServer::~HttpsServer() {
    Stop();
}

const std::string& HttpsServer::caFile() {
    return LoopbackCertificate::Shared().caFile();
}

bool HttpsServer::Start(int port) {
    if (thread_.joinable())
        return true;
    if (!server_->is_valid())
        return false;
    {
        std::lock_guard<std::mutex> lock(stopMutex_);
        stopping_ = false;
    }
    if (port == 0)
        port_ = server_->bind_to_any_port("127.0.0.1");
    else
        port_ = server_->bind_to_port("127.0.0.1", port) ? port : -1;
    if (port_ <= 0)
        return false;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // The library has no ready signal: poll until its loop runs.
    for (int i = 0; i < 5000 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server_->is_running();
}

void HttpsServer::Stop() {
    {
        std::lock_guard<std::mutex> lock(stopMutex_);
        stopping_ = true;
    }
    stopSignal_.notify_all();
    if (server_)
        server_->stop();
    if (thread_.joinable())
        thread_.join();
}

bool HttpsServer::running() const {
    return server_ && server_->is_running();
}

std::string HttpsServer::baseUrl() const {
    return "https://127.0.0.1:" + std::to_string(port_);
}

std::shared_ptr<AnswerGate> HttpsServer::Hold(std::string method, std::string pattern) {
    auto gate = std::make_shared<AnswerGate>();
    holds_.Add(std::move(method), std::move(pattern), [gate](const ReceivedRequest&) {
        ServerAnswer held;
        held.gate = gate;
        return held;
    });
    return gate;
}

void HttpsServer::Unhold(std::string_view method, std::string_view pattern) {
    holds_.Remove(method, pattern);
}

void HttpsServer::ClearHolds() {
    holds_.Clear();
}

bool HttpsServer::stopping() const {
    std::lock_guard<std::mutex> lock(stopMutex_);
    return stopping_;
}

bool HttpsServer::PassGate(const std::shared_ptr<AnswerGate>& gate) const {
    return !gate || gate->Pass([this] { return stopping(); });
}

bool HttpsServer::Pause(double seconds) {
    std::unique_lock<std::mutex> lock(stopMutex_);
    return !stopSignal_.wait_for(lock, std::chrono::duration<double>(seconds),
                                 [this] { return stopping_; });
}

void HttpsServer::SetFaults(std::optional<FaultSettings> settings) {
    faults_ = settings ? std::make_unique<FaultPlan>(*settings) : nullptr;
}

void HttpsServer::AnswerWithFault(FaultKind fault, void* rawResponse) {
    auto& res = *static_cast<httplib::Response*>(rawResponse);
    switch (fault) {
        case FaultKind::None:
            return;
        case FaultKind::ServerError:
            res.status = 500;
            res.set_content(
                "{\"error\": \"internal_error\", \"message\": \"Something went wrong.\"}",
                "application/json");
            return;
        case FaultKind::Unavailable:
            res.status = 503;
            return;
        case FaultKind::TimeOut: {
            // Held on purpose: a test's clock may run on towards the
            // client's own time-out meanwhile.
            const AnswerGate::Holding held;
            Pause(kTimeOutFaultSeconds);
            res.status = 503;
            return;
        }
        case FaultKind::DroppedConnection: {
            // Promise the whole body, deliver half, then hang up.
            auto body = std::make_shared<std::string>(kTruncatedJson);
            res.set_content_provider(body->size(), "application/json",
                                     [body](size_t, size_t, httplib::DataSink& sink) {
                                         sink.write(body->data(), body->size() / 2);
                                         return false;
                                     });
            return;
        }
        case FaultKind::TruncatedJson:
            res.status = 200;
            res.set_content(kTruncatedJson, "application/json");
            return;
        case FaultKind::BrokenJson:
            res.status = 200;
            res.set_content(kBrokenJson, "application/json");
            return;
    }
}

void HttpsServer::Serve(const void* rawRequest, void* rawResponse) {
    const auto& req = *static_cast<const httplib::Request*>(rawRequest);
    auto& res = *static_cast<httplib::Response*>(rawResponse);
    ReceivedRequest received = ToReceived(req);
    const FaultKind fault =
        faults_ ? faults_->Next(received.method, received.path) : FaultKind::None;
    if (fault != FaultKind::None)
        received.fault = ToString(fault);
    log_.Record(received);
    if (fault != FaultKind::None) {
        AnswerWithFault(fault, &res);
        return;
    }

    ReceivedRequest holdProbe = received;
    if (std::optional<ServerAnswer> hold = holds_.Dispatch(holdProbe); hold && !PassGate(hold->gate)) {
        res.status = 503;
        return;
    }
    std::optional<ServerAnswer> routed = router_.Dispatch(received);
    ServerAnswer answer = routed ? std::move(*routed) : NotFound(received);
    if (!PassGate(answer.gate) || (answer.delaySeconds > 0 && !Pause(answer.delaySeconds))) {
        res.status = 503;
        return;
    }
    res.status = answer.status;
    for (const auto& [name, value] : answer.headers)
        res.set_header(name, value);
    if (answer.dropConnection) {
        // Promise the whole body, deliver half, then hang up.
        auto body =
            std::make_shared<std::string>(answer.body.empty() ? std::string(64, 'x') : answer.body);
        res.set_content_provider(body->size(), answer.contentType,
                                 [body](size_t, size_t, httplib::DataSink& sink) {
                                     sink.write(body->data(), body->size() / 2);
                                     return false;
                                 });
        return;
    }
    if (!answer.body.empty() || answer.status != 204)
        res.set_content(answer.body, answer.contentType);
}

}  // namespace localserver
