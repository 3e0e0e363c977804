#pragma once

#include <string>
#include <utility>
#include <vector>

namespace localserver {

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

    static ServerAnswer Json(int status, std::string body) {
        ServerAnswer answer;
        answer.status = status;
        answer.body = std::move(body);
        return answer;
    }
};

}  // namespace localserver
