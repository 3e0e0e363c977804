/*
 * Turns test scripts into router entries whose handlers return a prepared answer whatever the
 * request holds. A catch-all route is added before the server starts, and again after a clear, so
 * unmatched requests still get an answer. Sequences keep their position in an object shared by the
 * handler's copies, while holds are kept by the server apart from the routes.
 */
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "device/HttpClient.h"

namespace testsupport {

namespace {
// Hands out a scripted sequence one answer per request; the last repeats.
class AnswerSequence {
public:
    explicit AnswerSequence(std::vector<ServerAnswer> answers) : answers_(std::move(answers)) {}
    ServerAnswer Next() {
        // Choosing the index and advancing it happen under one lock, so two simultaneous requests
        // can't take the same step.
        std::lock_guard<std::mutex> lock(mutex_);
        if (answers_.empty())
            return ServerAnswer::Json(200, "{}");
        // With two answers the index runs 0, 1, 1, 1: next_ stops at the size, and the last entry
        // is served from then on.
        const size_t index = next_ < answers_.size() ? next_++ : answers_.size() - 1;
        return answers_[index];
    }

private:
    std::mutex mutex_;
    std::vector<ServerAnswer> answers_;
    size_t next_ = 0;
};
}  // namespace

LoopbackServer::LoopbackServer() {
    ScriptDefault(ServerAnswer::Json(200, "{}"));
    // ADD_FAILURE marks the test failed but doesn't leave the constructor, so the object exists
    // even without a running server.
    if (!server_.Start())
        ADD_FAILURE() << "the loopback HTTPS server did not start";
}

LoopbackServer::~LoopbackServer() {
    server_.Stop();
}

void LoopbackServer::TrustInClient() const {
    device::HttpClient::SetCaBundle(caFile());
}

void LoopbackServer::Script(std::string method, std::string path, ServerAnswer answer) {
    server_.router().Add(std::move(method), std::move(path),
                         [answer](const ReceivedRequest&) { return answer; });
}

void LoopbackServer::ScriptSequence(std::string method, std::string path,
                                    std::vector<ServerAnswer> answers) {
    // Shared because the handler may be copied; copies holding the sequence by value would each
    // start again at the first answer.
    auto sequence = std::make_shared<AnswerSequence>(std::move(answers));
    server_.router().Add(std::move(method), std::move(path),
                         [sequence](const ReceivedRequest&) { return sequence->Next(); });
}

void LoopbackServer::ScriptDefault(ServerAnswer answer) {
    // Added as the route of lowest standing: it stays first in the list.
    server_.router().Add("*", "/*", [answer](const ReceivedRequest&) { return answer; });
}

std::shared_ptr<AnswerGate> LoopbackServer::Hold(std::string method, std::string path) {
    return server_.Hold(std::move(method), std::move(path));
}

std::shared_ptr<AnswerGate> LoopbackServer::ScriptHeld(std::string method, std::string path,
                                                       ServerAnswer answer) {
    // Method and path are copied here since Hold still needs them; moving them in this call would
    // leave Hold with unspecified strings.
    Script(method, path, std::move(answer));
    return Hold(std::move(method), std::move(path));
}

void LoopbackServer::ClearScripts() {
    server_.router().Clear();
    server_.ClearHolds();
    // Clear() removed the catch-all too, so it goes back in before any new script and is first in
    // the list again.
    ScriptDefault(ServerAnswer::Json(200, "{}"));
}

}  // namespace testsupport
