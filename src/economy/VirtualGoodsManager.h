#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "api/InternalResponse.h"
#include "core/Singleton.h"
#include "data/EnumNames.h"
#include "engine/Event.h"

class CurrencyMap;

// The economy manager: wallet, catalogue and currency differences. So far it
// declares the types that the data model keys its currency maps by, loads
// the signed-in player's wallet and applies pushed currency differences.
class VirtualGoodsManager : public Singleton<VirtualGoodsManager> {
public:
    // Currency and store-group types; in JSON by name.
    enum class IAPType : std::int32_t {
        combos = 0,
        fifty_fifties = 1,
        time_extensions = 2,
        coins = 3,
        characters = 4,
        ad_removal = 5,
        league_points = 6,
        bundles = 7,
    };

    // Where a change of the wallet came from (analytics item types).
    enum class SourceType : std::int32_t {
        IAP = 0,
        ChallengeComplete = 1,
        PowerUpUsed = 2,
        Reward = 3,
        Exchange = 4,
        Mission = 5,
    };

    // Loads the signed-in player's wallet into PlayerData's Currencies and
    // answers once (Completed, InternalError for an unreadable body,
    // NetworkError otherwise), always with the wallet request's answer.
    static void UpdateUserBalance(std::function<void(InternalResponse)> callback);

    // False only when the map holds fifty-fifties, time extensions and coins
    // and none of the three amounts is above zero.
    static bool IsCurrencyDiffValid(const CurrencyMap& diff);
    // Completes the three wallet currencies with 0 and adds their amounts to
    // the signed-in player's wallet on the phone (no request); nothing
    // changes in the wallet while nobody is signed in.
    static CurrencyMap AddOrRemoveCurrency(CurrencyMap diff);

    // One purchase: the store's product.
    struct PurchaseDataContainer {
        struct Product {
            struct Definition {
                // The store identifier; it contains "ad_removal" for the ad removal.
                std::string id;
            } definition;
        } product;
    };
    // The ad_free flag of the signed-in player's wallet.
    static bool IsAdsRemoved();
    // The store's price text of the ad removal; empty while the store is not ready.
    static std::string GetAdRemovePrice();
    // Starts the purchase of the ad removal; its end comes as one
    // OnPurchaseAttemptComplete.
    static void TryRemoveAds();
    static engine::Event<InternalResponse> OnPurchaseAttemptComplete;
};

template <>
struct EnumNames<VirtualGoodsManager::IAPType> {
    using E = VirtualGoodsManager::IAPType;
    static constexpr bool kFlags = false;
    static constexpr std::pair<E, std::string_view> kEntries[] = {
        {E::combos, "combos"},
        {E::fifty_fifties, "fifty_fifties"},
        {E::time_extensions, "time_extensions"},
        {E::coins, "coins"},
        {E::characters, "characters"},
        {E::ad_removal, "ad_removal"},
        {E::league_points, "league_points"},
        {E::bundles, "bundles"},
    };
};

template <>
struct EnumNames<VirtualGoodsManager::SourceType> {
    using E = VirtualGoodsManager::SourceType;
    static constexpr bool kFlags = false;
    static constexpr std::pair<E, std::string_view> kEntries[] = {
        {E::IAP, "IAP"},
        {E::ChallengeComplete, "ChallengeComplete"},
        {E::PowerUpUsed, "PowerUpUsed"},
        {E::Reward, "Reward"},
        {E::Exchange, "Exchange"},
        {E::Mission, "Mission"},
    };
};
