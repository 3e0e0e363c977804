/*
 * Drives picture uploads and downloads through ApiManager against two loopback hosts, one scripted
 * as the API and one as the storage, and checks what each host received, what the caller got and
 * what was logged. An upload is a chain: a POST to the API yields an id and an address, a PUT
 * sends the bytes to that address, and a PATCH tells the API that the id is stored. Tests script
 * the hosts first, then call, then run the world until the callback has filled answers or
 * downloads. The last two tests cover the ping run that follows a failed connection.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/ApiFixture.h"
#include "device/PingService.h"
#include "device/Services.h"
#include "engine/Texture.h"

namespace {

using Result = ServerResponse::ServerResult;
using testsupport::ServerAnswer;

// The API server plus a second loopback host that stands for the picture
// storage, so that upload addresses really lie outside API_URL.
class ImageTransferTest : public ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        ApiManager::SetAwsGeneralUrl(storage.baseUrl() + "/bucket");
        SignIn("token-7");
        EnableDebugLog();
        // The query holds an escaped slash. The upload test expects it to arrive as a%2Fb, so a
        // client that decodes or re-encodes the address on its way to the storage fails there.
        uploadUrl = storage.baseUrl() + "/bucket/me-42_1700000000.jpg?X-Sig=a%2Fb&Expires=900";
        // These three scripts make the whole chain succeed. A test that wants a step to fail
        // scripts the same method and route again, which replaces the answer given here.
        server.Script(
            "POST", "/uploads",
            ServerAnswer::Json(200, R"({"id": "up-1", "presigned_url": ")" + uploadUrl + R"("})"));
        storage.Script("PUT", "/bucket/*", ServerAnswer::Json(200, ""));
        server.Script("PATCH", "/uploads/{id}/uploaded", ServerAnswer::Json(204, ""));
    }

    // Returns before the chain is through, so a test has to run the world before it reads answers.
    void Upload() { ApiManager::UploadImage(bytes, Collect()); }

    testsupport::LoopbackServer storage;
    std::string uploadUrl;
    // Kept as a member so that the body found at the storage can be compared byte for byte with
    // what UploadImage was given.
    const std::vector<std::uint8_t> bytes =
        engine::Texture(4, 4, engine::Color::white()).EncodeToPNG();
};

TEST_F(ImageTransferTest, UploadSendsThreeRequestsAndAnswersTheUploadAddress) {
    Upload();
    ASSERT_TRUE(RunUntilAnswers(1));
    // The wait above ends with the first answer. Running on gives a second callback or a stray
    // request time to show up, which the exact counts below would otherwise miss.
    Settle();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].Result, Result::Completed);
    // The caller receives the complete address with its query, not the id and not the empty body
    // of the confirming PATCH.
    EXPECT_EQ(answers[0].Data, uploadUrl);

    const auto created = server.RequestsTo("POST", "/uploads");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].Header("Authorization"), "Bearer token-7");
    EXPECT_EQ(created[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(created[0].Header("Accept-Language"), "en");
    EXPECT_EQ(created[0].Header("X-App-Version"), "2.4.1");
    EXPECT_EQ(created[0].Header("X-App-OS"), "Linux 6.1 x86_64");
    EXPECT_EQ(created[0].body, "");

    // Takes every request the storage saw, not just the PUTs, so an extra call of another method
    // fails the count too.
    const auto stored = storage.requests();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].method, "PUT");
    EXPECT_EQ(stored[0].path, "/bucket/me-42_1700000000.jpg");
    EXPECT_EQ(stored[0].query, "X-Sig=a%2Fb&Expires=900");
    EXPECT_EQ(stored[0].body, std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(stored[0].Header("Content-Type"), "image/jpeg");
    // The bearer token is meant for the API only. The storage address brings its own signature in
    // the query, while the app headers still go along.
    EXPECT_FALSE(stored[0].HasHeader("Authorization"));
    EXPECT_EQ(stored[0].Header("X-App-Version"), "2.4.1");

    const auto confirmed = server.RequestsTo("PATCH", "/uploads/up-1/uploaded");
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(confirmed[0].Header("Authorization"), "Bearer token-7");
    // The PATCH declares no content type, unlike the POST above, although both have an empty body.
    EXPECT_FALSE(confirmed[0].HasHeader("Content-Type"));
    EXPECT_EQ(confirmed[0].body, "");

    for (const char* step :
         {">>> Image upload step 1 completed", ">>> Image upload step 2 completed",
          ">>> Image upload step 3 completed"})
        EXPECT_EQ(log.Count(step), 1) << step;
}

TEST_F(ImageTransferTest, ARefusedTransferEndsTheChainWithoutConfirming) {
    struct Case {
        int status;
        const char* why;
    };
    // A 401 of the storage is its own answer, not the API rejecting the token.
    for (const Case& c : {Case{403, "forbidden"}, Case{401, "storage unauthorized"}}) {
        SCOPED_TRACE(c.why);
        // Without this the second case would find the first case's answer and stop waiting at
        // once.
        answers.clear();
        server.ClearRequests();
        storage.Script("PUT", "/bucket/*", ServerAnswer::Json(c.status, "<Error/>"));
        int authorizationErrors = 0;
        // The handler refers to a counter that lives for one round of the loop, so it is removed
        // again before the round ends.
        auto counted = ApiManager::OnAuthorizationError.Add([&] { ++authorizationErrors; });
        Upload();
        ASSERT_TRUE(RunUntilAnswers(1));
        Settle();
        ApiManager::OnAuthorizationError.Remove(counted);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].Result, Result::NetworkError);
        EXPECT_EQ(answers[0].ResponseApiData.Code, c.status);
        EXPECT_TRUE(server.RequestsTo("PATCH", "/uploads/up-1/uploaded").empty());
        // SetUp signed in with a token, so a 401 from the API would raise this event. The count
        // must stay 0 for the 401 of the storage as well.
        EXPECT_EQ(authorizationErrors, 0);
    }
}

TEST_F(ImageTransferTest, AFailedFirstStepNeverReachesTheStorage) {
    struct Case {
        ServerAnswer answer;
        Result result;
        const char* why;
    };
    // Three of the four answers have status 200. The first step counts as done only when its body
    // is an object with an address in it, and anything less is reported as a NetworkError.
    const std::vector<Case> cases = {
        {ServerAnswer::Json(500, R"({"error": "boom"})"), Result::NetworkError, "server error"},
        {ServerAnswer::Json(200, R"({"id": "up-1"})"), Result::NetworkError, "no address"},
        {ServerAnswer::Json(200, R"([1, 2])"), Result::NetworkError, "not an object"},
        {ServerAnswer::Json(200, "not json"), Result::NetworkError, "not json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        answers.clear();
        server.Script("POST", "/uploads", c.answer);
        Upload();
        ASSERT_TRUE(RunUntilAnswers(1));
        Settle();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].Result, c.result);
        // The storage's requests are not cleared between cases, so a PUT sent in one case also
        // fails the cases after it.
        EXPECT_EQ(storage.requestCount(), 0u);
    }
}

TEST_F(ImageTransferTest, EachStepWaitsItsOwnTimeOut) {
    struct Case {
        // The host to silence. The other steps of the chain keep their working answers, so the
        // chain stops at this step.
        testsupport::LoopbackServer* host;
        const char* method;
        const char* route;
        const char* path;
        double timeout;
    };
    for (const Case& c :
         {Case{&server, "POST", "/uploads", "/uploads", 10},
          Case{&storage, "PUT", "/bucket/*", "/bucket/me-42_1700000000.jpg", 30},
          Case{&server, "PATCH", "/uploads/{id}/uploaded", "/uploads/up-1/uploaded", 20}}) {
        SCOPED_TRACE(c.method);
        answers.clear();
        ServerAnswer silent = ServerAnswer::Json(200, "");
        silent.gate = std::make_shared<testsupport::AnswerGate>();  // never let through
        if (std::string(c.method) == "POST") {
            silent.body = R"({"id": "up-1", "presigned_url": ")" + uploadUrl + R"("})";
        }
        c.host->Script(c.method, c.route, silent);
        Upload();
        // The steps before this one cost real time, never virtual time, and
        // so does this step's way to the server: its time-out starts about
        // when it arrives, however slow the machine.
        ASSERT_TRUE(world.RunUntilPatiently(
            [&] { return !c.host->RequestsTo(c.method, c.path).empty(); }));
        // The answer has to fall into a window around the time-out. For the PUT with 30 seconds,
        // nothing may come in the first 28.5, and the answer must then come within 3 more, so by
        // about 31.5.
        world.RunFor(c.timeout - 1.5);
        EXPECT_TRUE(answers.empty());
        ASSERT_TRUE(RunUntilAnswers(1, 3));
        EXPECT_EQ(answers[0].Result, Result::TimedOut);
        c.host->ClearRequests();
        // Lets the silenced route answer again, or the next case would hang at this step instead
        // of its own. For the POST this leaves a body without an address, so the script that
        // follows must come second to restore it.
        c.host->Script(c.method, c.route, ServerAnswer::Json(200, ""));
        server.Script(
            "POST", "/uploads",
            ServerAnswer::Json(200, R"({"id": "up-1", "presigned_url": ")" + uploadUrl + R"("})"));
    }
}

// Builds on the upload fixture for its storage host and its signed-in token. Being signed in is
// what gives the check for a missing Authorization header its meaning.
class ImageDownloadTest : public ImageTransferTest {
protected:
    // Kept apart from answers because downloads report an InternalResponse, which wraps a
    // ServerResponse and can carry a decoded texture.
    std::vector<InternalResponse> downloads;
    ApiManager::InternalCallback Keep() {
        return [this](InternalResponse response) { downloads.push_back(std::move(response)); };
    }
    // Gives up after 30 seconds of world time and returns false, so callers assert on it before
    // they index downloads.
    bool RunUntilDownloads(std::size_t count) {
        return world.RunUntil([&] { return downloads.size() >= count; }, 30);
    }
};

TEST_F(ImageDownloadTest, AJpegIsDecodedIntoATexture) {
    ServerAnswer jpeg;
    jpeg.contentType = "image/jpeg";
    const auto encoded = engine::Texture(6, 3, engine::Color(1, 0, 0, 1)).EncodeToJPG(95);
    jpeg.body.assign(encoded.begin(), encoded.end());
    storage.Script("GET", "/bucket/pictures/a.jpg", jpeg);

    ApiManager::DownloadTexture(storage.baseUrl() + "/bucket/pictures/a.jpg", Keep());
    ASSERT_TRUE(RunUntilDownloads(1));
    ASSERT_EQ(downloads[0].Result, InternalResponse::InternalResult::Completed);
    // The cast throws when Data holds another type, which is why the result is asserted first.
    const auto texture = std::any_cast<engine::TexturePtr>(downloads[0].Data);
    EXPECT_EQ(texture->width(), 6);
    // JPEG is lossy, so pure red does not come back as exactly 1.
    EXPECT_GT(texture->GetPixel(3, 1).r, 0.9f);

    const auto received = storage.RequestsTo("GET", "/bucket/pictures/a.jpg");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].Header("Content-Type"), "image/jpeg");
    EXPECT_EQ(received[0].Header("Accept-Language"), "en");
    EXPECT_FALSE(received[0].HasHeader("Authorization"));
}

TEST_F(ImageDownloadTest, AFailedDownloadIsANetworkErrorLoggedWithoutTheStorageAddress) {
    storage.Script("GET", "/bucket/missing.jpg", ServerAnswer::Json(404, "no"));
    ApiManager::DownloadTexture(storage.baseUrl() + "/bucket/missing.jpg", Keep());
    ASSERT_TRUE(RunUntilDownloads(1));
    EXPECT_EQ(downloads[0].Result, InternalResponse::InternalResult::NetworkError);
    EXPECT_FALSE(downloads[0].MessageInReadableFormat.has_value());
    // The wrapped API response stays Undefined even though a 404 arrived. Code that handles
    // downloads has to look at the outer Result.
    EXPECT_EQ(downloads[0].ServerResponse.Result, Result::Undefined);
    EXPECT_FALSE(downloads[0].HasConnectionError());
    EXPECT_TRUE(log.Contains("WebRequest Error.\nURL: <long_url>\nError: <HTTP/1.1 404"));
    EXPECT_TRUE(
        log.Contains("\nResult: <NetworkError>\nRequest body: <>\nResponse body is null? <"));
    EXPECT_FALSE(log.Contains(storage.baseUrl() + "/bucket/missing.jpg"));
}

TEST_F(ImageDownloadTest, ABodyThatIsNoPictureIsAnInternalError) {
    storage.Script("GET", "/bucket/broken.jpg", ServerAnswer::Json(200, "certainly not a jpeg"));
    ApiManager::DownloadTexture(storage.baseUrl() + "/bucket/broken.jpg", Keep());
    ASSERT_TRUE(RunUntilDownloads(1));
    // The transfer itself succeeded with 200, so the failure to decode is kept apart from a
    // NetworkError. Data stays empty, and a caller must check the result before casting it.
    EXPECT_EQ(downloads[0].Result, InternalResponse::InternalResult::InternalError);
    EXPECT_EQ(downloads[0].MessageInReadableFormat,
              "Couldn't get Texture data from request download handler!");
    EXPECT_FALSE(downloads[0].Data.has_value());
    EXPECT_TRUE(log.Contains(
        "Couldn't get Texture data from request download handler!\nTarget: LoadImage, Msg: "));
}

// A loopback port that accepts connections, for the diagnostics' pings.
class PingTarget {
public:
    PingTarget() {
        answer = std::make_unique<testsupport::LoopbackServer>();
        const std::string base = answer->baseUrl();
        device::Services::Get<device::PingService>().set_targetAddress(
            base.substr(base.find("//") + 2));
    }
    // Owns the listener, so a test keeps its PingTarget alive for as long as pings may run.
    std::unique_ptr<testsupport::LoopbackServer> answer;
};

TEST_F(ImageTransferTest, AConnectionFailureStartsOneDiagnosticsRunAtATime) {
    PingTarget target;
    // A port nobody listens on: the connect is refused.
    std::string closed;
    {
        // Binding a port and giving it up at the end of the block yields an address that was valid
        // a moment ago and has no listener now.
        testsupport::LoopbackServer gone;
        closed = gone.baseUrl();
    }
    ApiManager::SetApiUrl(closed);
    ApiManager::RequestDashboard(Collect());
    ASSERT_TRUE(RunUntilAnswers(1));
    // A refused connection is reported as TimedOut too, not as a NetworkError.
    EXPECT_EQ(answers[0].Result, Result::TimedOut);
    EXPECT_TRUE(ApiManager::isPinging());

    // Ten probes at least a second apart take far longer than this, so the second failure falls
    // into the running diagnostics and must not start another run.
    world.RunFor(2.5);
    ApiManager::RequestDashboard(Collect());
    ASSERT_TRUE(RunUntilAnswers(2));
    EXPECT_EQ(answers[1].Result, Result::TimedOut);

    ASSERT_TRUE(world.RunUntil([] { return !ApiManager::isPinging(); }, 15));
    EXPECT_EQ(log.Count("Start ping"), 1);
    EXPECT_EQ(log.Count("Ping results: counter: "), 10);
    EXPECT_TRUE(log.Contains("Ping results: counter: 10, time "));
    EXPECT_FALSE(log.Contains(", time -1"));

    // Once the run is over, the next failure starts a new one.
    ApiManager::RequestDashboard(Collect());
    ASSERT_TRUE(RunUntilAnswers(3));
    EXPECT_EQ(log.Count("Start ping"), 2);
}

TEST_F(ImageTransferTest, PingsAreAtLeastASecondApart) {
    PingTarget target;
    const double started = world.clock().Now();
    UpdateManager::PerformRoutine(ApiManager::PingRoutine(3));
    // A probe is a real connect, however slow the machine: the gaps are read
    // off the world clock as each result comes in.
    std::vector<double> resultsAt;
    ASSERT_TRUE(world.RunUntil(
        [&] {
            // The condition doubles as the recorder: whenever the log holds more results than
            // times noted, it notes the current time. One entry per check is enough because
            // results are about a second apart.
            if (log.Count("Ping results: counter: ") > static_cast<int>(resultsAt.size()))
                resultsAt.push_back(world.clock().Now());
            return !ApiManager::isPinging();
        },
        60));
    ASSERT_EQ(resultsAt.size(), 3u);
    double previous = started;
    for (const double at : resultsAt) {
        // Times are noted only when the world checks the condition, so a gap may look up to one
        // frame short. The first gap counts from the start, so the first result has to wait its
        // second as well.
        EXPECT_GE(at - previous, 1.0 - testsupport::TestWorld::kFrame);
        previous = at;
    }
}

}  // namespace
