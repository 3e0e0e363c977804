#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/UpdateManager.h"
#include "data/UserFullData.h"
#include "device/HttpClient.h"
#include "engine/GameObject.h"
#include "localserver/GameServer.h"
#include "localserver/SeedData.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

// The client's API manager talking real HTTPS to an in-process game server
// seeded from the shipped files.
class GameServerFixture : public testsupport::WorldTest {
protected:
    using Send = std::function<void(ApiManager::Callback)>;

    void SetUp() override {
        ASSERT_TRUE(server.Start());
        device::HttpClient::SetCaBundle(localserver::GameServer::caFile());
        ApiManager::SetApiUrl(server.baseUrl());
        engine::GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
    }

    // Sends one request and waits for its answer.
    ServerResponse Call(const Send& send) {
        std::optional<ServerResponse> answer;
        send([&answer](ServerResponse response) { answer = std::move(response); });
        // The server hashes passwords and plays bots in real time: the wait
        // lets no virtual time pass, so a slow machine is no time-out.
        EXPECT_TRUE(world.WaitUntil([&] { return answer.has_value(); })) << "no answer";
        return answer.value_or(ServerResponse{});
    }
    // The answer's body, which must be a success.
    nlohmann::json Ok(const Send& send) {
        const ServerResponse response = Call(send);
        EXPECT_EQ(response.Result, ServerResponse::ServerResult::Completed) << response.ToString();
        return nlohmann::json::parse(response.Data.value_or("null"), nullptr, false);
    }
    static std::string ErrorCode(const ServerResponse& response) {
        return response.ResponseApiData.ApiResponseException.error;
    }

    // The option a turn answers a question with (its id).
    using Pick = std::function<std::string(const nlohmann::json& question)>;
    static std::string FirstOption(const nlohmann::json& question) {
        return question["options"][0]["id"];
    }

    // Fetches and answers every question of the player's turn with the
    // picked option (the first one unless told); answers the last guess answer.
    nlohmann::json PlayTurn(const std::string& gameId, const Pick& pick = FirstOption) {
        nlohmann::json game;
        for (int number = 1;; ++number) {
            const nlohmann::json question = Ok(
                [&](ApiManager::Callback done) { ApiManager::RequestFetchQuestion(gameId, done); });
            EXPECT_EQ(question["question_number"], number);
            EXPECT_EQ(question["options"].size(), 4u);
            game = Ok([&](ApiManager::Callback done) {
                ApiManager::RequestGuessQuestion(gameId, question["id"], 2500, pick(question),
                                                 done);
            });
            if (number == question["number_of_questions"].get<int>() || testing::Test::HasFailure())
                return game;
            EXPECT_EQ(game["challenger_state"].get<std::string>() == "guessing" ||
                          game["challengee_state"].get<std::string>() == "guessing",
                      true);
        }
    }

    struct Account {
        std::string id;
        std::string accessToken;
    };
    // Registers an account and makes it the signed-in player.
    Account SignUp(const std::string& email, const std::string& password = "secret-1") {
        const nlohmann::json answer = Ok([&](ApiManager::Callback done) {
            ApiManager::RequestEmailRegistration(email, password, done);
        });
        Account account{answer["user"]["id"], answer["access_token"]};
        SignInAs(account);
        return account;
    }
    static void SignInAs(const Account& account) {
        auto player = std::make_shared<UserFullData>();
        player->user = std::make_shared<UserData>();
        player->user->id = account.id;
        player->access_token = account.accessToken;
        UserManager::set_PlayerData(player);
    }

    // Each test's server keeps its world in a folder of its own.
    testsupport::TempFolder serverFolder;
    localserver::GameServer server{
        localserver::SeedData::Load(localserver::SeedData::DefaultFolder()),
        localserver::ServerSettings{.dataFolder = serverFolder.path()}};
};
