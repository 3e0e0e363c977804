#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "localserver/ReceivedRequest.h"
#include "localserver/ServerAnswer.h"

namespace localserver {

// Answers in the shapes the client reads: a JSON body, or the error object
// {"error": code, "message": text} with nothing after its closing brace.
class JsonAnswer {
public:
    static ServerAnswer Ok(const nlohmann::ordered_json& body, int status = 200);
    static ServerAnswer Error(int status, const std::string& code, const std::string& message);
    static ServerAnswer Unauthorized();
    static ServerAnswer NotFound(const std::string& what);
    static ServerAnswer BadBody();

    // The request's body as a JSON value. No body and an empty body both read
    // as an empty object; text that is not JSON reads as none.
    static std::optional<nlohmann::json> Body(const ReceivedRequest& request);
    // A text member of an object body, or "" when missing or not text.
    static std::string Text(const nlohmann::json& body, const char* key);
    // A member of the query ("a=1&b=2"), percent-decoded; "" when absent.
    static std::string Query(const ReceivedRequest& request, const std::string& key);
    // The page asked for with "page=N" (1 when absent or not a number).
    static int PageNumber(const ReceivedRequest& request);
    // One page of a list: {"page", "per_page", "pages", "total_items", "items"}.
    static nlohmann::ordered_json Page(const nlohmann::ordered_json& all, int page,
                                       int perPage = 20);
};

}  // namespace localserver
