/*
 * Runs the shop screen: it loads the catalogue, fills the category pages, the ad-removal item and
 * the bundle list, and answers tab changes, ad offers and coin exchanges. ShowStarted reads the
 * Predefined statics, so they must be set before opening, and then calls TryLoadShopItems, which
 * either fills the screen at once or waits for OnInitialized. Both ways lead to LoadShopItems.
 * Requests run under a busy overlay, and their callbacks hold a reference to the screen that they
 * test, because it may be gone when the answer comes. Hiding removes the subscriptions and resets
 * the statics.
 */
#include "economy/ShopScreen.h"

#include <algorithm>
#include <any>
#include <exception>
#include <string>

#include "core/AnalyticsManager.h"
#include "core/ObjectPool.h"
#include "data/CoinsData.h"
#include "data/CurrencyMap.h"
#include "data/FullShopData.h"
#include "data/JsonRecord.h"
#include "device/AttributionService.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "economy/CurrencyPopup.h"
#include "economy/EconomyScreens.h"
#include "economy/ShopBundleUIItem.h"
#include "economy/ShopContent.h"
#include "economy/ShopExceptionUIItem.h"
#include "economy/ShopExchangeUIItem.h"
#include "economy/ShopNavigationButton.h"
#include "economy/ShopSimpleUIItem.h"
#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/StaticState.h"
#include "toolkit/Canvas.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/UIPopup.h"
#include "ui/GlobalUIManager.h"
#include "ui/UIPopupExtensions.h"

namespace {

using IAPType = VirtualGoodsManager::IAPType;
using Result = InternalResponse::InternalResult;
using Flow = device::GameplayAnalytics::ResourceFlowType;

constexpr const char* kNoticeTemplate = "OneOptionNoSubtitleShortPopup";
constexpr const char* kNotEnoughCoinsTemplate = "OneOptionWithClosePopup";
// Position in navigationButtons of the tab that the "Get more coins" button opens; it must follow
// any reordering of the tabs in the scene.
constexpr std::size_t kCoinsTab = 3;
// Compared with the API code of an answer only after success, connection errors and internal
// errors have been ruled out.
constexpr long long kNotEnoughCoinsStatus = 400;
constexpr int kShopTabDimension = 3;

engine::Ref<ShopScreen> instance;
bool showAsPopup = false;

// Repeats the initial values of the statics in this file. A new static needs a line here too, or
// it would keep its old value through a reset.
engine::StaticReset resetShop{[] {
    instance.reset();
    showAsPopup = false;
    ShopScreen::PredefinedIAPType = IAPType::combos;
    ShopScreen::PredefinedShopType = ShopScreen::ShopType::Offers;
    ShopScreen::OnScreenClosed.Clear();
}};

// Relies on the numeric order of IAPType: the types with a page of their own must lie between
// combos and coins.
bool IsCategoryPage(IAPType type) {
    return type >= IAPType::combos && type <= IAPType::coins;
}

std::string LowerName(IAPType type) {
    return EconomyScreens::LowerName(type);
}

void ShowOverlay(const std::string& message) {
    EconomyScreens::ShowBusy(message);
}

void HideOverlay() {
    EconomyScreens::HideBusy();
}

device::GameplayAnalytics& Analytics() {
    return device::Services::Get<device::GameplayAnalytics>();
}

void SetCanvas(const engine::Ref<toolkit::Canvas>& canvas, bool on) {
    if (canvas)
        canvas->set_enabled(on);
}

void SetObject(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object)
        object->SetActive(on);
}

}  // namespace

ShopScreen::IAPType ShopScreen::PredefinedIAPType = IAPType::combos;
ShopScreen::ShopType ShopScreen::PredefinedShopType = ShopScreen::ShopType::Offers;
engine::Event<> ShopScreen::OnScreenClosed;

bool ShopScreen::ShowAsPopup() {
    return showAsPopup;
}

void ShopScreen::set_ShowAsPopup(bool value) {
    showAsPopup = value;
    // The flag is static and can be set with no screen around; a living screen also gets its two
    // concurrency settings, which are always opposite to each other.
    if (instance) {
        instance->IsConcurrentWithScreens = value;
        instance->IsConcurrentWithNavigationMenu = !value;
    }
}

// ---- creation -------------------------------------------------------------------

void ShopScreen::Awake() {
    UIScreen::Awake();
    instance = this;
}

void ShopScreen::Start() {
    UIScreen::Start();
    for (const engine::Ref<ShopContent>& page : contents) {
        if (!page)
            continue;
        page->SimpleItemSelectedDelegate +=
            engine::Delegate<ShopSimpleUIItem*>::Bind(this, &ShopScreen::SimpleItemSelected);
        page->ExchangeItemSelectedDelegate +=
            engine::Delegate<ShopExchangeUIItem*>::Bind(this, &ShopScreen::ExchangeItemSelected);
    }
    for (std::size_t i = 0; i < navigationButtons.size(); ++i) {
        if (!navigationButtons[i])
            continue;
        // The index is the tab's place in this list, and NavigationButtonToggled uses it to look
        // up the page in contents, so both scene lists must have the same order.
        navigationButtons[i]->Index = static_cast<int>(i);
        navigationButtons[i]->OnSelected += engine::Delegate<ShopNavigationButton*, bool>::Bind(
            this, &ShopScreen::NavigationButtonToggled);
    }
    // Stays off until LoadShopItems has filled the pages, so that empty items are not seen.
    SetCanvas(scrollContentCanvas, false);
}

// ---- opening and closing --------------------------------------------------------

void ShopScreen::ShowStarted() {
    UIScreen::ShowStarted();
    for (const engine::Ref<engine::GameObject>& button : backButtons)
        SetObject(button, showAsPopup);
    if (showAsPopup)
        if (GlobalUIManager* screens = GlobalUIManager::Instance())
            screens->RestorePreviousNavBarSelection(this);

    if (offersScrollRect)
        offersScrollRect->set_verticalNormalizedPosition(1);
    SetCanvas(offersContentCanvas, PredefinedShopType == ShopType::Offers);
    SetCanvas(fullShopContentCanvas, PredefinedShopType == ShopType::Full);
    SetObject(openFullShopButtonObject, false);

    const bool adsShown = !VirtualGoodsManager::IsAdsRemoved();
    if (removeAdsUiItem)
        removeAdsUiItem->gameObject()->SetActive(adsShown);
    SetObject(adsTitleObject, adsShown);

    // The number of the type doubles as tab and page index. A type outside the page range leaves
    // predefinedIndex_ as it was.
    if (IsCategoryPage(PredefinedIAPType))
        predefinedIndex_ = static_cast<int>(PredefinedIAPType);
    TryLoadShopItems();

    AdsManager::OnRewardedAdStateChange +=
        engine::Delegate<AdsManager::AdResult>::Bind(this, &ShopScreen::RewardedAdClosed);
    AdsManager::OnOfferwallStateChange +=
        engine::Delegate<AdsManager::AdResult>::Bind(this, &ShopScreen::OfferwallClose);
}

void ShopScreen::ShowCompleted() {
    UIScreen::ShowCompleted();
    CanShowGamePopups = true;
}

void ShopScreen::HideStarted() {
    UIScreen::HideStarted();
    // The catalogue handler is still attached if the screen closes before the load is answered.
    VirtualGoodsManager::OnInitialized -=
        engine::Delegate<InternalResponse>::Bind(this, &ShopScreen::ShopDataInitialized);
    AdsManager::OnRewardedAdStateChange -=
        engine::Delegate<AdsManager::AdResult>::Bind(this, &ShopScreen::RewardedAdClosed);
    AdsManager::OnOfferwallStateChange -=
        engine::Delegate<AdsManager::AdResult>::Bind(this, &ShopScreen::OfferwallClose);
    // Reset before the event, so a category that a listener chooses for the next opening is not
    // overwritten here. The popup flag and the shop type still hold their values during the event;
    // HideCompleted resets them.
    PredefinedIAPType = IAPType::combos;
    OnScreenClosed.Invoke();
}

void ShopScreen::HideCompleted() {
    UIScreen::HideCompleted();
    for (const engine::Ref<ShopContent>& page : contents) {
        if (!page)
            continue;
        // Pages belong to the scene and are only emptied and hidden, whereas the bundle items
        // below were created by MakeBundles and are destroyed.
        page->Dispose();
        page->Hide(true);
    }
    for (const engine::Ref<ShopBundleUIItem>& bundle : shopBundles_)
        if (bundle)
            ObjectPool::Destroy(bundle->gameObject());
    shopBundles_.clear();
    // Goes through the setter so that the concurrency settings return to normal along with the
    // flag.
    set_ShowAsPopup(false);
    PredefinedShopType = ShopType::Offers;
}

void ShopScreen::SwitchToFullShop() {
    SetCanvas(offersContentCanvas, false);
    SetCanvas(fullShopContentCanvas, true);
}

void ShopScreen::Back() {
    if (showAsPopup)
        HideSelf(false);
}

void ShopScreen::AdsRemoved(bool removed) {
    if (!removed || !removeAdsUiItem)
        return;
    removeAdsUiItem->gameObject()->SetActive(false);
    engine::GameObject* holder = removeAdsUiItem->gameObject()->parent();
    // With one item fewer the page that holds it has a new height, so it is laid out and measured
    // again. Passing true also resizes the scroll area and makes that page the shown one.
    if (auto* page = holder ? holder->GetComponent<ShopContent>() : nullptr)
        StartRoutine(UpdateContentSize(engine::Ref<ShopScreen>(this), page, true));
}

// ---- catalogue --------------------------------------------------------------------

void ShopScreen::TryLoadShopItems() {
    // Both conditions count: an initialized manager without a catalogue still goes through
    // loading.
    if (VirtualGoodsManager::IsInitialized() && VirtualGoodsManager::ShopData) {
        LoadShopItems(*VirtualGoodsManager::ShopData);
        return;
    }
    ShowOverlay(LOADING_MESSAGE);
    // Attached before Initialize, so an answer given during that call is not missed.
    VirtualGoodsManager::OnInitialized +=
        engine::Delegate<InternalResponse>::Bind(this, &ShopScreen::ShopDataInitialized);
    VirtualGoodsManager::Initialize();
}

void ShopScreen::ShopDataInitialized(InternalResponse response) {
    DebugLog("ShopDataInitialized");
    HideOverlay();
    // Detached before the answer is handled, because the second callback below calls
    // TryLoadShopItems, which may attach the handler again; otherwise one answer would be handled
    // twice.
    VirtualGoodsManager::OnInitialized -=
        engine::Delegate<InternalResponse>::Bind(this, &ShopScreen::ShopDataInitialized);
    const engine::Ref<ShopScreen> self(this);
    EconomyScreens::AnswerCatalogueLoad(
        response,
        [self](const FullShopData& catalogue) {
            if (self)
                self->LoadShopItems(catalogue);
        },
        [self] {
            if (self)
                self->TryLoadShopItems();
        });
}

void ShopScreen::LoadShopItems(const FullShopData& catalogue) {
    const engine::Ref<ShopScreen> self(this);
    for (std::size_t i = 0; i < contents.size(); ++i) {
        ShopContent* page = contents[i].get();
        if (page == nullptr)
            continue;
        // A category missing from the catalogue leaves its page's items unfilled, but the page is
        // still measured.
        auto group = catalogue.Collection.find(page->Group());
        if (group != catalogue.Collection.end() && group->second)
            page->SetData(*group->second);
        // Each page gets its layout pass, yet only the page of the predefined tab may set the
        // scroll area, since one content rectangle serves them all.
        StartRoutine(UpdateContentSize(self, page, static_cast<int>(i) == predefinedIndex_));
    }
    // Only the first record of the ad-removal group is used, as the screen has a single item for
    // it.
    auto adRemoval = catalogue.Collection.find(IAPType::ad_removal);
    if (removeAdsUiItem && adRemoval != catalogue.Collection.end() && adRemoval->second &&
        !adRemoval->second->iaps.empty())
        removeAdsUiItem->SetData(adRemoval->second->iaps.front(), IAPType::ad_removal);
    // Switching the tab on with an event also selects its page and reports it. If the toggle was
    // already on, no event comes, and the routine started above for this index shows the page
    // instead.
    if (predefinedIndex_ >= 0 &&
        static_cast<std::size_t>(predefinedIndex_) < navigationButtons.size() &&
        navigationButtons[predefinedIndex_])
        navigationButtons[predefinedIndex_]->SetToggle(true, true);
    SetCanvas(scrollContentCanvas, true);
    MakeBundles(catalogue);
    SetObject(openFullShopButtonObject, true);
    // Brings the layout up to date in this frame, after the pages and bundles have changed.
    toolkit::Canvas::ForceUpdateCanvases();
}

void ShopScreen::MakeBundles(const FullShopData& catalogue) {
    shopBundles_.clear();
    auto bundles = catalogue.Collection.find(IAPType::bundles);
    // Without bundles, a template or a list to hold them, the offers simply have no bundle items
    // and the rest of the shop still loads.
    if (bundles == catalogue.Collection.end() || !bundles->second || !bundleUIItemTemplate ||
        !offersScrollRect || offersScrollRect->content() == nullptr)
        return;
    engine::GameObject* list = offersScrollRect->content()->gameObject();
    for (const auto& pack : bundles->second->iaps) {
        engine::GameObject* copy =
            ObjectPool::Instantiate(*bundleUIItemTemplate, {0, 0, 0}, 0, list);
        if (copy == nullptr)
            continue;
        // Gives the copy its natural size, whatever scale it got when it was placed under the
        // list.
        if (auto* rect = toolkit::RectTransform::Of(copy))
            rect->set_localScale({1, 1, 1});
        auto* item = copy->GetComponent<ShopBundleUIItem>();
        if (item == nullptr)
            continue;
        shopBundles_.emplace_back(item);
        item->SetData(pack, IAPType::bundles);
    }
}

// The references are taken by value so that they live in the routine itself across the wait; the
// screen or the page may disappear in the meantime, which is why both are tested again afterwards.
engine::Routine ShopScreen::UpdateContentSize(engine::Ref<ShopScreen> screen,
                                              engine::Ref<ShopContent> page, bool fitScroll) {
    if (page)
        page->ToggleContentFitter(true);
    // The layout components need the rest of the frame to work out the page's size. Switching them
    // off before the wait would leave the old height to be measured.
    co_await engine::WaitForEndOfFrame{};
    if (!screen || !page)
        co_return;
    page->ToggleContentFitter(false);
    if (fitScroll)
        screen->UpdateScrollContentSize(page.get());
}

void ShopScreen::UpdateScrollContentSize(ShopContent* page) {
    if (fullShopScrollRect && fullShopScrollRect->content() != nullptr) {
        // The content ends just below the page: a bottom point of 1020 with a padding of 40 gives
        // a height of 1060.
        fullShopScrollRect->content()->SetSizeWithCurrentAnchors(
            toolkit::Axis::Vertical, page->GetBottomPoint() + bottomPadding);
        // Changing the height can push the relative position out of range; 1.2, for instance, is
        // brought back to 1.
        fullShopScrollRect->set_verticalNormalizedPosition(
            std::clamp(fullShopScrollRect->verticalNormalizedPosition(), 0.0f, 1.0f));
    }
    // The loop hides the target page as well, so Show has to come last; the other way round no
    // page would remain visible.
    for (const engine::Ref<ShopContent>& other : contents)
        if (other)
            other->Hide(false);
    page->Show(false);
}

void ShopScreen::NavigationButtonToggled(ShopNavigationButton* button, bool isOn) {
    if (!isOn || button == nullptr)
        return;
    // An index without a page changes nothing on screen, but the tab change is still reported
    // below.
    if (button->Index >= 0 && static_cast<std::size_t>(button->Index) < contents.size() &&
        contents[button->Index])
        UpdateScrollContentSize(contents[button->Index].get());
    const std::string category = LowerName(button->Category);
    // Set before the event goes out, so the dimension already names the new tab by then.
    Analytics().SetCustomDimension(kShopTabDimension, category);
    Analytics().SendDesignEvent(GetAnalyticsName() + ":" +
                                std::string(AnalyticsManager::SHOP_NAVIGATION_BAR) + ":" +
                                category);
}

// ---- action items and advertisements ------------------------------------------------

void ShopScreen::SimpleItemSelected(ShopSimpleUIItem* item) {
    if (item == nullptr)
        return;
    std::string_view word;
    switch (item->Target) {
        case ShopSimpleUIItem::ItemTarget::SeeOptions:
            // The overlay stays up until OfferwallClose or, for a rewarded ad, RewardedAdClosed
            // takes it down.
            ShowOverlay(LOADING_AD_MESSAGE);
            AdsManager::ShowOfferwall(item->Type());
            word = AnalyticsManager::SEE_OPTIONS;
            break;
        case ShopSimpleUIItem::ItemTarget::WatchAds:
            ShowOverlay(LOADING_AD_MESSAGE);
            AdsManager::TryShowRewardAd(item->Type());
            EconomyScreens::SendWatchAdEvents(GetAnalyticsName(), item->Type());
            // Leaves before the shared reporting below, which would otherwise send one more design
            // event with an empty last part.
            return;
        default:
            return;
    }
    Analytics().SendDesignEvent(GetAnalyticsName() + ":" + LowerName(item->Type()) + ":" +
                                std::string(word));
    device::Services::Get<device::AttributionService>().TrackEvent(
        std::string(AnalyticsManager::AttributionTokens::WATCH_AD));
}

void ShopScreen::RewardedAdClosed(AdsManager::AdResult result) {
    HideOverlay();
    // Every result takes the overlay down, but only a failure to load gets a notice.
    if (result != AdsManager::AdResult::ErrorOnLoad)
        return;
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kNoticeTemplate);
    if (popup == nullptr)
        return;
    UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(), kNoticeTemplate);
    popup->set_hideOnClickAnywhere(true);
    popup->SetLabelsTexts({"No ad available",
                           "Sadly, there doesn't seem to be any ads available for you, right "
                           "now.\nTry again later..."});
    popup->SetButtonsLabels({"Continue"});
    popup->Show();
}

void ShopScreen::OfferwallClose(AdsManager::AdResult) {
    HideOverlay();
}

// ---- exchange ---------------------------------------------------------------------

void ShopScreen::ExchangeItemSelected(ShopExchangeUIItem* item) {
    if (item != nullptr && item->Data())
        Exchange(item->Data(), item->Type());
}

void ShopScreen::Exchange(std::shared_ptr<CoinsData> offer, IAPType type) {
    ShowOverlay(EXCHANGE_MESSAGE);
    const engine::Ref<ShopScreen> self(this);
    // The callback shares ownership of the offer, which keeps the record alive until the answer,
    // whatever happens to the item that showed it.
    VirtualGoodsManager::ExchangeCoins(JsonRecord::ToJson(*offer, {"price"}),
                                       [self, offer, type](InternalResponse response) {
                                           // Comes before the test of the screen: the overlay is
                                           // not part of the screen and must go even if the screen
                                           // has been closed.
                                           HideOverlay();
                                           if (self)
                                               self->ExchangeAnswered(response, offer, type);
                                       });
}

void ShopScreen::ExchangeAnswered(const InternalResponse& response,
                                  std::shared_ptr<CoinsData> offer, IAPType type) {
    GlobalUIManager* screens = GlobalUIManager::Instance();
    // The order of the branches matters. Success is handled first because its reports do not need
    // the UI manager, and the API code is read only once the other kinds of failure are excluded.
    if (response.Result == Result::Completed) {
        // The pointer form of any_cast returns null instead of throwing when Data holds another
        // type. The popup and resource events are then skipped, but the design event is still
        // sent.
        auto* diff = std::any_cast<std::shared_ptr<CurrencyMap>>(&response.Data);
        if (diff != nullptr && *diff)
            ReportExchange(**diff, *offer);
        // The price becomes part of the event name, so an offer for 500 coins ends in "500_coins".
        Analytics().SendDesignEvent(engine::CompositeFormat(
            "{0}:{1}:{2}:{3}_coins",
            {GetAnalyticsName(), LowerName(type), std::string(AnalyticsManager::EXCHANGE_COINS),
             static_cast<long long>(offer->price)}));
    } else if (screens == nullptr) {
        return;
    } else if (response.HasConnectionError()) {
        const engine::Ref<ShopScreen> self(this);
        // Trying again repeats the whole request with the same offer and type, overlay included.
        auto retry = [self, offer, type] {
            if (self)
                self->Exchange(offer, type);
        };
        screens->ShowConnectionErrorNotification("Cancel", "Try again", nullptr, retry);
    } else if (response.Result == Result::InternalError) {
        screens->ShowInternalErrorNotification(nullptr);
    } else if (response.ServerResponse.ResponseApiData.Code == kNotEnoughCoinsStatus) {
        ShowNotEnoughCoins();
    } else {
        screens->ShowApiErrorNotification(response.ServerResponse.ResponseApiData, nullptr);
    }
}

void ShopScreen::ReportExchange(const CurrencyMap& diff, const CoinsData& offer) {
    // A currency missing from the answer counts as 0.
    const int fiftyFifties = diff.Amount(IAPType::fifty_fifties).value_or(0);
    const int timeExtensions = diff.Amount(IAPType::time_extensions).value_or(0);
    const int coins = diff.Amount(IAPType::coins).value_or(0);
    if (toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(CurrencyPopup::TEMPLATE_NAME)) {
        UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(),
                                                 CurrencyPopup::TEMPLATE_NAME);
        popup->SetLabelsTexts({"Exchange Completed!", "was added to your balance"});
        if (auto* amounts = popup->gameObject()->GetComponentInChildren<CurrencyPopup>(true))
            amounts->SetData(fiftyFifties, timeExtensions, coins);
        popup->Show();
    }
    const std::string itemType = EnumName(VirtualGoodsManager::SourceType::Exchange);
    // The exchange is already done at this point, so a failure while reporting it is logged and
    // goes no further.
    try {
        // Coins spent are a sink taken from the offer's price, not from the answer; goods gained
        // are sources taken from the answer. A price of 500 for 2 fifty-fifties and no time
        // extensions sends a sink of 500 and one source of 2.
        Analytics().SendResourceEvent(Flow::Sink, "Coins", static_cast<float>(offer.price),
                                      itemType, "coins");
        if (fiftyFifties > 0)
            Analytics().SendResourceEvent(Flow::Source, "FiftyFifties",
                                          static_cast<float>(fiftyFifties), itemType,
                                          "fifty_fifties");
        if (timeExtensions > 0)
            Analytics().SendResourceEvent(Flow::Source, "TimeExtensions",
                                          static_cast<float>(timeExtensions), itemType,
                                          "time_extensions");
    } catch (const std::exception& exception) {
        engine::Debug::LogError(
            engine::CompositeFormat("Couldn't get currency diff on Exchange. Msg: {0}, target: {1}",
                                    {exception.what(), "ReportExchange"}));
    }
}

void ShopScreen::ShowNotEnoughCoins() {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kNotEnoughCoinsTemplate);
    if (popup == nullptr)
        return;
    UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(), kNotEnoughCoinsTemplate);
    popup->set_hideOnClickOverlay(true);
    popup->SetLabelsTexts({"Not enough coins", "Notice",
                           "You don\u2019t have enough coins to make this exchange.\nPurchase or "
                           "earn more coins in the shop."});
    popup->SetButtonsLabels({"Get more coins"});
    const engine::Ref<ShopScreen> self(this);
    UIPopupExtensions::SetButtonsCallbacks(
        popup, {[self] {
            if (!self)
                return;
            // Has the same effect as tapping the tab, including the page change and its report,
            // and does nothing further if that tab is already on.
            if (kCoinsTab < self->navigationButtons.size() && self->navigationButtons[kCoinsTab])
                self->navigationButtons[kCoinsTab]->SetToggle(true, true);
            // Moves to the bottom end of the list, 1 being the top. It follows the tab change
            // because that resizes the content.
            if (self->fullShopScrollRect)
                self->fullShopScrollRect->set_verticalNormalizedPosition(0);
        }});
    popup->Show();
}

// ---- developer buttons ----------------------------------------------------------------

void ShopScreen::TestCurrenciesPopup() {
    // Each of the three amounts is drawn separately, so one press can change several currencies at
    // once.
    VirtualGoodsManager::AddOrRemoveCurrency(
        engine::Random::Range(0, 5), engine::Random::Range(0, 5), engine::Random::Range(0, 5));
}

void ShopScreen::ShowTestExchange() {
    VirtualGoodsManager::TestExchange();
}
