#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace localserver {

class AnswerGate;

// What the server sends back for one request.
struct ServerAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    // Seconds to wait before answering (the wait ends early when the server stops).
    double delaySeconds = 0;
    // Announce the whole body, send half of it, then close the connection.
    bool dropConnection = false;
    // When set, the answer waits until the gate lets it through (the wait
    // ends with a 503 when the server stops).
    std::shared_ptr<AnswerGate> gate;

    static ServerAnswer Json(int status, std::string body) {
        ServerAnswer answer;
        answer.status = status;
        answer.body = std::move(body);
        return answer;
    }
};

}  // namespace localserver
