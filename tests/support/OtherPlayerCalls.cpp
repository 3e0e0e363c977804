/*
 * Plays a second player's part by sending requests straight to the server and by passing the
 * server's queued pushes to the simulated device service. Requests are asynchronous, so each is
 * sent and then handed to the caller's wait before its answer is read. Failures are recorded as
 * test failures rather than thrown.
 */
#include "support/OtherPlayerCalls.h"

#include <gtest/gtest.h>

#include "device/PushMessaging.h"
#include "device/Services.h"
#include "device/SimulatedPushMessaging.h"
#include "localserver/GameServer.h"

namespace testsupport {

nlohmann::json CallAsOtherPlayer(const std::string& baseUrl, const std::string& token,
                                 device::HttpMethod method, const std::string& path,
                                 const nlohmann::json& body, const WaitFor& wait) {
    device::HttpRequest request(method, baseUrl + path);
    request.SetRequestHeader("Content-Type", "application/json");
    if (!token.empty())
        request.SetRequestHeader("Authorization", "Bearer " + token);
    // A null body means none is sent, while an empty object would be sent as "{}".
    if (!body.is_null())
        request.SetBody(body.dump());
    request.Send();
    wait("the answer to " + path, [&] { return request.isDone(); });
    EXPECT_LT(request.responseCode(), 400) << path << ": " << request.text();
    // With exceptions turned off, text that isn't JSON gives a discarded value; the check above is
    // non-fatal, so error answers are parsed as well.
    return nlohmann::json::parse(request.text(), nullptr, false);
}

void PlayTurnWithFirstOptions(const ServerCall& call, const std::string& gameId) {
    using device::HttpMethod;
    for (;;) {
        const nlohmann::json question =
            call(HttpMethod::Get, "/games/" + gameId + "/question", nullptr);
        call(HttpMethod::Post, "/games/" + gameId + "/guess",
             {{"question_id", question["id"]},
              {"option_id", question["options"][0]["id"]},
              {"time_taken_to_guess", 3000}});
        // Tested after the guess, so the last question is answered too: with 5 questions, the
        // fifth guess goes out before the return. A failure recorded earlier in the test also
        // counts, ending the turn after one guess instead of looping on bad answers.
        if (question["question_number"] == question["number_of_questions"] ||
            testing::Test::HasFailure())
            return;
    }
}

void DeliverServerPushes(localserver::GameServer& server, const std::string& userId) {
    auto* push = dynamic_cast<device::SimulatedPushMessaging*>(
        &device::Services::Get<device::PushMessaging>());
    // ASSERT_NE returns from this function only; the caller carries on unless it checks for a
    // fatal failure itself.
    ASSERT_NE(push, nullptr) << "the device has no simulated push service";
    for (const nlohmann::ordered_json& extra : server.TakePushes(userId)) {
        device::PushNotification notification;
        // The push content travels as JSON text inside the "extra" string, not as a nested object.
        notification.data = {{"extra", extra.dump()}};
        push->Deliver(notification);
    }
}

}  // namespace testsupport
