/*
 * Fills the bundle cards from the shop catalogue when the screen starts to show. TryLoadShopItems
 * uses a catalogue already held, or puts up the busy overlay, subscribes and starts the load.
 * ShopDataInitialized then passes the answer to EconomyScreens with two callbacks, one that fills
 * the cards and one that runs the load again.
 */
#include "economy/OffersScreen.h"

#include <any>
#include <memory>

#include "data/FullShopData.h"
#include "economy/EconomyScreens.h"
#include "economy/ShopBundleUIItem.h"
#include "economy/ShopScreen.h"
#include "economy/VirtualGoodsManager.h"
#include "engine/Debug.h"
#include "engine/StaticState.h"
#include "ui/GlobalUIManager.h"

namespace {

using InitializedDelegate = engine::Delegate<InternalResponse>;

// The event is static, so its subscribers would outlast the screen; this registers the step that
// clears them.
engine::StaticReset resetOffers{[] { OffersScreen::OnScreenClosed.Clear(); }};

}  // namespace

engine::Event<> OffersScreen::OnScreenClosed;

void OffersScreen::Start() {
    UIScreen::Start();
    for (const engine::Ref<ShopBundleUIItem>& item : bundleUIItems) {
        if (!item)
            continue;
        // The screen is the item's one receiver.
        item->ItemSelectedDelegate.Clear();
        item->ItemSelectedDelegate += engine::Delegate<ShopBaseUIItem<IAPData>*>::Bind(
            this, &OffersScreen::SimpleItemSelected);
    }
}

void OffersScreen::ShowStarted() {
    UIScreen::ShowStarted();
    TryLoadShopItems();
}

void OffersScreen::HideStarted() {
    UIScreen::HideStarted();
    VirtualGoodsManager::OnInitialized -=
        InitializedDelegate::Bind(this, &OffersScreen::ShopDataInitialized);
    OnScreenClosed.Invoke();
}

void OffersScreen::OpenShop() {
    Hide(false);
    if (GlobalUIManager* screens = GlobalUIManager::Instance())
        screens->TryShowObject<ShopScreen>(false);
}

void OffersScreen::Back() {
    HideSelf(false);
    // Clears the static popup setting of ShopScreen, which OpenShop leaves as it stands.
    ShopScreen::set_ShowAsPopup(false);
}

void OffersScreen::TryLoadShopItems() {
    if (VirtualGoodsManager::IsInitialized() && VirtualGoodsManager::ShopData) {
        FillBundles(*VirtualGoodsManager::ShopData);
        return;
    }
    EconomyScreens::ShowBusy(ShopScreen::LOADING_MESSAGE);
    // Subscribed before Initialize is called, so an answer raised inside that call is not missed.
    VirtualGoodsManager::OnInitialized +=
        InitializedDelegate::Bind(this, &OffersScreen::ShopDataInitialized);
    VirtualGoodsManager::Initialize();
}

void OffersScreen::ShopDataInitialized(InternalResponse response) {
    DebugLog("ShopDataInitialized");
    EconomyScreens::HideBusy();
    // TryLoadShopItems subscribes anew when it runs again; without this removal a second load
    // would be answered twice.
    VirtualGoodsManager::OnInitialized -=
        InitializedDelegate::Bind(this, &OffersScreen::ShopDataInitialized);
    // The callbacks test this reference before using it, since they may run after the screen is
    // gone.
    const engine::Ref<OffersScreen> self(this);
    EconomyScreens::AnswerCatalogueLoad(
        response,
        [self](const FullShopData& catalogue) {
            if (self)
                self->FillBundles(catalogue);
        },
        [self] {
            if (self)
                self->TryLoadShopItems();
        });
}

void OffersScreen::FillBundles(const FullShopData& catalogue) {
    // A missing group or a null entry is read as an empty list, which hides each card.
    auto storeFront = catalogue.Collection.find(VirtualGoodsManager::IAPType::bundles);
    static const std::vector<std::shared_ptr<IAPData>> kNone;
    const auto& packs = storeFront != catalogue.Collection.end() && storeFront->second
                            ? storeFront->second->iaps
                            : kNone;
    for (std::size_t i = 0; i < bundleUIItems.size(); ++i) {
        if (!bundleUIItems[i])
            continue;
        // An item beyond the packs stays empty; shown, it would be a blank
        // card that sells nothing.
        bundleUIItems[i]->gameObject()->SetActive(i < packs.size());
        // Filled after activation: the card's Awake blanks its labels, so texts written ahead of
        // it would be lost.
        if (i < packs.size())
            bundleUIItems[i]->SetData(packs[i], VirtualGoodsManager::IAPType::bundles);
    }
}

void OffersScreen::SimpleItemSelected(ShopBaseUIItem<IAPData>* item) {
    if (item != nullptr)
        engine::Debug::Log("SimpleItemSelected. Item: " + EnumName(item->Type()));
}
