#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "game/GameManager.h"
#include "localserver/GameServerFixture.h"
#include "localserver/JsonAnswer.h"

// The game manager's requests against the local game server over HTTPS;
// single answers that the server would not give by itself are scripted in
// front of its routes.
class GameManagerServerFixture : public GameServerFixture {
protected:
    using Operation = std::function<void(GameManager::Callback)>;

    // Runs one operation until it answers; fails when it answers twice.
    InternalResponse Run(const Operation& operation, double maxSeconds = 30) {
        std::optional<InternalResponse> answer;
        int answers = 0;
        operation([&](InternalResponse response) {
            answer = std::move(response);
            ++answers;
        });
        EXPECT_TRUE(world.WaitUntil([&] { return answer.has_value(); }, maxSeconds)) << "no answer";
        world.RunFrames(3);
        EXPECT_EQ(answers, 1);
        return answer.value_or(InternalResponse{});
    }

    // Every request of this verb to this path answers with this error; an
    // empty code sends a body that is no error object.
    void ScriptError(const std::string& method, const std::string& pattern, int status,
                     const std::string& code, const std::string& message = "Scripted.") {
        server.router().Add(method, pattern, [=](const localserver::ReceivedRequest&) {
            return code.empty() ? localserver::ServerAnswer::Json(status, "Not an error object")
                                : localserver::JsonAnswer::Error(status, code, message);
        });
    }
};
