#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/HttpClient.h"
#include "device/HttpRequest.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "support/LoopbackServer.h"
#include "support/TestWorld.h"

namespace {

using device::HttpMethod;
using device::HttpRequest;
using device::HttpResult;
using testsupport::LoopbackServer;
using testsupport::ReceivedRequest;
using testsupport::ServerAnswer;

class RoutineHost : public engine::Component {};

// Sends the request from a routine, as the client's code does.
engine::Routine SendAndAwait(HttpRequest* request, bool* resumed) {
    co_await request->Send();
    *resumed = true;
}

class HttpRequestTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        server.TrustInClient();
        host = engine::GameObject::Create("host")->AddComponent<RoutineHost>();
    }

    // Runs the request to its end inside a routine; false when it never ended.
    bool Run(HttpRequest& request, double maxSeconds = 10) {
        bool resumed = false;
        host->StartRoutine(SendAndAwait(&request, &resumed));
        return world.RunUntil([&] { return resumed; }, maxSeconds);
    }

    std::string Url(const std::string& path) const { return server.baseUrl() + path; }

    LoopbackServer server;
    RoutineHost* host = nullptr;
};

TEST_F(HttpRequestTest, GetIsAwaitedFromARoutineOverVerifiedHttps) {
    server.Script("GET", "/hello", ServerAnswer::Json(200, "{\"greeting\": \"hi\"}"));
    HttpRequest request(HttpMethod::Get, Url("/hello?x=1"));
    request.SetRequestHeader("Accept-Language", "en");
    request.SetRequestHeader("X-Custom", "first");
    request.SetRequestHeader("x-custom", "second");  // replaces, keeps its place
    ASSERT_TRUE(Run(request));

    EXPECT_EQ(request.result(), HttpResult::Success);
    EXPECT_EQ(request.responseCode(), 200);
    EXPECT_EQ(request.text(), "{\"greeting\": \"hi\"}");
    EXPECT_EQ(request.error(), "");
    ASSERT_EQ(request.headers().size(), 2u);
    EXPECT_EQ(request.headers()[1].second, "second");

    auto received = server.RequestsTo("GET", "/hello");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].query, "x=1");
    EXPECT_EQ(received[0].Header("X-Custom"), "second");
    EXPECT_EQ(received[0].Header("Accept-Language"), "en");
}

TEST_F(HttpRequestTest, EveryVerbSendsItsRawBody) {
    struct Case {
        HttpMethod method;
        const char* verb;
        bool withBody;
    };
    const Case cases[] = {
        {HttpMethod::Get, "GET", false},     {HttpMethod::Post, "POST", true},
        {HttpMethod::Post, "POST", false},   {HttpMethod::Put, "PUT", true},
        {HttpMethod::Patch, "PATCH", false}, {HttpMethod::Delete, "DELETE", false}};
    const std::string bytes("\x01\x00\xff{raw}", 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.verb) + (c.withBody ? " with body" : " without body"));
        server.ClearRequests();
        HttpRequest request(c.method, Url("/verbs"));
        if (c.withBody)
            request.SetBody(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        ASSERT_TRUE(Run(request));
        EXPECT_EQ(request.result(), HttpResult::Success);
        auto received = server.requests();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].method, c.verb);
        EXPECT_EQ(received[0].body, c.withBody ? bytes : "");
        // libcurl adds no content type of its own.
        EXPECT_FALSE(received[0].HasHeader("Content-Type"));
        EXPECT_FALSE(received[0].HasHeader("Expect"));
    }
}

TEST_F(HttpRequestTest, HttpErrorIsAProtocolErrorWithItsStatusLine) {
    server.Script("GET", "/down", ServerAnswer::Json(503, "{\"error\": \"maintenance\"}"));
    HttpRequest request(HttpMethod::Get, Url("/down"));
    ASSERT_TRUE(Run(request));
    EXPECT_EQ(request.result(), HttpResult::ProtocolError);
    EXPECT_EQ(request.responseCode(), 503);
    EXPECT_EQ(request.error(), "HTTP/1.1 503 Service Unavailable");
    EXPECT_EQ(request.text(), "{\"error\": \"maintenance\"}");
}

TEST_F(HttpRequestTest, ARedirectIsTheAnswerAndIsNotFollowed) {
    // Neither to the same server nor to plain HTTP: the body (credentials)
    // would be sent on to the new address.
    for (const std::string& location : {Url("/elsewhere"), std::string("http://127.0.0.1:9/x")}) {
        SCOPED_TRACE(location);
        server.ClearRequests();
        ServerAnswer moved = ServerAnswer::Json(307, "{\"moved\": true}");
        moved.headers = {{"Location", location}};
        server.Script("POST", "/users/email/login", moved);
        HttpRequest request(HttpMethod::Post, Url("/users/email/login"));
        request.SetBody(std::string("{\"password\": \"secret\"}"));
        ASSERT_TRUE(Run(request));

        EXPECT_EQ(request.result(), HttpResult::Success);
        EXPECT_EQ(request.responseCode(), 307);
        EXPECT_EQ(request.text(), "{\"moved\": true}");
        EXPECT_EQ(request.GetResponseHeader("Location"), location);
        EXPECT_EQ(server.requestCount(), 1u);
        EXPECT_TRUE(server.RequestsTo("POST", "/elsewhere").empty());
    }
}

TEST_F(HttpRequestTest, TransportFailuresHaveTheConnectionTexts) {
    ServerAnswer slow = ServerAnswer::Json(200, "{}");
    slow.gate = std::make_shared<testsupport::AnswerGate>();  // never let through
    server.Script("GET", "/slow", slow);
    ServerAnswer dropped = ServerAnswer::Json(200, std::string(4000, 'a'));
    dropped.dropConnection = true;
    server.Script("GET", "/dropped", dropped);

    // A port that was just free: nobody listens there.
    std::string closedPort;
    {
        localserver::HttpsServer gone;
        ASSERT_TRUE(gone.Start());
        closedPort = gone.baseUrl();
    }
    struct Case {
        std::string url;
        int timeout;
        const char* error;
    };
    const Case cases[] = {
        {Url("/slow"), 2, "Request timeout"},
        {Url("/dropped"), 15, "Failed to receive data"},
        {closedPort + "/x", 15, "Cannot connect to destination host"},
        {"https://no-such-host.invalid/x", 15, "Cannot resolve destination host"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        HttpRequest request(HttpMethod::Get, c.url);
        request.SetTimeout(c.timeout);
        ASSERT_TRUE(Run(request, 20));
        EXPECT_EQ(request.result(), HttpResult::ConnectionError);
        EXPECT_EQ(request.responseCode(), 0);
        EXPECT_EQ(request.error(), c.error);
    }
}

TEST_F(HttpRequestTest, TimeOutFollowsTheWorldClock) {
    ServerAnswer slow = ServerAnswer::Json(200, "{}");
    slow.gate = std::make_shared<testsupport::AnswerGate>();  // never let through
    server.Script("GET", "/slow", slow);
    HttpRequest request(HttpMethod::Get, Url("/slow"));
    request.SetTimeout(15);
    bool resumed = false;
    host->StartRoutine(SendAndAwait(&request, &resumed));
    world.RunFor(14.5);
    EXPECT_FALSE(resumed);
    world.RunFor(0.6);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(request.error(), "Request timeout");
}

// Requests with time-outs of their own, sent at different times and not in
// the order they are due, beside one answered at once: each times out at its
// own moment on the world clock, no sooner and no later than a frame after.
TEST_F(HttpRequestTest, EachTimeOutFallsDueAtItsOwnMomentOnTheWorldClock) {
    ServerAnswer held = ServerAnswer::Json(200, "{}");
    held.gate = std::make_shared<testsupport::AnswerGate>();  // never let through
    server.Script("GET", "/held", held);
    server.Script("GET", "/quick", ServerAnswer::Json(200, "{}"));
    struct Case {
        const char* path;
        double sentAt;
        int timeout;
        double dueAt;  // seconds on the world clock; 0: answered, never due
    };
    const std::vector<Case> cases = {
        {"/quick", 0, 2, 0}, {"/held", 0, 10, 10}, {"/held", 1, 3, 4}, {"/held", 2, 6, 8}};
    std::vector<std::unique_ptr<HttpRequest>> requests;
    const double start = engine::Time::realtimeSinceStartup();
    auto now = [start] { return engine::Time::realtimeSinceStartup() - start; };
    for (const Case& c : cases) {
        world.RunFor(c.sentAt - now());
        requests.push_back(std::make_unique<HttpRequest>(HttpMethod::Get, Url(c.path)));
        requests.back()->SetTimeout(c.timeout);
        requests.back()->Send();
    }
    ASSERT_TRUE(world.WaitUntil([&] { return requests[0]->isDone(); }));
    EXPECT_EQ(requests[0]->result(), HttpResult::Success);
    for (double checkAt : {3.9, 4.1, 7.9, 8.1, 9.9, 10.1}) {
        world.RunFor(checkAt - now());
        for (std::size_t i = 1; i < cases.size(); ++i) {
            SCOPED_TRACE(std::string("sent at ") + std::to_string(cases[i].sentAt) + ", checked at " +
                         std::to_string(checkAt));
            EXPECT_EQ(requests[i]->isDone(), cases[i].dueAt <= checkAt);
            if (requests[i]->isDone()) {
                EXPECT_EQ(requests[i]->error(), "Request timeout");
            }
        }
    }
}

// A driver that only polls the client, without stepping frames (a tool or a
// benchmark), still has its requests handed over and answered, the first
// request of the process included.
TEST_F(HttpRequestTest, ARequestIsAnsweredToADriverThatOnlyPolls) {
    server.Script("GET", "/polled", ServerAnswer::Json(200, "{\"polled\": true}"));
    HttpRequest request(HttpMethod::Get, Url("/polled"));
    request.Send();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!request.isDone() && std::chrono::steady_clock::now() < giveUp) {
        device::HttpClient::Poll();
        std::this_thread::yield();
    }
    ASSERT_TRUE(request.isDone());
    EXPECT_EQ(request.result(), HttpResult::Success);
    EXPECT_EQ(request.text(), "{\"polled\": true}");
}

TEST_F(HttpRequestTest, AnUntrustedServerIsRefused) {
    device::HttpClient::SetCaBundle("/etc/ssl/certs/ca-certificates.crt");
    HttpRequest request(HttpMethod::Get, Url("/hello"));
    ASSERT_TRUE(Run(request));
    EXPECT_EQ(request.result(), HttpResult::ConnectionError);
    EXPECT_EQ(request.error(), "Unable to complete SSL connection");
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HttpRequestTest, CloneResendsTheSameRequest) {
    HttpRequest original(HttpMethod::Patch, Url("/again"));
    original.SetRequestHeader("Content-Type", "application/json");
    original.SetBody(std::string_view("{\"a\": 1}"));
    original.SetTimeout(20);
    original.SetKeepResponseBody(false);
    ASSERT_TRUE(Run(original));

    std::unique_ptr<HttpRequest> copy = original.Clone();
    EXPECT_FALSE(copy->isSent());
    EXPECT_EQ(copy->timeout(), 20);
    EXPECT_FALSE(copy->keepsResponseBody());
    ASSERT_TRUE(Run(*copy));
    auto received = server.RequestsTo("PATCH", "/again");
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].body, received[0].body);
    EXPECT_EQ(received[1].Header("Content-Type"), "application/json");
    EXPECT_EQ(copy->text(), "");
}

// An address goes out whole and reads back as it was given, however its
// length lies against the storage a request keeps for it, and so does the
// address of a clone.
TEST_F(HttpRequestTest, AnAddressOfAnyLengthGoesOutWholeAndSoDoesItsClones) {
    server.Script("GET", "/address", ServerAnswer::Json(200, "{}"));
    const std::string start = Url("/address?q=");
    const std::size_t capacity = device::RequestUrl::kInlineCapacity;
    ASSERT_LT(start.size(), capacity);
    const std::size_t lengths[] = {start.size() + 1, capacity - 1, capacity, capacity + 1, 3000};
    for (const std::size_t length : lengths) {
        SCOPED_TRACE(length);
        const std::string query(length - start.size(), 'a' + static_cast<char>(length % 26));
        const std::string address = start + query;
        auto request = std::make_unique<HttpRequest>(HttpMethod::Get, address);
        EXPECT_EQ(request->url(), address);
        ASSERT_TRUE(Run(*request));
        EXPECT_EQ(request->result(), HttpResult::Success);
        std::unique_ptr<HttpRequest> clone = request->Clone();
        request.reset();
        EXPECT_EQ(clone->url(), address);
        ASSERT_TRUE(Run(*clone));
        auto received = server.RequestsTo("GET", "/address");
        ASSERT_GE(received.size(), 2u);
        EXPECT_EQ(received[received.size() - 2].query, "q=" + query);
        EXPECT_EQ(received.back().query, "q=" + query);
    }
}

// What went out is what the request held when it was sent: changing it later,
// or changing a copy of it, changes only the request changed.
TEST_F(HttpRequestTest, ChangesAfterASendOrToACloneLeaveWhatWasSent) {
    HttpRequest original(HttpMethod::Post, Url("/change"));
    original.SetRequestHeader("X-Step", "one");
    original.SetBody(std::string_view("first"));
    original.Send();
    original.SetRequestHeader("X-Step", "two");
    original.SetBody(std::string_view("second"));
    std::unique_ptr<HttpRequest> copy = original.Clone();
    copy->SetBody(std::string_view("third"));
    const std::string originalBody(original.body().begin(), original.body().end());
    EXPECT_EQ(originalBody, "second");
    ASSERT_TRUE(world.RunUntil([&] { return original.isDone(); }));
    ASSERT_TRUE(Run(*copy));

    auto received = server.RequestsTo("POST", "/change");
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].body, "first");
    EXPECT_EQ(received[0].Header("X-Step"), "one");
    EXPECT_EQ(received[1].body, "third");
    EXPECT_EQ(received[1].Header("X-Step"), "two");
}

// A list of headers handed to many requests goes out with each of them; a
// header set on top of it changes that request alone, never the list the
// others still send.
TEST_F(HttpRequestTest, AHeaderListSharedByRequestsStaysAsItWasForEachOfThem) {
    auto shared = std::make_shared<const device::HttpRequestMessage::HeaderList>(
        device::HttpRequestMessage::HeaderList{{"X-App", "quiz"}, {"X-Step", "shared"}});
    HttpRequest plain(HttpMethod::Get, Url("/shared"));
    HttpRequest changed(HttpMethod::Get, Url("/shared"));
    plain.SetRequestHeaders(shared);
    changed.SetRequestHeaders(shared);
    changed.SetRequestHeader("x-step", "own");  // replaces in place
    changed.SetRequestHeader("X-Extra", "1");
    std::unique_ptr<HttpRequest> clone = plain.Clone();
    clone->SetRequestHeader("X-Step", "clone");

    EXPECT_EQ(*shared, (device::HttpRequestMessage::HeaderList{{"X-App", "quiz"},
                                                                {"X-Step", "shared"}}));
    EXPECT_EQ(changed.headers(), (device::HttpRequestMessage::HeaderList{
                                     {"X-App", "quiz"}, {"X-Step", "own"}, {"X-Extra", "1"}}));
    for (HttpRequest* request : {&plain, &changed, clone.get()})
        ASSERT_TRUE(Run(*request));
    auto received = server.RequestsTo("GET", "/shared");
    ASSERT_EQ(received.size(), 3u);
    const std::vector<std::pair<std::string, std::optional<std::string>>> expected = {
        {"shared", std::nullopt}, {"own", "1"}, {"clone", std::nullopt}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(received[i].Header("X-App"), "quiz");
        EXPECT_EQ(received[i].Header("X-Step"), expected[i].first);
        EXPECT_EQ(received[i].Header("X-Extra"), expected[i].second);
    }
}

TEST_F(HttpRequestTest, StoppingTheRoutineAbortsTheTransfer) {
    ServerAnswer slow = ServerAnswer::Json(200, "{}");
    slow.gate = std::make_shared<testsupport::AnswerGate>();  // never let through
    server.Script("GET", "/slow", slow);
    auto request = std::make_unique<HttpRequest>(HttpMethod::Get, Url("/slow"));
    bool resumed = false;
    engine::RoutineHandle handle = host->StartRoutine(SendAndAwait(request.get(), &resumed));
    world.RunUntil([&] { return server.requestCount() == 1; });
    EXPECT_EQ(device::HttpClient::activeTransfers(), 1u);
    request.reset();
    EXPECT_EQ(device::HttpClient::activeTransfers(), 0u);
    host->StopRoutine(handle);
    world.RunFrames(3);
    EXPECT_FALSE(resumed);
}

// Routines resume in the order their transfers finished, not the order the
// requests were sent in.
TEST_F(HttpRequestTest, AnswersArriveInTheOrderTheTransfersFinished) {
    const std::vector<std::string> names = {"/first", "/second", "/third"};
    std::vector<std::shared_ptr<testsupport::AnswerGate>> gates;
    std::vector<std::unique_ptr<HttpRequest>> requests;
    bool resumed[3] = {false, false, false};
    for (std::size_t i = 0; i < names.size(); ++i) {
        gates.push_back(server.ScriptHeld("GET", names[i], ServerAnswer::Json(200, "{}")));
        requests.push_back(std::make_unique<HttpRequest>(HttpMethod::Get, Url(names[i])));
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        host->StartRoutine(SendAndAwait(requests[i].get(), &resumed[i]));
    ASSERT_TRUE(world.WaitUntil([&] { return server.requestCount() == names.size(); }));

    std::vector<std::size_t> order;
    for (std::size_t i : {2u, 0u, 1u}) {
        gates[i]->Open();
        ASSERT_TRUE(world.WaitUntil([&] { return resumed[i]; }));
        order.push_back(i);
        for (std::size_t other = 0; other < names.size(); ++other)
            EXPECT_EQ(resumed[other], std::find(order.begin(), order.end(), other) != order.end())
                << names[other];
    }
}

// Many requests in flight at once, some aborted and some destroyed in the
// frame they were sent in, twice over (the second round runs on the
// transfers the first one used): each answered request holds its own answer,
// each aborted one reads as aborted, and none is left in flight.
TEST_F(HttpRequestTest, ManyRequestsWithAbortsAmongThemEachEndWithTheirOwnAnswer) {
    server.server().router().Add("POST", "/echo", [](const ReceivedRequest& received) {
        return ServerAnswer::Json(200, received.body);
    });
    constexpr int kRequests = 70;
    for (int round = 0; round < 2; ++round) {
        std::vector<std::unique_ptr<HttpRequest>> requests;
        for (int i = 0; i < kRequests; ++i) {
            requests.push_back(std::make_unique<HttpRequest>(HttpMethod::Post, Url("/echo")));
            requests.back()->SetBody("{\"n\": " + std::to_string(round * 1000 + i) + "}");
            requests.back()->Send();
        }
        for (int i = 0; i < kRequests; ++i) {
            if (i % 3 == 0)
                requests[i]->Abort();
            else if (i % 5 == 0)
                requests[i].reset();
        }
        ASSERT_TRUE(world.WaitUntil([] { return device::HttpClient::activeTransfers() == 0; }));
        for (int i = 0; i < kRequests; ++i) {
            if (requests[i] == nullptr)
                continue;
            SCOPED_TRACE("round " + std::to_string(round) + ", request " + std::to_string(i));
            ASSERT_TRUE(requests[i]->isDone());
            if (i % 3 == 0) {
                EXPECT_EQ(requests[i]->result(), HttpResult::ConnectionError);
                EXPECT_EQ(requests[i]->error(), "Request aborted");
            } else {
                EXPECT_EQ(requests[i]->result(), HttpResult::Success);
                EXPECT_EQ(requests[i]->text(),
                          "{\"n\": " + std::to_string(round * 1000 + i) + "}");
            }
        }
    }
}

// A request made where an earlier one lay (its storage is reused) starts as
// new: nothing of the earlier request's address, headers, body, time-out or
// answer comes with it, and what it sends is its own.
TEST_F(HttpRequestTest, ARequestInTheStorageOfAnEarlierOneCarriesNothingOfIt) {
    server.Script("POST", "/earlier", ServerAnswer::Json(500, "{\"earlier\": true}"));
    server.Script("GET", "/later", ServerAnswer::Json(200, "{\"later\": true}"));
    auto earlier = std::make_unique<HttpRequest>(HttpMethod::Post, Url("/earlier"));
    earlier->SetRequestHeader("X-Earlier", "1");
    earlier->SetBody(std::string_view("earlier body"));
    earlier->SetTimeout(7);
    bool earlierResumed = false;
    host->StartRoutine(SendAndAwait(earlier.get(), &earlierResumed));
    ASSERT_TRUE(world.RunUntil([&] { return earlierResumed; }));
    ASSERT_EQ(earlier->responseCode(), 500);
    [[maybe_unused]] const void* storage = earlier.get();
    earlier.reset();

    auto later = std::make_unique<HttpRequest>(HttpMethod::Get, Url("/later"));
#if !defined(__SANITIZE_ADDRESS__)  // where the storage is the allocator's own
    ASSERT_EQ(static_cast<const void*>(later.get()), storage);
#endif
    EXPECT_FALSE(later->isSent());
    EXPECT_FALSE(later->isDone());
    EXPECT_EQ(later->url(), Url("/later"));
    EXPECT_TRUE(later->headers().empty());
    EXPECT_FALSE(later->hasBody());
    EXPECT_EQ(later->timeout(), 0);
    EXPECT_EQ(later->responseCode(), 0);
    EXPECT_EQ(later->text(), "");
    EXPECT_EQ(later->error(), "");
    ASSERT_TRUE(Run(*later));
    EXPECT_EQ(later->result(), HttpResult::Success);
    EXPECT_EQ(later->text(), "{\"later\": true}");
    auto received = server.RequestsTo("GET", "/later");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_FALSE(received[0].HasHeader("X-Earlier"));
    EXPECT_EQ(received[0].body, "");
    EXPECT_EQ(server.RequestsTo("POST", "/earlier").size(), 1u);
}

// While nothing but a long poll is in flight, the network thread sleeps where
// the main thread last ran: requests sent one after another beside it are
// each taken up and answered, and the poll's own answer, arriving on its
// socket, still wakes the thread.
TEST_F(HttpRequestTest, RequestsBesideAHeldLongPollAreAnsweredAndSoIsThePoll) {
    const auto gate = server.ScriptHeld("GET", "/poll", ServerAnswer::Json(200, "{\"push\": 1}"));
    server.Script("GET", "/quick", ServerAnswer::Json(200, "{\"quick\": true}"));
    HttpRequest poll(HttpMethod::Get, Url("/poll"));
    poll.SetTimeout(0);
    poll.Send();
    ASSERT_TRUE(world.WaitUntil([&] { return server.requestCount() == 1; }));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("request " + std::to_string(i));
        HttpRequest quick(HttpMethod::Get, Url("/quick"));
        ASSERT_TRUE(Run(quick));
        EXPECT_EQ(quick.responseCode(), 200);
        EXPECT_EQ(quick.text(), "{\"quick\": true}");
        EXPECT_FALSE(poll.isDone());
    }
    gate->Open();
    ASSERT_TRUE(world.WaitUntil([&] { return poll.isDone(); }));
    EXPECT_EQ(poll.result(), HttpResult::Success);
    EXPECT_EQ(poll.text(), "{\"push\": 1}");
}

// A request still on the wire at process exit, held by something that ends
// after the network thread (a service kept by a static), is let go quietly.
TEST_F(HttpRequestTest, ARequestInFlightAtExitEndsAfterTheNetworkQuietly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto gate = server.ScriptHeld("GET", "/held", ServerAnswer::Json(200, "{}"));
    EXPECT_EXIT(
        {
            // Made before the first transfer starts the network thread, so
            // it is destroyed after that thread at exit.
            static std::unique_ptr<HttpRequest> kept;
            kept = std::make_unique<HttpRequest>(HttpMethod::Get, Url("/held"));
            kept->Send();
            world.RunUntil([&] { return server.requestCount() == 1; });
            std::exit(device::HttpClient::activeTransfers() == 1 ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace

// A service that lives beyond the world (in a static) may still hold a request
// in flight when its world ends: the request reads as aborted then, and
// nothing of it is left for a world that will never poll again.
TEST(HttpClientWorldEndTest, ARequestKeptBeyondItsWorldIsAbortedWhenTheWorldEnds) {
    auto world = std::make_unique<testsupport::TestWorld>();
    LoopbackServer server;
    server.TrustInClient();
    server.Hold("GET", "/held");
    auto kept = std::make_unique<HttpRequest>(HttpMethod::Get, server.baseUrl() + "/held");
    kept->Send();
    ASSERT_TRUE(world->RunUntil([&] { return server.requestCount() == 1; }));
    ASSERT_EQ(device::HttpClient::activeTransfers(), 1u);

    world.reset();
    EXPECT_TRUE(kept->isDone());
    EXPECT_EQ(kept->result(), HttpResult::ConnectionError);
    EXPECT_EQ(kept->error(), "Request aborted");
    EXPECT_EQ(device::HttpClient::activeTransfers(), 0u);
}
