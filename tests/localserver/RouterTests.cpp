/*
 * Checks how the router chooses a handler for a method and path, and which route wins when several
 * fit. The handlers answer with different status codes, so the code shows which of them ran.
 */
#include <gtest/gtest.h>

#include "localserver/Router.h"

namespace {

using localserver::ReceivedRequest;
using localserver::Router;
using localserver::ServerAnswer;

ReceivedRequest Request(std::string method, std::string path) {
    ReceivedRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    return request;
}

Router::Handler Answer(int status) {
    return [status](const ReceivedRequest&) { return ServerAnswer::Json(status, ""); };
}

TEST(Router, MatchesSegmentsParametersAndTheRest) {
    Router router;
    router.Add("GET", "/games/{id}/question",
               [](const ReceivedRequest& r) { return ServerAnswer::Json(200, r.params.at("id")); });
    router.Add("*", "/files/*", Answer(202));

    // The encoded slash does not split the segment: the path still has three parts, and the
    // parameter arrives decoded as "a/b".
    auto question = Request("GET", "/games/a%2Fb/question");
    EXPECT_EQ(router.Dispatch(question)->body, "a/b");
    // The star as method takes DELETE, and the star at the end takes all three remaining segments.
    auto file = Request("DELETE", "/files/x/y/z");
    EXPECT_EQ(router.Dispatch(file)->status, 202);

    // Wrong method, one segment too few, one too many.
    for (auto miss : {Request("POST", "/games/1/question"), Request("GET", "/games/1"),
                      Request("GET", "/games/1/question/extra")}) {
        SCOPED_TRACE(miss.Line());
        EXPECT_FALSE(router.Dispatch(miss).has_value());
    }
}

TEST(Router, LaterRoutesStandInFrontAndTheSameRouteIsReplaced) {
    Router router;
    router.Add("*", "/*", Answer(200));
    router.Add("GET", "/store", Answer(503));
    auto store = Request("GET", "/store");
    EXPECT_EQ(router.Dispatch(store)->status, 503);
    // Adding the same method and pattern again replaces the handler. Had 503 merely been covered,
    // the removal below would bring it back in place of the catch-all's 200.
    router.Add("GET", "/store", Answer(409));
    EXPECT_EQ(router.Dispatch(store)->status, 409);
    router.Remove("GET", "/store");
    EXPECT_EQ(router.Dispatch(store)->status, 200);
}

}  // namespace
