/*
 * Prepares what an economy test starts from: an API client pointed at the loopback server,
 * recorded analytics, a player with a chosen wallet and a scripted store catalogue. SetUp goes
 * first, since the other helpers rely on the server address and the recorders it installs. SignIn
 * and LoadCatalogue are separate steps, so a test can take one without the other.
 */
#include "economy/EconomyFixture.h"

#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/UpdateManager.h"
#include "data/CurrenciesData.h"
#include "data/UserFullData.h"
#include "economy/VirtualGoodsManager.h"
#include "engine/GameObject.h"

void EconomyFixture::SetUp() {
    server.TrustInClient();
    ApiManager::SetApiUrl(server.baseUrl());
    sent = device::AnalyticsServices::InstallRecorders();
    engine::GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
    world.RunFrames(1);
}

std::shared_ptr<UserFullData> EconomyFixture::SignIn(int coins, int fiftyFifties,
                                                     int timeExtensions, bool adFree) {
    player = std::make_shared<UserFullData>();
    player->user = std::make_shared<UserData>();
    player->user->id = "me-1";
    player->user->username = "ann";
    player->user->IsPlayer = true;
    auto wallet = std::make_shared<CurrenciesData>();
    wallet->coins = coins;
    wallet->fifty_fifties = fiftyFifties;
    wallet->time_extensions = timeExtensions;
    wallet->ad_free = adFree;
    player->set_Currencies(wallet);
    // Attached after the starting wallet is set, so walletUpdates_ holds just the changes a test
    // causes later.
    player->OnCurrenciesUpdate +=
        [this](std::shared_ptr<CurrenciesData> update) { walletUpdates_.push_back(update); };
    UserManager::set_PlayerData(player);
    return player;
}

std::string EconomyFixture::Catalogue::Json() const {
    return R"({"combos": )" + combos + R"(, "fifty_fifties": )" + fifty_fifties +
           R"(, "time_extensions": )" + time_extensions + R"(, "coins": )" + coins +
           R"(, "ad_removal": )" + ad_removal + R"(, "store_front": )" + store_front + "}";
}

std::string EconomyFixture::Pack(const std::string& id, bool popular, bool bestValue,
                                 const std::string& extra) {
    // The id and extra go in unescaped, so both must already be valid inside JSON. With extra
    // given as "price": 5, the text ends in "best_value": false, "price": 5}; an empty extra adds
    // no comma.
    return R"({"id": ")" + id + R"(", "product_id": "shop.)" + id + R"(", "title": ")" + id +
           R"(", "popular": )" + (popular ? "true" : "false") + R"(, "best_value": )" +
           (bestValue ? "true" : "false") + (extra.empty() ? "" : ", " + extra) + "}";
}

void EconomyFixture::ScriptCatalogue(const Catalogue& catalogue) {
    server.Script("GET", "/store", ServerAnswer::Json(200, catalogue.Json()));
}

bool EconomyFixture::LoadCatalogue(const Catalogue& catalogue) {
    // The answer must be scripted before Initialize, which may ask for the store at once.
    ScriptCatalogue(catalogue);
    VirtualGoodsManager::Initialize();
    return world.RunUntil([] { return VirtualGoodsManager::IsInitialized(); }, 10);
}

std::vector<std::string> EconomyFixture::DesignEvents() const {
    std::vector<std::string> names;
    for (const auto& call : sent.gameplayAnalytics->Named("design"))
        names.push_back(call.at("event").get<std::string>());
    return names;
}

void EconomyFixture::Settle(double seconds) {
    world.Settle(seconds);
}
