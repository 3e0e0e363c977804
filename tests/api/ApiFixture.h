/*
 * Lets tests send real requests through ApiManager to a local server and inspect what arrived,
 * what was answered and what was logged. SetUp prepares the client; a test then calls SignIn if it
 * needs a token, sends with Collect() as the callback, and runs the world until enough entries are
 * in answers. Nothing arrives unless the world is run.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/AnalyticsManager.h"
#include "core/UpdateManager.h"
#include "data/UserData.h"
#include "data/UserFullData.h"
#include "device/AnalyticsServices.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "support/LogRecorder.h"
#include "support/LoopbackServer.h"
#include "support/TestWorld.h"

// A world with the routine host, the API client pointed at a fresh loopback
// HTTPS server, and recorders in place of the analytics services.
class ApiFixture : public testsupport::WorldTest {
protected:
    void SetUp() override {
        server.TrustInClient();
        ApiManager::SetApiUrl(server.baseUrl());
        engine::GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
        recorders = device::AnalyticsServices::InstallRecorders();
        AnalyticsManager::IsDataCollectionAllowed = true;
        // Fixed values, so that tests can compare the version and system headers exactly.
        engine::Application::set_version("2.4.1");
        engine::SystemInfo::set_operatingSystem("Linux 6.1 x86_64");
    }

    // Replaces the whole player data, so a second call switches the token in the middle of a test.
    static void SignIn(std::string token = "access-123", std::string id = "me-42") {
        auto player = std::make_shared<UserFullData>();
        player->access_token = std::move(token);
        player->user = std::make_shared<UserData>();
        player->user->id = std::move(id);
        UserManager::set_PlayerData(player);
    }

    static void EnableDebugLog() { ApiManager::Instance()->_debug = true; }

    // A callback that keeps every answer.
    ApiManager::Callback Collect() {
        // Captures the fixture itself, so an answer must not arrive after the test has ended.
        return [this](ServerResponse response) { answers.push_back(std::move(response)); };
    }
    bool RunUntilAnswers(size_t count, double maxSeconds = 30) {
        // Also true when there are more answers than asked for; a test that needs an exact number
        // must check it.
        return world.RunUntil([&] { return answers.size() >= count; }, maxSeconds);
    }
    // Lets the loopback server and the client finish whatever is in flight.
    void Settle(int frames = 60) { world.Settle(frames * testsupport::TestWorld::kFrame); }

    std::vector<std::string> CrashLogTexts() const {
        std::vector<std::string> texts;
        for (const auto& call : recorders.backEnd->Named("crash_log"))
            texts.push_back(call.at("text").get<std::string>());
        return texts;
    }

    testsupport::LoopbackServer server;
    testsupport::LogRecorder log;
    device::AnalyticsServices::Recorders recorders;
    // Holds answers in the order they arrive, across requests, until a test clears it.
    std::vector<ServerResponse> answers;
};
