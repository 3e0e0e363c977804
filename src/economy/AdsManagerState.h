#pragma once

#include <memory>
#include <optional>
#include <string>

#include "api/InternalResponse.h"
#include "device/AdMediation.h"
#include "device/GameplayAnalytics.h"
#include "economy/AdsManager.h"
#include "engine/Event.h"

// The ads manager's static state, shared by its operations and its mediation
// callbacks, and reset with every world.
struct AdsManagerState {
    // One ad kind: interstitial, rewarded video or offerwall.
    struct Kind {
        double loadStartTime = 0.0;
        bool initialized = false;
        // Set while a show request runs; the ad events are recorded only then.
        std::optional<std::string> placement;
        AdsManager::AdResult result = AdsManager::AdResult::Undefined;
    };

    Kind interstitial;
    Kind rewarded;
    Kind offerwall;

    // The service whose callbacks are attached; every call goes to it.
    std::shared_ptr<device::AdMediation> mediation;
    bool callbacksAttached = false;
    // The wait for the shop catalogue before the ad-removal offer. Kept here
    // rather than captured by its own handler, which would keep itself alive.
    std::optional<engine::Delegate<InternalResponse>> catalogueWait;

    static AdsManagerState& Get();
    static device::AdMediation& Mediation();
};

// The game-analytics ad event of a kind, when its placement is set.
void SendAdEvent(const AdsManagerState::Kind& kind, device::GameplayAnalytics::AdType type,
                 device::GameplayAnalytics::AdAction action,
                 std::optional<device::GameplayAnalytics::AdError> error = std::nullopt,
                 std::optional<long long> durationMs = std::nullopt);
// The error kind of a mediation error code.
device::GameplayAnalytics::AdError GetMediationAdError(int code);
