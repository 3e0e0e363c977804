#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/IAPData.h"
#include "economy/AdsManager.h"
#include "economy/ShopBaseUIItem.h"
#include "economy/VirtualGoodsManager.h"
#include "engine/Object.h"
#include "ui/BaseNotificationPopup.h"

class CurrenciesData;
class ExternalShopItem;
class UserFullData;

// Opens when the player lacks a currency: it states the shortfall, offers a
// rewarded video for that currency and the best packs of its catalogue group,
// leads to the shop, and closes by itself once the wallet covers the
// shortfall. The opener takes it from its template, sets its analytics name,
// calls SetData and shows it.
class NotEnoughCurrencyPopup : public BaseNotificationPopup {
public:
    using IAPType = VirtualGoodsManager::IAPType;
    static constexpr const char* TEMPLATE_NAME = "NotEnoughCurrencyPopup";

    // currencyDifference: the balance minus what is needed (negative while short).
    void SetData(int currencyDifference, IAPType type);
    // Bound to the shop button.
    void OpenShopScreen();
    void Dispose() override;
    std::string GetAnalyticsName() override;

    int CurrencyDifference() const { return currencyDifference_; }

    // Scene values: item 0 is the watch-a-video item, the others show packs.
    std::vector<engine::Ref<ExternalShopItem>> externalShopItems;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ItemSelected(ShopBaseUIItem<IAPData>* item);
    void CurrenciesUpdated(std::shared_ptr<CurrenciesData> wallet);
    void RewardedAdStateChanged(AdsManager::AdResult result);
    void ShowShortfall();
    std::string PopupAnalyticsName() const;
    void Unsubscribe();

    int currencyDifference_ = 0;
    std::string initialMessageText_;
    IAPType type_ = IAPType::coins;
    std::weak_ptr<UserFullData> player_;
    bool subscribed_ = false;
};
