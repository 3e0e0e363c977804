#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/InternalResponse.h"
#include "core/Singleton.h"
#include "data/EnumNames.h"
#include "engine/Event.h"
#include "engine/Routine.h"

class CurrencyMap;
class FullShopData;
class IAPData;

// The economy manager: the balances the player spends, the shop catalogue
// (loaded once per run, on demand), the server's currency differences applied
// to the wallet, the wallet refresh and the exchange of coins for power-ups.
// Amounts and prices are the server's; the wallet itself is the signed-in
// player's record, changed only through it so that every change raises its
// OnCurrenciesUpdate.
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

    // Scene value: the switch of the debug log.
    bool _debug = false;

    // Balances of the signed-in player's wallet (0 and false without one).
    static int FiftyFiftiesCount();
    static int TimeExtensionsCount();
    static int CoinsCount();
    static bool IsAdsRemoved();
    static bool IsInitialized();

    // The catalogue of the last successful load; null until then.
    static std::shared_ptr<FullShopData> ShopData;
    // Raised at the end of every catalogue routine. Only the run that sent
    // the request passes a filled answer; the others pass an empty one.
    static engine::Event<InternalResponse> OnInitialized;

    // Starts the catalogue routine on the routine host.
    static void Initialize();
    // The featured packs of a group: the only-popular ones first, the best
    // value ones last, in catalogue order among equals. Empty while the
    // catalogue lacks the group.
    static std::vector<std::shared_ptr<IAPData>> GetBestDatasByType(IAPType type);
    // The ad-removal pack's price text, empty while no price is known.
    static std::string GetAdRemovePrice();

    // Local debits and credits of the wallet (no request); nothing while
    // nobody is signed in.
    static void AddOrRemoveCurrency(int fiftyFifties, int timeExtensions, int coins);
    // Completes the three wallet currencies with 0 and applies their amounts,
    // and league points when the difference grants some.
    // Nothing (and the wallet unchanged) when one of them is present without
    // an amount, as an empty server list reads.
    static std::optional<CurrencyMap> AddOrRemoveCurrency(CurrencyMap diff);
    // False only when the map holds fifty-fifties, time extensions and coins
    // and none of the three amounts is above zero.
    static bool IsCurrencyDiffValid(const CurrencyMap& diff);

    // Loads the signed-in player's wallet into PlayerData's Currencies and
    // answers once (Completed, InternalError for an unreadable body,
    // NetworkError otherwise), always with the wallet request's answer.
    static void UpdateUserBalance(std::function<void(InternalResponse)> callback);
    // Exchanges coins for power-ups and applies the server's difference; the
    // callback gets the applied map as data, which is emptied once it returns.
    static void ExchangeCoins(const nlohmann::ordered_json& body,
                              std::function<void(InternalResponse)> callback);

    // One purchase: the store's product.
    struct PurchaseDataContainer {
        struct Product {
            struct Definition {
                // The store identifier; it contains "ad_removal" for the ad removal.
                std::string id;
            } definition;
        } product;
    };
    // Starts the purchase of the ad removal; its end comes as one
    // OnPurchaseAttemptComplete.
    static void TryRemoveAds();
    static engine::Event<InternalResponse> OnPurchaseAttemptComplete;

    static void DebugLog(const std::string& text, const engine::Object* context = nullptr);

    // Developer operations.
    static void TestExchange();
    static void TestParsingPlayerCurrencies();

private:
    static engine::Routine InitializeRoutine();
    static void ShopItemsAnswered(const ServerResponse& answer, InternalResponse& response);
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
