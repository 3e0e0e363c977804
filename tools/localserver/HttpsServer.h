#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "localserver/AnswerGate.h"
#include "localserver/FaultPlan.h"
#include "localserver/RequestLog.h"
#include "localserver/Router.h"

namespace httplib {
class SSLServer;
}

namespace localserver {

// An HTTPS server on 127.0.0.1 at a free port, with the run's loopback
// certificate. Every request is written to log() first, then answered by the
// router (unrouted requests get 404 {"error": "not_found", ...}). Answers may
// be delayed or cut off mid-body (ServerAnswer). Requests are served on the
// server's own threads, so handlers must be thread-safe.
//
// A server set to fail now and then (SetFaults) answers a share of the
// requests with a fault instead, leaving them unhandled.
//
// Connections are closed after each answer unless keepAlive is asked for
// (then Stop may wait up to a second for idle connections).
class HttpsServer {
public:
    explicit HttpsServer(bool keepAlive = false);
    ~HttpsServer();
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    // Binds to port (0: a free one), starts listening in a thread and returns
    // once the server accepts connections. False when it could not.
    bool Start(int port = 0);
    void Stop();
    bool running() const;

    int port() const { return port_; }
    // "https://127.0.0.1:<port>", no trailing slash.
    std::string baseUrl() const;
    // The CA that clients must trust to talk to this server.
    static const std::string& caFile();

    Router& router() { return router_; }
    // Requests with this verb and path pattern (as the router's) are logged,
    // then wait unanswered until the gate lets them through; only then are
    // they routed, so the answer reflects the state at release. Holding the
    // same route again returns a new gate in place of the old one.
    std::shared_ptr<AnswerGate> Hold(std::string method, std::string pattern);
    void Unhold(std::string_view method, std::string_view pattern);
    void ClearHolds();
    RequestLog& log() { return log_; }
    // From now on a share of the requests fails (see FaultPlan) instead of
    // being answered; none clears it. Set it before Start.
    void SetFaults(std::optional<FaultSettings> settings);

private:
    void AnswerWithFault(FaultKind fault, void* response);
    void Serve(const void* request, void* response);
    // Waits up to seconds; false when the server began stopping meanwhile.
    bool Pause(double seconds);
    bool stopping() const;
    // False when the server began stopping while the request was held.
    bool PassGate(const std::shared_ptr<AnswerGate>& gate) const;

    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    Router router_;
    Router holds_;
    RequestLog log_;
    std::unique_ptr<FaultPlan> faults_;
    mutable std::mutex stopMutex_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;
};

}  // namespace localserver
