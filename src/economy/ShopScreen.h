#pragma once

#include <memory>
#include <vector>

#include "api/InternalResponse.h"
#include "economy/AdsManager.h"
#include "economy/VirtualGoodsManager.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/Routine.h"
#include "ui/UIScreen.h"

namespace toolkit {
class Canvas;
class ScrollRect;
}  // namespace toolkit

class CoinsData;
class CurrencyMap;
class FullShopData;
class ShopBundleUIItem;
class ShopContent;
class ShopExceptionUIItem;
class ShopExchangeUIItem;
class ShopNavigationButton;
class ShopSimpleUIItem;

// The shop: the offers view (the store-front bundles and a way into the full
// shop) and the full shop (four category pages under a tab bar, with the
// ad-removal item above them while ads are on). It loads the catalogue on
// first use, carries out coin exchanges, starts rewarded videos and the
// offerwall, and opens either as a screen with the navigation bar or as a
// popup over the current screen. Callers choose the page and the view with
// the static presets just before they ask for the shop; the shop resets them
// itself when it hides.
class ShopScreen : public UIScreen {
public:
    using IAPType = VirtualGoodsManager::IAPType;
    enum class ShopType { Offers = 0, Full = 1 };

    static constexpr const char* LOADING_MESSAGE = "Loading shop\nitems...";
    static constexpr const char* LOADING_AD_MESSAGE = "Loading ad...";
    static constexpr const char* EXCHANGE_MESSAGE = "Processing exchange...";

    // Opens over the current screens, without the navigation bar. Reset to
    // false when the shop has hidden.
    static bool ShowAsPopup();
    static void set_ShowAsPopup(bool value);
    // The category page to open (combos to coins); other values keep the page
    // of the last opening. Reset to combos when the shop starts to hide.
    static IAPType PredefinedIAPType;
    // The view to open. Reset to Offers when the shop has hidden.
    static ShopType PredefinedShopType;
    // Raised when the shop starts to hide.
    static engine::Event<> OnScreenClosed;

    // Bound to buttons.
    void SwitchToFullShop();
    void Back();
    void AdsRemoved(bool removed);
    void TestCurrenciesPopup();
    void ShowTestExchange();

    // Scene values.
    engine::Ref<toolkit::Canvas> offersContentCanvas;
    std::shared_ptr<engine::Prefab> bundleUIItemTemplate;
    engine::Ref<toolkit::ScrollRect> offersScrollRect;
    engine::Ref<engine::GameObject> openFullShopButtonObject;
    engine::Ref<toolkit::Canvas> fullShopContentCanvas;
    engine::Ref<toolkit::ScrollRect> fullShopScrollRect;
    engine::Ref<toolkit::Canvas> scrollContentCanvas;
    std::vector<engine::Ref<ShopContent>> contents;
    engine::Ref<ShopExceptionUIItem> removeAdsUiItem;
    std::vector<engine::Ref<ShopNavigationButton>> navigationButtons;
    engine::Ref<engine::GameObject> adsTitleObject;
    std::vector<engine::Ref<engine::GameObject>> backButtons;
    float bottomPadding = 310;

    const std::vector<engine::Ref<ShopBundleUIItem>>& shopBundles() const { return shopBundles_; }
    int predefinedIndex() const { return predefinedIndex_; }

protected:
    void Awake() override;
    void Start() override;
    void ShowStarted() override;
    void ShowCompleted() override;
    void HideStarted() override;
    void HideCompleted() override;

private:
    void TryLoadShopItems();
    void ShopDataInitialized(InternalResponse response);
    void LoadShopItems(const FullShopData& catalogue);
    void MakeBundles(const FullShopData& catalogue);
    static engine::Routine UpdateContentSize(engine::Ref<ShopScreen> screen,
                                             engine::Ref<ShopContent> page, bool fitScroll);
    void UpdateScrollContentSize(ShopContent* page);
    void NavigationButtonToggled(ShopNavigationButton* button, bool isOn);
    void SimpleItemSelected(ShopSimpleUIItem* item);
    void ExchangeItemSelected(ShopExchangeUIItem* item);
    void Exchange(std::shared_ptr<CoinsData> offer, IAPType type);
    void ExchangeAnswered(const InternalResponse& response, std::shared_ptr<CoinsData> offer,
                          IAPType type);
    void ReportExchange(const CurrencyMap& diff, const CoinsData& offer);
    void ShowNotEnoughCoins();
    void RewardedAdClosed(AdsManager::AdResult result);
    void OfferwallClose(AdsManager::AdResult result);

    std::vector<engine::Ref<ShopBundleUIItem>> shopBundles_;
    int predefinedIndex_ = 0;
};
