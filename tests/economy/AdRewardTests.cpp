/*
 * Follows one rewarded video from the desktop ad service through the local game server to the
 * player's wallet, then posts callbacks by hand to see which ones the server accepts. The ad
 * service gets the server's callback address and signing key, plays the video and has the reward
 * posted. The test waits for the server's push and compares wallet balances read before and after.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "device/DesktopAdMediation.h"
#include "device/HttpRequest.h"
#include "localserver/GameServerFixture.h"

namespace {

using Callback = ApiManager::Callback;
using nlohmann::json;

// A watched rewarded video reaches the game server as the ad network's signed
// callback; the server credits the wallet and pushes the reward.
class AdRewardTest : public GameServerFixture {
protected:
    int Coins(const std::string& playerId) {
        return Ok(
            [&](Callback done) { ApiManager::RequestUserCurrencies(playerId, done); })["coins"];
    }
    // Posts a callback body with a signature, as a network (or a forger) would.
    long PostCallback(const std::string& body, const std::string& signature) {
        device::HttpRequest request(device::HttpMethod::Post, server.baseUrl() + "/ads/rewarded");
        request.SetRequestHeader("Content-Type", "application/json");
        request.SetRequestHeader("X-Reward-Signature", signature);
        request.SetBody(body);
        request.Send();
        EXPECT_TRUE(world.RunUntil([&] { return request.isDone(); }, 30));
        return request.responseCode();
    }
};

TEST_F(AdRewardTest, AWatchedVideoCreditsItsRewardOnceAndForgeriesNothing) {
    const Account ann = SignUp("ann@quiz.example");
    // Later checks are relative to this balance, so they don't depend on what a new account starts
    // with.
    const int before = Coins(ann.id);
    auto service = std::make_shared<device::DesktopAdMediation>();
    device::DesktopAdMediation& ads = *service;
    ads.SetRewardCallback(server.baseUrl() + "/ads/rewarded", server.adRewardKey());
    // The reward is credited to this player, so the id is set before the video is shown.
    ads.SetDynamicUserId(ann.id);
    bool available = false;
    ads.OnRewardedAvailabilityChanged += [&available](bool now) { available = now; };
    ads.Init("app-key", device::AdMediation::AdUnit::RewardedVideo);
    ASSERT_TRUE(world.RunUntil([&] { return available; }, 30));
    ads.ShowRewardedVideo(std::string("Tournament"));

    json reward;
    // The reward stays null until a push of type "rewarded" turns up; other pushes are passed
    // over.
    ASSERT_TRUE(world.RunUntil(
        [&] {
            for (const auto& push : server.TakePushes(ann.id))
                if (push["type"] == "rewarded")
                    reward = json::parse(push.dump());
            return !reward.is_null();
        },
        60));
    EXPECT_EQ(reward["rewards"][0]["type"], "coins");
    EXPECT_EQ(reward["rewards"][0]["amount"], 50);
    EXPECT_EQ(Coins(ann.id), before + 50);

    // The same signed callback again, a changed body, a wrong key: no coins.
    const auto sent = server.log().Matching("POST", "/ads/rewarded");
    ASSERT_EQ(sent.size(), 1u);
    const std::string body = sent[0].body;
    const std::string signature = sent[0].Header("X-Reward-Signature").value_or("");
    // A repeat of the genuine callback is answered with 200 like the first, yet must not pay
    // again.
    EXPECT_EQ(PostCallback(body, signature), 200);
    json forged = json::parse(body);
    forged["event_id"] = "another-event";
    // The old signature was made for the old body, so changing event_id alone is enough for a 403.
    EXPECT_EQ(PostCallback(forged.dump(), signature), 403);
    EXPECT_EQ(PostCallback(body, std::string(64, '0')), 403);
    EXPECT_EQ(PostCallback(body, ""), 403);
    // One balance check covers all four posts above: still a single credit of 50.
    EXPECT_EQ(Coins(ann.id), before + 50);
}

}  // namespace
