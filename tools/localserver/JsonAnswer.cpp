/*
 * Builds JSON answers and reads the values that handlers need from a request. Error answers all
 * pass through Error, which keeps their shape the same, and ordered_json keeps members in the
 * order written. Malformed input is reported through return values: none for a bad body, an empty
 * string or a default elsewhere.
 */
#include "localserver/JsonAnswer.h"

#include <algorithm>
#include <sstream>

#include "localserver/Router.h"

namespace localserver {

ServerAnswer JsonAnswer::Ok(const nlohmann::ordered_json& body, int status) {
    return ServerAnswer::Json(status, body.dump());
}

ServerAnswer JsonAnswer::Error(int status, const std::string& code, const std::string& message) {
    nlohmann::ordered_json body = {{"error", code}, {"message", message}};
    return ServerAnswer::Json(status, body.dump());
}

ServerAnswer JsonAnswer::Unauthorized() {
    return Error(401, "unauthorized", "A valid access token is needed.");
}

ServerAnswer JsonAnswer::NotFound(const std::string& what) {
    return Error(404, "not_found", what + " was not found.");
}

ServerAnswer JsonAnswer::BadBody() {
    return Error(400, "invalid_body", "The request body is not valid JSON.");
}

std::optional<nlohmann::json> JsonAnswer::Body(const ReceivedRequest& request) {
    if (request.body.find_first_not_of(" \t\r\n") == std::string::npos)
        return nlohmann::json::object();
    nlohmann::json parsed = nlohmann::json::parse(request.body, nullptr, false);
    if (parsed.is_discarded())
        return std::nullopt;
    return parsed;
}

// The type check comes first because find and get are then never used on a value of the wrong
// kind.
std::string JsonAnswer::Text(const nlohmann::json& body, const char* key) {
    if (!body.is_object())
        return {};
    auto member = body.find(key);
    return member != body.end() && member->is_string() ? member->get<std::string>() : std::string();
}

// The first match wins: "page=2&page=3" gives "2". Names are compared as sent, before any
// decoding, and a bare "page" gives an empty string.
std::string JsonAnswer::Query(const ReceivedRequest& request, const std::string& key) {
    std::stringstream members(request.query);
    std::string member;
    while (std::getline(members, member, '&')) {
        const size_t equals = member.find('=');
        if (member.substr(0, equals) == key)
            return equals == std::string::npos ? std::string()
                                               : Router::DecodeSegment(member.substr(equals + 1));
    }
    return {};
}

int JsonAnswer::PageNumber(const ReceivedRequest& request) {
    const std::string text = Query(request, "page");
    int page = 1;
    try {
        page = text.empty() ? 1 : std::stoi(text);
    } catch (const std::exception&) {
        // Covers text without a leading number and numbers too large for int. Zero and negative
        // pages are raised to 1 below.
        page = 1;
    }
    return std::max(1, page);
}

nlohmann::ordered_json JsonAnswer::Page(const nlohmann::ordered_json& all, int page, int perPage) {
    const int total = static_cast<int>(all.size());
    // Rounds up: 41 items at 20 per page make 3 pages. An empty list still counts as one page;
    // perPage must not be zero.
    const int pages = std::max(1, (total + perPage - 1) / perPage);
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    // Page 3 of those 41 items covers index 40 alone; a page past the end gives no items but keeps
    // the number asked for.
    for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i)
        items.push_back(all[static_cast<size_t>(i)]);
    return {{"page", page},
            {"per_page", perPage},
            {"pages", pages},
            {"total_items", total},
            {"items", items}};
}

}  // namespace localserver
