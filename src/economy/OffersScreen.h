#pragma once

#include <vector>

#include "api/InternalResponse.h"
#include "data/IAPData.h"
#include "economy/ShopBaseUIItem.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "ui/UIScreen.h"

class FullShopData;
class ShopBundleUIItem;

// The catalogue's store-front bundles, with a way into the shop.
class OffersScreen : public UIScreen {
public:
    // Raised when the screen starts hiding.
    static engine::Event<> OnScreenClosed;

    // Bound to buttons.
    void OpenShop();
    void Back();

    // Scene values.
    std::vector<engine::Ref<ShopBundleUIItem>> bundleUIItems;

protected:
    void Start() override;
    void ShowStarted() override;
    void HideStarted() override;

private:
    void TryLoadShopItems();
    void ShopDataInitialized(InternalResponse response);
    void FillBundles(const FullShopData& catalogue);
    void SimpleItemSelected(ShopBaseUIItem<IAPData>* item);
};
