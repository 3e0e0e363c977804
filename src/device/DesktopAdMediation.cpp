/*
 * Imitates an ad service with timers. The load and show methods update the readiness flags and
 * pass events either to Deliver or, for later, to After, which queues them in pending_. One
 * frame-start ticker calls RunDue, which runs the queued calls whose time has come. When a
 * rewarded video ends, a signed notice also goes to the server, provided SetRewardCallback and a
 * user id were set beforehand.
 */
#include "device/DesktopAdMediation.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include <sodium.h>
#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace device {

namespace {
std::string PlacementText(const AdMediation::Placement& placement) {
    return placement ? *placement : std::string("default");
}

void Log(const std::string& text) {
    engine::Debug::Log("Desktop ads :: " + text);
}
}  // namespace

void DesktopAdMediation::SetUserId(const std::string& userId) {
    userId_ = userId;
}

void DesktopAdMediation::SetDynamicUserId(const std::string& userId) {
    dynamicUserId_ = userId;
}

void DesktopAdMediation::SetRewardCallback(std::string url, std::string key) {
    rewardCallbackUrl_ = std::move(url);
    rewardCallbackKey_ = std::move(key);
}

void DesktopAdMediation::SendRewardCallback(const PlacementReward& reward) {
    const std::string& user = dynamicUserId_.empty() ? userId_ : dynamicUserId_;
    // sodium_init returns 1 when the library is already initialised, so only a negative result
    // counts as failure.
    if (rewardCallbackUrl_.empty() || rewardCallbackKey_.empty() || user.empty() ||
        sodium_init() < 0)
        return;
    // Finished requests are dropped here, when the next reward is sent, so a failed one is logged
    // only at that point.
    std::erase_if(rewardCallbacks_, [](const auto& request) {
        if (request->isDone() && request->result() != HttpResult::Success)
            engine::Debug::LogWarning("Desktop ads :: the server was not told of a reward: " +
                                      request->error());
        return request->isDone();
    });
    // Sixteen random bytes give each reward its own id, written as 32 hex digits plus the
    // terminating null.
    unsigned char eventBytes[16];
    randombytes_buf(eventBytes, sizeof eventBytes);
    char eventId[sizeof eventBytes * 2 + 1];
    sodium_bin2hex(eventId, sizeof eventId, eventBytes, sizeof eventBytes);
    // The body is serialised once and kept, because the signature covers these exact bytes;
    // serialising it differently for sending would break the match.
    const std::string body = nlohmann::json{
        {"user_id", user},
        {"placement", reward.placementName},
        {"reward_name", reward.rewardName},
        {"reward_amount", reward.rewardAmount},
        {"event_id", eventId}}.dump();
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_state state;
    // The multi-part HMAC calls take the key's length, so the shared key may be of any size; the
    // one-shot function expects exactly 32 bytes.
    crypto_auth_hmacsha256_init(&state,
                                reinterpret_cast<const unsigned char*>(rewardCallbackKey_.data()),
                                rewardCallbackKey_.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(body.data()),
                                  body.size());
    crypto_auth_hmacsha256_final(&state, mac);
    char signature[sizeof mac * 2 + 1];
    sodium_bin2hex(signature, sizeof signature, mac, sizeof mac);

    auto request = std::make_unique<HttpRequest>(HttpMethod::Post, rewardCallbackUrl_);
    request->SetRequestHeader("Content-Type", "application/json");
    request->SetRequestHeader("X-Reward-Signature", signature);
    request->SetBody(body);
    request->SetTimeout(20);
    request->Send();
    // The request is owned by the list so that it outlives this method while the transfer is under
    // way.
    rewardCallbacks_.push_back(std::move(request));
}

std::string DesktopAdMediation::AdvertiserId() const {
    return "desktop";
}

void DesktopAdMediation::ValidateIntegration() {
    Log("integration: placeholder ads only");
}

void DesktopAdMediation::Init(const std::string& /*appKey*/, AdUnit unit) {
    // Only these two units start a timer; interstitials become ready through LoadInterstitial
    // instead.
    if (unit == AdUnit::RewardedVideo)
        After(kAvailabilitySeconds, [this] { MakeRewardedAvailable(true); });
    else if (unit == AdUnit::Offerwall)
        After(kAvailabilitySeconds, [this] { MakeOfferwallAvailable(true); });
}

void DesktopAdMediation::SetConsent(bool /*consent*/) {}

void DesktopAdMediation::OnApplicationPause(bool /*paused*/) {}

void DesktopAdMediation::LoadInterstitial() {
    // A call while one is loading or waiting to be shown is ignored, so each load raises
    // OnInterstitialReady once.
    if (interstitialLoading_ || interstitialReady_)
        return;
    interstitialLoading_ = true;
    After(kInterstitialLoadSeconds, [this] {
        interstitialLoading_ = false;
        interstitialReady_ = true;
        OnInterstitialReady();
    });
}

void DesktopAdMediation::ShowInterstitial(const Placement& placement) {
    if (!interstitialReady_) {
        Deliver([](AdMediation& self) { self.OnInterstitialShowFailed(NoFill()); });
        return;
    }
    // Showing uses up the loaded interstitial, so LoadInterstitial must be called again before the
    // next one.
    interstitialReady_ = false;
    Log("interstitial placeholder on screen (" + PlacementText(placement) + ")");
    Deliver([](AdMediation& self) {
        self.OnInterstitialOpened();
        self.OnInterstitialShowSucceeded();
    });
    After(kInterstitialShowSeconds, [this] { OnInterstitialClosed(); });
}

std::optional<AdMediation::PlacementReward> DesktopAdMediation::GetPlacementReward(
    const Placement& placement) const {
    return PlacementReward{"reward", 1, PlacementText(placement)};
}

void DesktopAdMediation::ShowRewardedVideo(const Placement& placement) {
    if (!rewardedAvailable_) {
        Deliver([](AdMediation& self) { self.OnRewardedShowFailed(NoFill()); });
        return;
    }
    // Blocks a second show while this video plays. Shown at 0 s, it grants its reward and closes
    // at 3 s and is available again at 5 s.
    MakeRewardedAvailable(false);
    Log("rewarded video placeholder on screen (" + PlacementText(placement) + ")");
    Deliver([](AdMediation& self) { self.OnRewardedOpened(); });
    // GetPlacementReward always returns a value here, which the dereference depends on; an
    // override returning nothing would break it.
    PlacementReward reward = *GetPlacementReward(placement);
    After(kRewardedShowSeconds, [this, reward] {
        // The server notice is started before the app's own reward and close events are raised.
        SendRewardCallback(reward);
        OnRewardedRewarded(reward);
        OnRewardedClosed();
        After(kAvailabilitySeconds, [this] { MakeRewardedAvailable(true); });
    });
}

void DesktopAdMediation::ShowOfferwall(const Placement& placement) {
    if (!offerwallAvailable_) {
        Deliver([](AdMediation& self) { self.OnOfferwallShowFailed(NoFill()); });
        return;
    }
    Log("offerwall placeholder on screen (" + PlacementText(placement) + ")");
    Deliver([](AdMediation& self) { self.OnOfferwallOpened(); });
    After(kOfferwallShowSeconds, [this] { OnOfferwallClosed(); });
}

void DesktopAdMediation::MakeRewardedAvailable(bool available) {
    if (rewardedAvailable_ == available)
        return;
    rewardedAvailable_ = available;
    Deliver([available](AdMediation& self) { self.OnRewardedAvailabilityChanged(available); });
}

void DesktopAdMediation::MakeOfferwallAvailable(bool available) {
    if (offerwallAvailable_ == available)
        return;
    offerwallAvailable_ = available;
    Deliver([available](AdMediation& self) { self.OnOfferwallAvailable(available); });
}

AdMediation::Error DesktopAdMediation::NoFill() {
    return Error{kNoFillCode, "No ads to show"};
}

// The pending calls run from a frame-start ticker that holds this service
// weakly: the service is replaced with every new world, and a ticker whose
// service is gone only removes itself.
void DesktopAdMediation::After(double seconds, std::function<void()> call) {
    // A call queued at 10.0 s with a delay of 2 s is due at 12.0 and runs at the first frame start
    // from then on.
    pending_.push_back({engine::Time::unscaledTime() + seconds, std::move(call)});
    // One ticker serves all pending calls and stays registered for as long as the service lives,
    // so ticking_ is never reset.
    if (ticking_)
        return;
    ticking_ = true;
    engine::World& world = engine::World::Require();
    // The ticker needs its own id to remove itself, but AddTicker returns it only after the lambda
    // is built; the shared integer is filled in afterwards.
    auto id = std::make_shared<int>(0);
    std::weak_ptr<AdMediation> self = weak_from_this();
    *id = world.AddTicker(engine::World::Phase::FrameStart, [self, id, &world] {
        // The strong pointer keeps the service alive through RunDue, so the queued calls can
        // capture a plain this.
        std::shared_ptr<AdMediation> alive = self.lock();
        if (!alive) {
            world.RemoveTicker(*id);
            return;
        }
        static_cast<DesktopAdMediation&>(*alive).RunDue();
    });
}

void DesktopAdMediation::RunDue() {
    const double now = engine::Time::unscaledTime();
    std::vector<Pending> due;
    // The stable partition keeps queueing order among due calls, even where a later one had the
    // earlier due time.
    auto notDue = std::stable_partition(pending_.begin(), pending_.end(),
                                        [now](const Pending& p) { return p.dueTime <= now; });
    // Due calls leave pending_ before they run, because a call may use After and grow the vector,
    // which would invalidate iterators into it. Anything queued that way waits for a later RunDue.
    std::move(pending_.begin(), notDue, std::back_inserter(due));
    pending_.erase(pending_.begin(), notDue);
    for (Pending& pending : due)
        pending.call();
}

}  // namespace device
