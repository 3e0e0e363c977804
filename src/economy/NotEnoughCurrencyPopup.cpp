/*
 * Follows the shortfall in one currency and hides the popup once wallet changes bring it to zero
 * or above. SetData stores the shortfall, the currency and the message format; Start subscribes to
 * item taps, the player's wallet and the ad state. CurrenciesUpdated then either redraws the
 * message or closes the popup, and Unsubscribe undoes the subscriptions from Dispose or OnDestroy.
 */
#include "economy/NotEnoughCurrencyPopup.h"

#include <cstdlib>

#include "accounts/UserManager.h"
#include "data/CurrenciesData.h"
#include "data/UserFullData.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "economy/EconomyScreens.h"
#include "economy/ExternalShopItem.h"
#include "economy/ShopScreen.h"
#include "engine/CompositeFormat.h"
#include "toolkit/Text.h"
#include "toolkit/UIPopup.h"
#include "ui/GlobalUIManager.h"

namespace {

using ItemDelegate = engine::Delegate<ShopBaseUIItem<IAPData>*>;
using WalletDelegate = engine::Delegate<std::shared_ptr<CurrenciesData>>;
using AdDelegate = engine::Delegate<AdsManager::AdResult>;

}  // namespace

void NotEnoughCurrencyPopup::SetData(int currencyDifference, IAPType type) {
    currencyDifference_ = currencyDifference;
    type_ = type;
    const auto best = VirtualGoodsManager::GetBestDatasByType(type);
    // Item i takes pack i - 1, since item 0 is the video item. With two packs, items 1 and 2 show
    // best[0] and best[1], and item 3 is hidden.
    for (std::size_t i = 0; i < externalShopItems.size(); ++i) {
        ExternalShopItem* item = externalShopItems[i].get();
        if (item == nullptr)
            continue;
        // Only the category is set here, so the item's record stays as it is; ItemSelected tells
        // the video item by its missing record.
        if (i == 0) {
            item->SetType(type);
            continue;
        }
        // A pack item left without a pack is not shown: as an item without a
        // pack it would play a video like the free item, looking like nothing.
        const bool hasPack = i - 1 < best.size();
        if (hasPack)
            item->SetData(best[i - 1], type);
        item->gameObject()->SetActive(hasPack);
    }
    // Kept as the format before ShowShortfall overwrites the label, so that later wallet changes
    // can format the message again.
    initialMessageText_ = _messageTMP ? _messageTMP->text() : std::string();
    ShowShortfall();
}

void NotEnoughCurrencyPopup::ShowShortfall() {
    // The difference is negative while short, so -30 is shown as 30.
    if (_messageTMP)
        _messageTMP->set_text(engine::CompositeFormat(
            initialMessageText_, {static_cast<long long>(std::abs(currencyDifference_))}));
}

void NotEnoughCurrencyPopup::Start() {
    BaseNotificationPopup::Start();
    for (const engine::Ref<ExternalShopItem>& item : externalShopItems)
        if (item)
            item->ItemSelectedDelegate +=
                ItemDelegate::Bind(this, &NotEnoughCurrencyPopup::ItemSelected);
    if (const auto& player = UserManager::PlayerData()) {
        player->OnCurrenciesUpdate +=
            WalletDelegate::Bind(this, &NotEnoughCurrencyPopup::CurrenciesUpdated);
        // Remembered so that Unsubscribe reaches the same record that was subscribed to, even if
        // UserManager holds another by then. The weak pointer does not keep the record alive.
        player_ = player;
    }
    AdsManager::OnRewardedAdStateChange +=
        AdDelegate::Bind(this, &NotEnoughCurrencyPopup::RewardedAdStateChanged);
    subscribed_ = true;
}

void NotEnoughCurrencyPopup::Dispose() {
    BaseNotificationPopup::Dispose();
    Unsubscribe();
}

void NotEnoughCurrencyPopup::OnDestroy() {
    // Records and static events outlive the popup, whatever way it goes.
    Unsubscribe();
    BaseNotificationPopup::OnDestroy();
}

void NotEnoughCurrencyPopup::Unsubscribe() {
    // Dispose and OnDestroy can both come here; the second call does nothing, as does a call
    // before Start has subscribed.
    if (!subscribed_)
        return;
    subscribed_ = false;
    for (const engine::Ref<ExternalShopItem>& item : externalShopItems)
        if (item)
            item->ItemSelectedDelegate -=
                ItemDelegate::Bind(this, &NotEnoughCurrencyPopup::ItemSelected);
    if (auto player = player_.lock())
        player->OnCurrenciesUpdate -=
            WalletDelegate::Bind(this, &NotEnoughCurrencyPopup::CurrenciesUpdated);
    player_.reset();
    AdsManager::OnRewardedAdStateChange -=
        AdDelegate::Bind(this, &NotEnoughCurrencyPopup::RewardedAdStateChanged);
}

std::string NotEnoughCurrencyPopup::GetAnalyticsName() {
    return "NotEnoughCurrencyPopup";
}

std::string NotEnoughCurrencyPopup::PopupAnalyticsName() const {
    toolkit::UIPopup* popup = UIPopup();
    return popup != nullptr ? popup->analyticsName() : std::string();
}

void NotEnoughCurrencyPopup::ItemSelected(ShopBaseUIItem<IAPData>* item) {
    // Only the item without a pack acts: it plays a video for the currency.
    if (item == nullptr || item->Data())
        return;
    // The overlay goes up before the ad is requested, so a state change raised during that call
    // still finds it up and takes it down.
    EconomyScreens::ShowBusy(ShopScreen::LOADING_AD_MESSAGE);
    AdsManager::TryShowRewardAd(type_);
    EconomyScreens::SendWatchAdEvents(PopupAnalyticsName(), type_);
}

void NotEnoughCurrencyPopup::RewardedAdStateChanged(AdsManager::AdResult) {
    // The result is not looked at: each reported state change lowers the overlay, and closing the
    // popup is left to CurrenciesUpdated.
    EconomyScreens::HideBusy();
}

void NotEnoughCurrencyPopup::OpenShopScreen() {
    if (toolkit::UIPopup* popup = UIPopup())
        popup->Hide();
    // These two are static settings of ShopScreen, written before it is shown so that they are in
    // place by then.
    ShopScreen::set_ShowAsPopup(true);
    ShopScreen::PredefinedIAPType = type_;
    if (GlobalUIManager* screens = GlobalUIManager::Instance())
        screens->TryShowObject<ShopScreen>(false);
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(PopupAnalyticsName() +
                                                                       ":shop_screen");
}

void NotEnoughCurrencyPopup::CurrenciesUpdated(std::shared_ptr<CurrenciesData> wallet) {
    // From -50, a change of 20 gives -30 and a new message; a further 30 gives 0 and hides the
    // popup. A change without an amount for this currency counts as 0.
    if (wallet && wallet->currencyDiff)
        currencyDifference_ += wallet->currencyDiff->Amount(type_).value_or(0);
    if (currencyDifference_ >= 0) {
        if (toolkit::UIPopup* popup = UIPopup())
            popup->Hide();
        return;
    }
    ShowShortfall();
}
