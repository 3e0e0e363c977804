/*
 * Checks that FaultPlan picks the same faults again for the same seed, and that HttpsServer
 * applies them before any route runs. Most tests question a plan directly, without a server; the
 * last sends real HTTPS requests and compares what the client reads for each fault. A plan moves
 * on with each call to Next, so the order of requests of one kind matters, while their ids and the
 * requests of other kinds in between do not.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "device/HttpClient.h"
#include "device/HttpRequest.h"
#include "localserver/FaultPlan.h"
#include "localserver/HttpsServer.h"
#include "support/TestWorld.h"

namespace {

using localserver::FaultKind;
using localserver::FaultPlan;
using localserver::FaultSettings;

// Takes the plan by reference because each call advances it: a second call continues where the
// first stopped.
std::vector<FaultKind> Fates(FaultPlan& plan, const std::vector<std::string>& paths) {
    std::vector<FaultKind> fates;
    for (const std::string& path : paths)
        fates.push_back(plan.Next("GET", path));
    return fates;
}

TEST(FaultPlanTest, ASeedFailsTheSameRequestsWhateverTheIdsAndTheInterleaving) {
    std::vector<std::string> games, users;
    for (int i = 0; i < 200; ++i) {
        games.push_back("/games/" + std::to_string(10000000 + i) + "/question");
        users.push_back("/users/a1b2c3d4-" + std::to_string(i) + "/state");
    }
    FaultPlan first({.seed = 11, .share = 0.3});
    const std::vector<FaultKind> gameFates = Fates(first, games);
    const std::vector<FaultKind> userFates = Fates(first, users);

    // Another run: other ids, the two kinds of request taking turns.
    FaultPlan again({.seed = 11, .share = 0.3});
    // The first plan saw all the game requests and then all the user requests; here they
    // alternate. Equal fates therefore require a separate sequence for each kind of request, with
    // "/games/10000000/question" and "/games/9f8e7d6c5b0/question" counted as one kind.
    std::vector<FaultKind> gamesAgain, usersAgain;
    for (int i = 0; i < 200; ++i) {
        gamesAgain.push_back(again.Next("GET", "/games/9f8e7d6c5b" + std::to_string(i) + "/question"));
        usersAgain.push_back(again.Next("GET", "/users/ffff0000-" + std::to_string(i) + "/state"));
    }
    EXPECT_EQ(gamesAgain, gameFates);
    EXPECT_EQ(usersAgain, userFates);

    // At a share of 0.3 over 200 requests, two seeds agreeing throughout by chance is practically
    // impossible.
    FaultPlan otherSeed({.seed = 12, .share = 0.3});
    EXPECT_NE(Fates(otherSeed, games), gameFates);
}

TEST(FaultPlanTest, AboutTheShareFailsAndEveryKindOfFaultComesUp) {
    for (const double share : {0.0, 0.2, 1.0}) {
        SCOPED_TRACE(share);
        FaultPlan plan({.seed = 3, .share = share});
        int failed = 0;
        std::set<FaultKind> kinds;
        constexpr int kRequests = 3000;
        for (int i = 0; i < kRequests; ++i) {
            // The method and path never change, so the fates differ only by the request's place in
            // the sequence.
            const FaultKind fate = plan.Next("POST", "/games/guess");
            failed += fate != FaultKind::None ? 1 : 0;
            kinds.insert(fate);
        }
        // The tolerance is 90 requests: a share of 0.2 expects 600 failures and accepts 510 to
        // 690.
        EXPECT_NEAR(failed, share * kRequests, kRequests * 0.03);
        if (share > 0) {
            // There are six faults, and None joins them as a seventh when some requests pass. A
            // share of 0 is left out because no fault need come up.
            EXPECT_EQ(kinds.size(), share < 1 ? 7u : 6u);  // every fault (and none)
        }
    }
}

// Shortened hexadecimal ids fold as well as full ones, while "me-1" and file names stay. The root
// and the empty path come back unchanged.
TEST(FaultPlanTest, TheShapeOfAPathFoldsItsIdsOnly) {
    EXPECT_EQ(FaultPlan::Shape("/games/0f2b5c0b-b0f1-cfb0-8d53-2a5f7906032a/guess"),
              "/games/{}/guess");
    EXPECT_EQ(FaultPlan::Shape("/users/me-1/state"), "/users/me-1/state");
    EXPECT_EQ(FaultPlan::Shape("/images/topics/spc.png"), "/images/topics/spc.png");
    EXPECT_EQ(FaultPlan::Shape("/tournaments/7a1b2c3d-4e5f/leaderboard"),
              "/tournaments/{}/leaderboard");
    EXPECT_EQ(FaultPlan::Shape("/"), "/");
    EXPECT_EQ(FaultPlan::Shape(""), "");
}

// Every request of a server that always fails is logged with its fault and
// never reaches the routes; the client sees each kind as the failure it is.
TEST(FaultPlanTest, AFailedRequestIsLoggedWithItsFaultAndNeverHandled) {
    testsupport::TestWorld world;
    localserver::HttpsServer server;
    server.SetFaults(FaultSettings{.seed = 5, .share = 1.0});
    int handled = 0;
    // Matches any method and path, so a request that slipped past the faults would raise the
    // counter.
    server.router().Add("*", "/*", [&handled](const localserver::ReceivedRequest&) {
        ++handled;
        return localserver::ServerAnswer::Json(200, "{}");
    });
    ASSERT_TRUE(server.Start());
    device::HttpClient::SetCaBundle(localserver::HttpsServer::caFile());

    std::map<std::string, std::string> seen;  // fault -> what the client read
    // Stops as soon as all six faults have been seen, and gives up after 40 requests.
    for (int i = 0; i < 40 && seen.size() < 6; ++i) {
        device::HttpRequest request(device::HttpMethod::Post,
                                    server.baseUrl() + "/ping/" + std::to_string(i));
        // Shorter than the wait of 10 below, so a timed-out request still finishes within it.
        request.SetTimeout(2);
        request.Send();
        ASSERT_TRUE(world.RunUntil([&] { return request.isDone(); }, 10));
        // The last log entry belongs to this request because each one is finished before the next
        // is sent.
        const std::string fault = server.log().All().back().fault;
        // Error statuses and transport failures give the client's error text. A damaged body still
        // arrives as a success, so its first character tells the two kinds apart: "{" for
        // truncated JSON, "<" for broken JSON.
        seen[fault] = request.responseCode() >= 400 ? request.error()
                      : request.result() == device::HttpResult::Success
                          ? "200 " + request.text().substr(0, 1)
                          : request.error();
    }
    server.Stop();
    EXPECT_EQ(handled, 0);
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen["500"], "HTTP/1.1 500 Internal Server Error");
    EXPECT_EQ(seen["503"], "HTTP/1.1 503 Service Unavailable");
    EXPECT_EQ(seen["time-out"], "Request timeout");
    EXPECT_EQ(seen["dropped connection"], "Failed to receive data");
    EXPECT_EQ(seen["truncated JSON"], "200 {");
    EXPECT_EQ(seen["broken JSON"], "200 <");
}

}  // namespace
