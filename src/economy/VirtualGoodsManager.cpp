#include "economy/VirtualGoodsManager.h"

#include <exception>
#include <utility>

#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "data/CurrenciesData.h"
#include "data/CurrencyMap.h"
#include "data/FullShopData.h"
#include "data/JsonRecord.h"
#include "data/UserFullData.h"
#include "core/UpdateManager.h"
#include "engine/Debug.h"
#include "engine/Routine.h"
#include "engine/StaticState.h"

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

bool VirtualGoodsManager::IsAdsRemoved() {
    const auto& player = UserManager::PlayerData();
    return player && player->Currencies() && player->Currencies()->ad_free;
}

namespace {
UserManager::ProgressStatus catalogueStatus = UserManager::ProgressStatus::None;
engine::StaticReset resetCatalogue{[] {
    catalogueStatus = UserManager::ProgressStatus::None;
    VirtualGoodsManager::OnInitialized.Clear();
}};

void CatalogueAnswered(const std::shared_ptr<InternalResponse>& response, ServerResponse answer) {
    response->ServerResponse = answer;
    if (answer.Result == ServerResponse::ServerResult::Completed) {
        try {
            JsonRecord::Parse<FullShopData>(answer.Data.value_or(""));
            response->Result = InternalResponse::InternalResult::Completed;
            response->MessageInReadableFormat = "Shop data loaded and initialized!";
            catalogueStatus = UserManager::ProgressStatus::Completed;
        } catch (const std::exception&) {
            response->Result = InternalResponse::InternalResult::InternalError;
            response->MessageInReadableFormat = "Couldn't parse shop data";
            catalogueStatus = UserManager::ProgressStatus::Error;
        }
    } else if (answer.Result == ServerResponse::ServerResult::TimedOut) {
        response->Result = InternalResponse::InternalResult::NetworkError;
        response->MessageInReadableFormat = "Couldn't connect API. Bad connection...";
        catalogueStatus = UserManager::ProgressStatus::Error;
    } else {
        if (answer.Result == ServerResponse::ServerResult::NetworkError)
            response->MessageInReadableFormat = "Couldn't get shop data from API";
        catalogueStatus = UserManager::ProgressStatus::Error;
    }
}

engine::Routine CatalogueRoutine() {
    auto response = std::make_shared<InternalResponse>();
    if (catalogueStatus != UserManager::ProgressStatus::Completed &&
        catalogueStatus != UserManager::ProgressStatus::Processing) {
        catalogueStatus = UserManager::ProgressStatus::Processing;
        ApiManager::RequestShopItems(
            [response](ServerResponse answer) { CatalogueAnswered(response, std::move(answer)); });
    }
    while (catalogueStatus == UserManager::ProgressStatus::Processing)
        co_await engine::NextFrame{};
    VirtualGoodsManager::OnInitialized(*response);
}
}  // namespace

engine::Event<InternalResponse> VirtualGoodsManager::OnInitialized;

bool VirtualGoodsManager::IsInitialized() {
    return catalogueStatus == UserManager::ProgressStatus::Completed;
}

void VirtualGoodsManager::Initialize() {
    UpdateManager::PerformRoutine(CatalogueRoutine());
}

std::string VirtualGoodsManager::GetAdRemovePrice() {
    return {};
}
