#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "localserver/HttpsServer.h"
#include "localserver/ReceivedRequest.h"
#include "localserver/ServerAnswer.h"

namespace testsupport {

using localserver::ReceivedRequest;
using localserver::ServerAnswer;
using localserver::AnswerGate;

// A loopback HTTPS server whose answers a test scripts per route, and which
// reads back every request it received. Paths in scripts are router patterns
// ("/games/{id}", "/*"). Requests no script matches are answered 200 "{}".
//
// The client trusts the server through its CA-bundle setting (TrustInClient,
// after the world exists), never by turning verification off.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string baseUrl() const { return server_.baseUrl(); }
    static const std::string& caFile() { return localserver::HttpsServer::caFile(); }
    void TrustInClient() const;

    // Every request with this verb and path gets this answer.
    void Script(std::string method, std::string path, ServerAnswer answer);
    // One answer per request, in order; the last one repeats.
    void ScriptSequence(std::string method, std::string path, std::vector<ServerAnswer> answers);
    // The answer to requests that match no script.
    void ScriptDefault(ServerAnswer answer);
    // Requests with this verb and path wait unanswered until the test lets
    // them through the returned gate (see AnswerGate); then the route's
    // script answers. Use it for every answer a test needs to stay pending.
    std::shared_ptr<AnswerGate> Hold(std::string method, std::string path);
    // Script and Hold in one.
    std::shared_ptr<AnswerGate> ScriptHeld(std::string method, std::string path, ServerAnswer answer);
    // Drops every script and every hold (held requests stay held by their gate).
    void ClearScripts();

    std::vector<ReceivedRequest> requests() const { return server_.log().All(); }
    std::size_t requestCount() const { return server_.log().Count(); }
    std::vector<ReceivedRequest> RequestsTo(std::string_view method, std::string_view path) const {
        return server_.log().Matching(method, path);
    }
    void ClearRequests() { server_.log().Clear(); }

    localserver::HttpsServer& server() { return server_; }

private:
    mutable localserver::HttpsServer server_;
};

}  // namespace testsupport
