#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/InternalResponse.h"
#include "data/CategoryData.h"
#include "data/Json.h"
#include "engine/Math.h"
#include "support/LogRecorder.h"
#include "support/LoopbackServer.h"
#include "support/TestWorld.h"

// A world with the routine host, a signed-in player and the API client on a
// fresh loopback HTTPS server.
class TopicsFixture : public testsupport::WorldTest {
protected:
    using ServerAnswer = testsupport::ServerAnswer;
    using Internal = InternalResponse::InternalResult;

    TopicsFixture();

    // A topic as the server lists it; its picture is on this server.
    Json TopicJson(const std::string& id, const std::string& title, bool eligible = true,
                   const std::string& categoryId = "c1") const;
    std::string PictureUrl(const std::string& topicId) const;
    // Serves the topic's picture: a 4x4 PNG of one colour.
    void ServePicture(const std::string& topicId, engine::Color color);
    // A page of these items.
    static std::string PageOf(const Json& items);
    static std::shared_ptr<CategoryData> Category(const std::string& id,
                                                  const std::string& title = "Science");

    // Runs frames until the condition holds; false after maxSeconds.
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds = 10) {
        return world.RunUntil(condition, maxSeconds);
    }
    // Lets whatever is in flight finish.
    void Settle(double seconds = 0.3) { world.Settle(seconds); }

    testsupport::LoopbackServer server;
    testsupport::LogRecorder log;
};

namespace toolkit {
class RectTransform;
}  // namespace toolkit

// The same with a screen-covering root canvas named "Canvas" for views.
class TopicsUiFixture : public TopicsFixture {
protected:
    TopicsUiFixture();

    toolkit::RectTransform* canvas = nullptr;
};
