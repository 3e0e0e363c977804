#include "economy/VirtualGoodsManager.h"

#include <exception>
#include <utility>

#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/UpdateManager.h"
#include "data/CurrenciesData.h"
#include "data/CurrencyMap.h"
#include "data/JsonRecord.h"
#include "data/UserFullData.h"
#include "engine/Debug.h"
#include "engine/Routine.h"
#include "engine/StaticState.h"
#include "ui/ProgressUIManager.h"

void VirtualGoodsManager::UpdateUserBalance(std::function<void(InternalResponse)> callback) {
    const auto& player = UserManager::PlayerData();
    const std::string userId = player && player->user ? player->user->id : std::string();
    ApiManager::RequestUserCurrencies(
        userId, [callback = std::move(callback)](ServerResponse answer) {
            InternalResponse response;
            response.ServerResponse = answer;
            if (answer.Result != ServerResponse::ServerResult::Completed) {
                response.Result = InternalResponse::InternalResult::NetworkError;
                response.MessageInReadableFormat = "Couldn't load user currencies";
            } else {
                try {
                    auto wallet = JsonRecord::Parse<CurrenciesData>(answer.Data.value_or(""));
                    if (const auto& current = UserManager::PlayerData())
                        current->set_Currencies(wallet);
                    response.Result = InternalResponse::InternalResult::Completed;
                } catch (const std::exception& exception) {
                    engine::Debug::Log(
                        std::string("Couldn't parse currency data from: response. Target: "
                                    "CurrenciesData Msg: ") +
                        exception.what());
                    response.Result = InternalResponse::InternalResult::InternalError;
                    response.MessageInReadableFormat = "Couldn't parse currency data";
                }
            }
            if (callback)
                callback(response);
        });
}

namespace {
constexpr VirtualGoodsManager::IAPType kWalletCurrencies[] = {
    VirtualGoodsManager::IAPType::fifty_fifties, VirtualGoodsManager::IAPType::time_extensions,
    VirtualGoodsManager::IAPType::coins};
}  // namespace

bool VirtualGoodsManager::IsCurrencyDiffValid(const CurrencyMap& diff) {
    for (IAPType type : kWalletCurrencies) {
        std::optional<std::int32_t> amount = diff.Amount(type);
        if (!diff.Contains(type) || (amount && *amount > 0))
            return true;
    }
    return false;
}

CurrencyMap VirtualGoodsManager::AddOrRemoveCurrency(CurrencyMap diff) {
    for (IAPType type : kWalletCurrencies) {
        if (!diff.Contains(type))
            diff.Add(type, std::int32_t{0});
    }
    const auto& player = UserManager::PlayerData();
    if (player) {
        player->AddCurrencies(diff.Amount(IAPType::fifty_fifties).value_or(0),
                              diff.Amount(IAPType::time_extensions).value_or(0),
                              diff.Amount(IAPType::coins).value_or(0), 0);
    }
    return diff;
}

// ---- Ad removal ----

engine::Event<InternalResponse> VirtualGoodsManager::OnPurchaseAttemptComplete;

namespace {
engine::StaticReset resetPurchaseEvents{
    [] { VirtualGoodsManager::OnPurchaseAttemptComplete.Clear(); }};
}  // namespace

bool VirtualGoodsManager::IsAdsRemoved() {
    const auto& player = UserManager::PlayerData();
    return player && player->Currencies() && player->Currencies()->ad_free;
}

std::string VirtualGoodsManager::GetAdRemovePrice() {
    // No store module is connected yet, so there is no price to show.
    return {};
}

namespace {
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

void VirtualGoodsManager::TryRemoveAds() {
    if (ProgressUIManager* overlay = ProgressUIManager::Instance())
        overlay->ShowInfinite("Processing purchase...");
    UpdateManager::PerformRoutine(AnswerPurchaseNotAvailable());
}
