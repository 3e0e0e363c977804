/*
 * Loads the shop catalogue and turns server answers into wallet changes. Initialize runs a routine
 * that sends at most one catalogue request at a time and raises OnInitialized once the shared load
 * status settles; the catalogue readers then look into ShopData. An exchange answer is parsed, its
 * difference is completed and applied to the signed-in player's record by AddOrRemoveCurrency, and
 * the outcome goes to the caller's callback, whereas UpdateUserBalance replaces the whole currency
 * record. The state is static, so apart from the debug switch nothing here needs an instance.
 */
#include "economy/VirtualGoodsManager.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/UpdateManager.h"
#include "data/CurrenciesData.h"
#include "data/CurrencyMap.h"
#include "data/FullShopData.h"
#include "data/IAPData.h"
#include "data/JsonRecord.h"
#include "data/UserFullData.h"
#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "engine/Routine.h"
#include "engine/StaticState.h"
#include "ui/ProgressUIManager.h"

namespace {

using Status = UserManager::ProgressStatus;
using Result = InternalResponse::InternalResult;
using IAPType = VirtualGoodsManager::IAPType;

// The currencies a difference must carry before it is applied. AddOrRemoveCurrency fills in and
// checks exactly these, then dereferences their amounts, so a type taken out of this list would
// lose the check that makes its dereference valid.
constexpr IAPType kWalletCurrencies[] = {IAPType::fifty_fifties, IAPType::time_extensions,
                                         IAPType::coins};

// The catalogue load of this run; a failed load is tried again by the next
// Initialize, a completed one is kept for the whole run.
Status shopItemsInitializationProcessStatus = Status::None;

// Status and catalogue are reset together: a status left at Completed with ShopData gone would
// stop Initialize from ever requesting the catalogue again.
engine::StaticReset resetEconomy{[] {
    shopItemsInitializationProcessStatus = Status::None;
    VirtualGoodsManager::ShopData.reset();
    VirtualGoodsManager::OnInitialized.Clear();
}};

// Null both when nobody is signed in and when the player has no currency record yet. Read the
// pointer at once and don't keep it, since UpdateUserBalance can replace the record behind it.
const CurrenciesData* Wallet() {
    const auto& player = UserManager::PlayerData();
    return player ? player->Currencies().get() : nullptr;
}

// The developer samples, in the server's own form.
constexpr const char* kSampleExchangeAnswer = R"({
  "coins": 500, "fifty_fifties": 5, "time_extensions": 5, "league_points": 0, "ad_free": false,
  "diff": [{"type": "coins", "amount": -500}, {"type": "fifty_fifties", "amount": 2},
           {"type": "time_extensions", "amount": 2}]
})";
constexpr const char* kSampleWalletWithCharacters = R"({
  "coins": 100, "fifty_fifties": 1, "time_extensions": 1, "league_points": 0, "ad_free": false,
  "diff": [{"type": "characters", "value": [
    {"id": "c1", "name": "Grandpa", "description": "", "slug": "grandpa", "price_coins": 0},
    {"id": "c2", "name": "Grandma", "description": "", "slug": "grandma", "price_coins": 0},
    {"id": "c3", "name": "Ninja", "description": "", "slug": "ninja", "price_coins": 0}]}]
})";

}  // namespace

std::shared_ptr<FullShopData> VirtualGoodsManager::ShopData;
engine::Event<InternalResponse> VirtualGoodsManager::OnInitialized;

int VirtualGoodsManager::FiftyFiftiesCount() {
    const CurrenciesData* wallet = Wallet();
    return wallet ? wallet->fifty_fifties : 0;
}

int VirtualGoodsManager::TimeExtensionsCount() {
    const CurrenciesData* wallet = Wallet();
    return wallet ? wallet->time_extensions : 0;
}

int VirtualGoodsManager::CoinsCount() {
    const CurrenciesData* wallet = Wallet();
    return wallet ? wallet->coins : 0;
}

bool VirtualGoodsManager::IsAdsRemoved() {
    const CurrenciesData* wallet = Wallet();
    return wallet != nullptr && wallet->ad_free;
}

// False while a load is running and after a failed one. ShopData is assigned before the status
// turns Completed, so true here also means that the catalogue is present.
bool VirtualGoodsManager::IsInitialized() {
    return shopItemsInitializationProcessStatus == Status::Completed;
}

// ---- catalogue ----------------------------------------------------------------

void VirtualGoodsManager::Initialize() {
    UpdateManager::PerformRoutine(InitializeRoutine());
}

// The response is shared between this routine and the request's callback, because the answer fills
// it in while the routine is suspended. A run that finds the status at Completed or Processing
// sends nothing and keeps its response untouched.
engine::Routine VirtualGoodsManager::InitializeRoutine() {
    auto response = std::make_shared<InternalResponse>();
    if (shopItemsInitializationProcessStatus != Status::Completed &&
        shopItemsInitializationProcessStatus != Status::Processing) {
        // Set before the request goes out, so that a second Initialize waits instead of sending
        // its own. The order also matters if the answer arrives within the call: setting
        // Processing afterwards would overwrite the final status and the loop below would never
        // end.
        shopItemsInitializationProcessStatus = Status::Processing;
        ApiManager::RequestShopItems(
            [response](ServerResponse answer) { ShopItemsAnswered(answer, *response); });
    }
    while (shopItemsInitializationProcessStatus == Status::Processing)
        co_await engine::NextFrame{};
    // Two overlapping Initialize calls send one request but raise this event twice, once with the
    // answer and once with an untouched response. A listener that only needs to know whether the
    // catalogue is there can ask IsInitialized instead.
    OnInitialized.Invoke(*response);
}

// Every path has to move the status away from Processing, since the waiting routines watch nothing
// else. Success sets Completed, an unreadable body sets Error inside the catch, and the remaining
// results leave the switch and reach the Error at the end.
void VirtualGoodsManager::ShopItemsAnswered(const ServerResponse& answer,
                                            InternalResponse& response) {
    response.ServerResponse = answer;
    switch (answer.Result) {
        case ServerResponse::ServerResult::Completed:
            try {
                auto shop = JsonRecord::Parse<FullShopData>(answer.Data.value_or(""));
                // An empty catalogue counts as a failed load. Accepting it would set Completed,
                // and the shop would stay empty for the rest of the run because no further request
                // is sent.
                if (!shop || shop->Collection.empty())
                    throw JsonReadError("The answer holds no shop catalogue.");
                ShopData = shop;
                response.Result = Result::Completed;
                response.MessageInReadableFormat = "Shop data loaded and initialized!";
                response.Data = shop;
                shopItemsInitializationProcessStatus = Status::Completed;
                DebugLog("Shop data initialized!");
            } catch (const std::exception& exception) {
                response.Result = Result::InternalError;
                response.MessageInReadableFormat = "Couldn't parse shop data";
                shopItemsInitializationProcessStatus = Status::Error;
                DebugLog(engine::CompositeFormat("Couldn't parse shop data\nTarget: {0} Msg: {1}",
                                                 {"FullShopData", exception.what()}));
            }
            return;
        case ServerResponse::ServerResult::TimedOut:
            response.Result = Result::NetworkError;
            response.MessageInReadableFormat = "Couldn't connect API. Bad connection...";
            break;
        case ServerResponse::ServerResult::NetworkError:
            // The result stays Undefined: callers show the server-error popup
            // for the answer's status row.
            response.MessageInReadableFormat = "Couldn't get shop data from API";
            break;
        default:
            break;
    }
    // Error rather than None or Processing: it releases the routines waiting on this request and
    // still lets the next Initialize try again.
    shopItemsInitializationProcessStatus = Status::Error;
}

std::vector<std::shared_ptr<IAPData>> VirtualGoodsManager::GetBestDatasByType(IAPType type) {
    std::vector<std::shared_ptr<IAPData>> best;
    if (!ShopData)
        return best;
    auto group = ShopData->Collection.find(type);
    if (group == ShopData->Collection.end() || !group->second)
        return best;
    for (const auto& pack : group->second->iaps)
        if (pack && (pack->popular || pack->best_value))
            best.push_back(pack);
    // The comparison puts a pack first only when it is not best value and the other one is. With A
    // best value, B popular and C both, in that order, the result is B, A, C. The sort has to be
    // stable to keep A before C, which compare as equal.
    std::stable_sort(best.begin(), best.end(),
                     [](const auto& a, const auto& b) { return !a->best_value && b->best_value; });
    return best;
}

// Reads the first pack of the ad-removal group and ignores further ones. A missing catalogue,
// group or pack gives an empty text, so callers need no check of their own before asking.
std::string VirtualGoodsManager::GetAdRemovePrice() {
    if (!ShopData)
        return {};
    auto group = ShopData->Collection.find(IAPType::ad_removal);
    if (group == ShopData->Collection.end() || !group->second || group->second->iaps.empty() ||
        !group->second->iaps.front())
        return {};
    return group->second->iaps.front()->LocalizedPriceString;
}

// ---- wallet ---------------------------------------------------------------------

void VirtualGoodsManager::AddOrRemoveCurrency(int fiftyFifties, int timeExtensions, int coins) {
    if (const auto& player = UserManager::PlayerData())
        player->AddCurrencies(fiftyFifties, timeExtensions, coins, 0);
}

// Works on its own copy, so the caller's map keeps its original entries and the completed one is
// returned. For coins -500 and fifty_fifties 2, time_extensions is added as 0 and the wallet
// receives 2, 0, -500 and no league points.
std::optional<CurrencyMap> VirtualGoodsManager::AddOrRemoveCurrency(CurrencyMap diff) {
    // All three types are checked before anything is applied. A return from inside this loop
    // therefore leaves the wallet as it was, never half changed.
    for (IAPType type : kWalletCurrencies) {
        if (!diff.Contains(type))
            diff.Add(type, std::int32_t{0});
        else if (!diff.Amount(type)) {
            engine::Debug::LogError("IAP Manager :: A currency difference without an amount for " +
                                    EnumName(type) + " can't be applied.");
            return std::nullopt;
        }
    }
    // League points the server granted with the goods (a tournament's prize)
    // are already in its wallet; left out here, home and the player's own
    // board row would show fewer than the server's boards until the next
    // sign-in.
    const std::int32_t leaguePoints = diff.Amount(IAPType::league_points).value_or(0);
    // The dereferences rely on the loop above, after which each of the three types has an amount.
    // League points are not covered by it, hence their separate fallback to 0.
    if (const auto& player = UserManager::PlayerData())
        player->AddCurrencies(*diff.Amount(IAPType::fifty_fifties),
                              *diff.Amount(IAPType::time_extensions), *diff.Amount(IAPType::coins),
                              leaguePoints);
    // Returned even when nobody is signed in and nothing was applied, so a value here means that
    // the difference was well formed, not that a wallet changed.
    return diff;
}

// A missing type is enough for true: coins -500 alone passes because fifty_fifties is absent. With
// the other two present as 0, the same -500 gives false. Maps returned by AddOrRemoveCurrency hold
// all three types, so for them only an amount above zero decides.
bool VirtualGoodsManager::IsCurrencyDiffValid(const CurrencyMap& diff) {
    for (IAPType type : kWalletCurrencies) {
        std::optional<std::int32_t> amount = diff.Amount(type);
        if (!diff.Contains(type) || (amount && *amount > 0))
            return true;
    }
    return false;
}

// With nobody signed in the callback runs before this function returns; otherwise it runs when the
// request is answered. Callers must be ready for both orders.
void VirtualGoodsManager::UpdateUserBalance(std::function<void(InternalResponse)> callback) {
    const auto& player = UserManager::PlayerData();
    const std::string userId = player && player->user ? player->user->id : std::string();
    if (userId.empty()) {
        // Nobody's wallet to load: "GET /users//state" is not sent.
        DebugLog("Couldn't load user currencies: nobody is signed in");
        InternalResponse response;
        response.Result = Result::InternalError;
        response.MessageInReadableFormat = "Couldn't load user currencies: nobody is signed in";
        if (callback)
            callback(response);
        return;
    }
    ApiManager::RequestUserCurrencies(
        userId, [callback = std::move(callback)](ServerResponse answer) {
            InternalResponse response;
            response.ServerResponse = answer;
            if (answer.Result != ServerResponse::ServerResult::Completed) {
                response.Result = Result::NetworkError;
                response.MessageInReadableFormat = "Couldn't load user currencies";
            } else {
                try {
                    auto wallet = JsonRecord::Parse<CurrenciesData>(answer.Data.value_or(""));
                    // The player is looked up again because the one seen at the request may be
                    // gone by the time the answer arrives. The result is Completed even if there
                    // is no record left to store the wallet in.
                    if (const auto& current = UserManager::PlayerData())
                        current->set_Currencies(wallet);
                    response.Result = Result::Completed;
                } catch (const std::exception& exception) {
                    DebugLog(engine::CompositeFormat(
                        "Couldn't parse currency data from: {0}. Target: {1} Msg: {2}",
                        {answer.Data.value_or(""), "CurrenciesData", exception.what()}));
                    response.Result = Result::InternalError;
                    response.MessageInReadableFormat = "Couldn't parse currency data";
                }
            }
            if (callback)
                callback(response);
        });
}

// Only the difference in the answer is used; the totals beside it are not copied into the wallet.
// The difference is applied before the callback runs, so balances read inside the callback are
// already the new ones.
void VirtualGoodsManager::ExchangeCoins(const nlohmann::ordered_json& body,
                                        std::function<void(InternalResponse)> callback) {
    ApiManager::RequestStoreExchange(body, [callback = std::move(callback)](ServerResponse answer) {
        InternalResponse response;
        response.ServerResponse = answer;
        std::shared_ptr<CurrencyMap> applied;
        if (answer.Result != ServerResponse::ServerResult::Completed) {
            response.Result = Result::NetworkError;
            response.MessageInReadableFormat = "Couldn't execute API request";
        } else {
            // Names the step under way for the log in the catch, which serves both the parsing and
            // the applying of the difference.
            std::string target = "CurrenciesData";
            try {
                auto wallet = JsonRecord::Parse<CurrenciesData>(answer.Data.value_or(""));
                // An empty list carries no amounts to apply either.
                if (!wallet->currencyDiff || wallet->currencyDiff->empty())
                    throw JsonReadError("The answer holds no currency difference.");
                target = "AddOrRemoveCurrency";
                std::optional<CurrencyMap> diff = AddOrRemoveCurrency(*wallet->currencyDiff);
                if (!diff)
                    throw JsonReadError("The currency difference has no amounts.");
                // Set only after the difference was accepted, so it stays null on each failure
                // path and doubles as the sign that there is a map to clear at the end. A callback
                // that needs the amounts later must copy them.
                applied = std::make_shared<CurrencyMap>(std::move(*diff));
                response.Result = Result::Completed;
                response.Data = applied;
            } catch (const std::exception& exception) {
                DebugLog(
                    engine::CompositeFormat("Couldn't parse currency data\nTarget: {0} Msg: {1}",
                                            {target, exception.what()}));
                response.Result = Result::InternalError;
                response.MessageInReadableFormat = "Couldn't parse currency data";
            }
        }
        if (callback)
            callback(response);
        // The amounts are read while the callback runs; the map ends with it.
        if (applied)
            applied->Clear();
    });
}

// ---- debug ------------------------------------------------------------------------

void VirtualGoodsManager::DebugLog(const std::string& text, const engine::Object* context) {
    // Without an instance the text is dropped, as it is with the switch off. Errors that must show
    // regardless go straight to engine::Debug, as in AddOrRemoveCurrency.
    VirtualGoodsManager* manager = Instance();
    if (manager != nullptr && manager->_debug)
        engine::Debug::Log("IAP Manager :: " + text, context);
}

// Really changes the signed-in player's local wallet: the sample adds 2 fifty-fifties and 2 time
// extensions and takes 500 coins, with no request sent. It uses the overload with three numbers,
// so the completing and checking of a map is not exercised.
void VirtualGoodsManager::TestExchange() {
    try {
        auto answer = JsonRecord::Parse<CurrenciesData>(kSampleExchangeAnswer);
        const CurrencyMap& diff = answer->currencyDiff.value();
        AddOrRemoveCurrency(diff.Amount(IAPType::fifty_fifties).value_or(0),
                            diff.Amount(IAPType::time_extensions).value_or(0),
                            diff.Amount(IAPType::coins).value_or(0));
    } catch (const std::exception& exception) {
        engine::Debug::LogException(exception.what());
    }
}

void VirtualGoodsManager::TestParsingPlayerCurrencies() {
    try {
        auto wallet = JsonRecord::Parse<CurrenciesData>(kSampleWalletWithCharacters);
        // For a characters entry the value is a list instead of an amount. If it held another
        // kind, std::get would throw and the catch would log it. The sample gives a length of 3
        // and the name Grandpa.
        const CurrencyValue* value = wallet->currencyDiff.value().Find(IAPType::characters);
        const auto& characters = std::get<std::vector<std::shared_ptr<CharacterShopData>>>(*value);
        engine::Debug::Log(engine::CompositeFormat(
            "Characters array length: {0} and 1st character name is: {1}",
            {static_cast<long long>(characters.size()),
             characters.empty() ? std::string() : characters.front()->name}));
    } catch (const std::exception& exception) {
        engine::Debug::LogException(exception.what());
    }
}

// ---- Ad removal ----

engine::Event<InternalResponse> VirtualGoodsManager::OnPurchaseAttemptComplete;

namespace {
engine::StaticReset resetPurchaseEvents{
    [] { VirtualGoodsManager::OnPurchaseAttemptComplete.Clear(); }};

// Without a store module the product cannot be bought; the store answers
// a purchase later, never within the call.
engine::Routine AnswerPurchaseNotAvailable() {
    co_await engine::NextFrame{};
    InternalResponse response;
    response.Result = InternalResponse::InternalResult::NotAvailable;
    response.MessageInReadableFormat = "This item is not available for purchasing";
    VirtualGoodsManager::OnPurchaseAttemptComplete.Invoke(response);
}
}  // namespace

// The overlay goes up before the routine starts, so it is showing before the outcome can be
// raised. Without a ProgressUIManager the attempt still runs, just with no overlay. Listen to
// OnPurchaseAttemptComplete for the end, as nothing is returned here.
void VirtualGoodsManager::TryRemoveAds() {
    if (ProgressUIManager* overlay = ProgressUIManager::Instance())
        overlay->ShowInfinite("Processing purchase...");
    UpdateManager::PerformRoutine(AnswerPurchaseNotAvailable());
}
