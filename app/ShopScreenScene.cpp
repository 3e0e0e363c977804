#include "ShopScreenScene.h"

#include <string>
#include <vector>

#include "SceneLayout.h"
#include "core/Constants.h"
#include "economy/EconomyScreens.h"
#include "economy/OffersScreen.h"
#include "economy/ShopBundleUIItem.h"
#include "economy/ShopComboUIItem.h"
#include "economy/ShopContent.h"
#include "economy/ShopCurrencyUIItem.h"
#include "economy/ShopExceptionUIItem.h"
#include "economy/ShopExchangeUIItem.h"
#include "economy/ShopNavigationButton.h"
#include "economy/ShopNavigationMenu.h"
#include "economy/ShopScreen.h"
#include "economy/ShopSimpleUIItem.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Texture.h"
#include "toolkit/Canvas.h"
#include "toolkit/ContentSizeFitter.h"
#include "toolkit/Image.h"
#include "toolkit/RectMask2D.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/SpriteAtlas.h"
#include "toolkit/Text.h"
#include "toolkit/Toggle.h"
#include "toolkit/ToggleGroup.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIToggle.h"
#include "toolkit/UIView.h"
#include "toolkit/VerticalLayoutGroup.h"
#include "toolkit/ViewAnimation.h"

namespace {

using IAPType = VirtualGoodsManager::IAPType;

constexpr float kFade = 0.25f;
constexpr float kWidth = 680;
constexpr float kItemHeight = 150;
constexpr float kSpacing = 16;
constexpr engine::Color kBackground{0.07f, 0.1f, 0.22f, 1};
constexpr engine::Color kItemColour{0.16f, 0.24f, 0.48f, 1};
constexpr engine::Color kBestValueColour{0.2f, 0.55f, 0.3f, 1};
constexpr engine::Color kPopularColour{0.55f, 0.3f, 0.6f, 1};
constexpr engine::Color kButtonColour{0.98f, 0.7f, 0.16f, 1};
constexpr engine::Color kBadgeColour{0.9f, 0.16f, 0.2f, 1};
constexpr engine::Color kTabTextColour{1, 1, 1, 1};

struct TabData {
    IAPType category;
    const char* name;
    const char* caption;
};
constexpr TabData kTabs[] = {
    {IAPType::combos, "Combos", "Combos"},
    {IAPType::fifty_fifties, "FiftyFifties", "50/50"},
    {IAPType::time_extensions, "TimeExtensions", "Time"},
    {IAPType::coins, "Coins", "Coins"},
};
constexpr int kPacksPerPage = 3;
constexpr int kExchangesPerPage = 3;

toolkit::UIView* FadingView(engine::GameObject* go, const std::string& category,
                            const std::string& name) {
    return ::FadingView(go, category, name, false, kFade);
}

toolkit::Image* Picture(const char* name, engine::GameObject* parent, engine::Vector2 size,
                        engine::Vector2 position, engine::Color colour = {1, 1, 1, 1}) {
    auto* image =
        Centered(name, parent, size, position)->gameObject()->AddComponent<toolkit::Image>();
    image->set_color(colour);
    image->set_raycastTarget(false);
    return image;
}

// A tappable box running one of the screen's handlers.
engine::GameObject* ScreenButton(const char* name, engine::GameObject* parent, engine::Vector2 size,
                                 engine::Vector2 position, ShopScreen* shop,
                                 void (ShopScreen::*handler)(), const char* caption) {
    engine::GameObject* go = Centered(name, parent, size, position)->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(kButtonColour);
    auto* button = go->AddComponent<toolkit::UIButton>();
    button->set_buttonName(name);
    button->set_label(Label("Caption", go, size, {0, 0}, caption, 30));
    button->OnClick += engine::Delegate<>::Bind(shop, handler);
    return go;
}

// An item's object: a full-width row that the page's layout stacks.
engine::GameObject* ItemRow(const char* name, engine::GameObject* parent, float height) {
    toolkit::RectTransform* rt = toolkit::RectTransform::Create(name, parent);
    rt->set_anchors({0.5f, 1}, {0.5f, 1});
    rt->set_pivot({0.5f, 1});
    rt->set_sizeDelta({kWidth - 40, height});
    engine::GameObject* go = rt->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(kItemColour);
    return go;
}

// A real-money item: the tap is a purchase, which this device cannot make.
template <typename Item>
void TapPurchases(Item* item) {
    item->ItemSelectedDelegate += [](ShopBaseUIItem<IAPData>*) {
        EconomyScreens::ShowPurchaseUnavailable();
    };
}

template <typename Item>
void TapSelects(engine::GameObject* go, Item* item) {
    auto* button = go->GetComponent<toolkit::UIButton>();
    if (button == nullptr) {
        button = go->AddComponent<toolkit::UIButton>();
        button->set_buttonName(go->name());
    }
    button->OnClick += [item = engine::Ref<Item>(item)] {
        if (item)
            item->Select();
    };
}

// Placeholder pictures under the names the items look up: one tile per name.
std::shared_ptr<toolkit::SpriteAtlas> TileAtlas(const std::vector<std::string>& names,
                                                engine::Color colour) {
    auto atlas = std::make_shared<toolkit::SpriteAtlas>();
    for (const std::string& name : names)
        atlas->Add(toolkit::Sprite::Create(std::make_shared<engine::Texture>(8, 8, colour), name));
    return atlas;
}

std::shared_ptr<toolkit::SpriteAtlas> ItemAtlas() {
    std::vector<std::string> names;
    for (const TabData& tab : kTabs) {
        const std::string type = EnumName(tab.category);
        names.push_back(type + "_shadow");
        for (char c : std::string("0123456789abcdefghijklmnopqrstuvwxyz"))
            names.push_back(type + "_" + c);
    }
    return TileAtlas(names, kButtonColour);
}

std::shared_ptr<toolkit::SpriteAtlas> CharacterAtlas() {
    std::vector<std::string> names{"bundle_bears_chest", "bundle_starter_chest"};
    for (std::string_view skin : Constants::CHARACTERS_SKINS_ARRAY)
        names.emplace_back(skin);
    return TileAtlas(names, kBadgeColour);
}

void PurchasableParts(ShopPurchasableUIItem* item, engine::GameObject* go) {
    item->bestValueGo =
        Label("BestValue", go, {200, 36}, {200, 50}, "BEST VALUE", 22)->gameObject();
    item->popularGo = Label("Popular", go, {200, 36}, {200, 50}, "POPULAR", 22)->gameObject();
    item->priceText = Label("Price", go, {180, 50}, {220, -30}, "", 30);
}

void CurrencyPack(engine::GameObject* page, int index,
                  const std::shared_ptr<toolkit::SpriteAtlas>& atlas) {
    const std::string name = "Pack" + std::to_string(index + 1);
    engine::GameObject* go = ItemRow(name.c_str(), page, kItemHeight);
    auto* item = go->AddComponent<ShopCurrencyUIItem>();
    PurchasableParts(item, go);
    item->spriteAtlas = atlas;
    item->bgImage = go->GetComponent<toolkit::Image>();
    item->bigIconImage = Picture("BigIcon", go, {110, 110}, {-240, 0});
    item->smallIconImage = Picture("SmallIcon", go, {50, 50}, {-120, 0});
    item->itemsCountText = Label("Count", go, {240, 60}, {0, 0}, "", 36);
    item->normalColor = kItemColour;
    item->bestValueColor = kBestValueColour;
    item->popularColor = kPopularColour;
    TapSelects<ShopBaseUIItem<IAPData>>(go, item);
    TapPurchases(item);
    go->SetActive(false);
}

void ComboPack(engine::GameObject* page, int index) {
    const std::string name = "Pack" + std::to_string(index + 1);
    engine::GameObject* go = ItemRow(name.c_str(), page, kItemHeight);
    auto* item = go->AddComponent<ShopComboUIItem>();
    PurchasableParts(item, go);
    item->fiftyFiftiesText = Label("FiftyFifties", go, {140, 50}, {-220, 0}, "", 30);
    item->timeExtensionText = Label("TimeExtensions", go, {140, 50}, {-80, 0}, "", 30);
    item->coinsText = Label("Coins", go, {160, 50}, {70, 0}, "", 30);
    TapSelects<ShopBaseUIItem<IAPData>>(go, item);
    TapPurchases(item);
    go->SetActive(false);
}

void ExchangeOffer(engine::GameObject* page, int index) {
    const std::string name = "Exchange" + std::to_string(index + 1);
    engine::GameObject* go = ItemRow(name.c_str(), page, 110);
    auto* item = go->AddComponent<ShopExchangeUIItem>();
    item->fiftyFiftiesValueText = Label("FiftyFifties", go, {140, 50}, {-200, 0}, "", 30);
    item->timeExtensionsValueText = Label("TimeExtensions", go, {140, 50}, {-50, 0}, "", 30);
    item->priceText = Label("Price", go, {160, 50}, {200, 0}, "", 30);
    TapSelects<ShopBaseUIItem<CoinsData>>(go, item);
    go->SetActive(false);
}

void ActionItem(engine::GameObject* page, const char* name, ShopSimpleUIItem::ItemTarget target,
                const char* caption, const std::shared_ptr<toolkit::SpriteAtlas>& atlas) {
    engine::GameObject* go = ItemRow(name, page, 90);
    auto* item = go->AddComponent<ShopSimpleUIItem>();
    item->Target = target;
    item->spriteAtlas = atlas;
    item->iconImage = Picture("Icon", go, {60, 60}, {-260, 0});
    Label("Caption", go, {400, 60}, {20, 0}, caption, 30);
    TapSelects<ShopBaseUIItem<BaseData>>(go, item);
}

ShopContent* BuildPage(const TabData& tab, engine::GameObject* parent, float top,
                       const std::shared_ptr<toolkit::SpriteAtlas>& atlas) {
    toolkit::RectTransform* rt = toolkit::RectTransform::Create(tab.name, parent);
    rt->set_anchors({0, 1}, {1, 1});
    rt->set_pivot({0.5f, 1});
    rt->set_sizeDelta({0, 600});
    rt->set_anchoredPosition({0, -top});
    engine::GameObject* go = rt->gameObject();
    auto* page = go->AddComponent<ShopContent>();
    page->iapType = tab.category;
    auto* layout = StackedColumn(go, kSpacing);
    auto* fitter = go->AddComponent<toolkit::ContentSizeFitter>();
    fitter->set_verticalFit(toolkit::ContentSizeFitter::FitMode::PreferredSize);
    page->verticalLayoutGroup = layout;
    page->contentSizeFitter = fitter;
    page->uiView = FadingView(go, "ShopPages", tab.name);

    const bool combos = tab.category == IAPType::combos;
    for (int i = 0; i < (combos ? 2 : kPacksPerPage); ++i) {
        if (combos)
            ComboPack(go, i);
        else
            CurrencyPack(go, i, atlas);
    }
    for (int i = 0; i < kExchangesPerPage; ++i)
        ExchangeOffer(go, i);
    if (!combos) {
        ActionItem(go, "WatchAd", ShopSimpleUIItem::ItemTarget::WatchAds, "Watch a video", atlas);
        ActionItem(go, "SeeOptions", ShopSimpleUIItem::ItemTarget::SeeOptions, "More ways to earn",
                   atlas);
    }
    return page;
}

ShopNavigationButton* BuildTab(const TabData& tab, engine::GameObject* bar, float x) {
    engine::GameObject* go = Centered(tab.name, bar, {160, 80}, {x, 0})->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(kItemColour);
    // The first tab starts on, so the group has its one tab on from the start.
    go->AddComponent<toolkit::Toggle>()->SetIsOnWithoutNotify(tab.category == IAPType::combos);
    auto* toggle = go->AddComponent<toolkit::UIToggle>();
    toggle->set_toggleName(tab.name);
    auto* button = go->AddComponent<ShopNavigationButton>();
    button->uiToggle = toggle;
    button->labelText = Label("Label", go, {160, 40}, {0, -18}, tab.caption, 26);
    button->labelText->set_color(kTabTextColour);
    button->iconImage = Picture("Icon", go, {36, 36}, {0, 20});
    button->Category = tab.category;
    return button;
}

ShopNavigationMenu* BuildTabBar(engine::GameObject* parent, ShopScreen* shop) {
    // Below the back button of the popup mode.
    engine::GameObject* go = Centered("Tabs", parent, {kWidth, 90}, {0, 528})->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(kBackground);
    auto* group = go->AddComponent<toolkit::ToggleGroup>();
    float x = -255;
    for (const TabData& tab : kTabs) {
        shop->navigationButtons.emplace_back(BuildTab(tab, go, x));
        x += 170;
    }
    auto* menu = go->AddComponent<ShopNavigationMenu>();
    menu->toggleGroup = group;
    menu->bgImage = go->GetComponent<toolkit::Image>();
    return menu;
}

toolkit::ScrollRect* ScrollList(const char* name, engine::GameObject* parent, engine::Vector2 size,
                                engine::Vector2 position) {
    engine::GameObject* go = Centered(name, parent, size, position)->gameObject();
    go->AddComponent<toolkit::Image>()->set_color({0, 0, 0, 0});
    go->AddComponent<toolkit::RectMask2D>();
    auto* scroll = go->AddComponent<toolkit::ScrollRect>();
    scroll->set_horizontal(false);
    scroll->set_movementType(toolkit::ScrollRect::MovementType::Clamped);
    toolkit::RectTransform* content = toolkit::RectTransform::Create("Content", go);
    content->set_anchors({0, 1}, {1, 1});
    content->set_pivot({0.5f, 1});
    content->set_sizeDelta({0, size.y});
    scroll->set_content(content);
    return scroll;
}

void BuildFullShop(engine::GameObject* parent, ShopScreen* shop) {
    engine::GameObject* go = Stretched("FullShop", parent)->gameObject();
    shop->fullShopContentCanvas = go->AddComponent<toolkit::Canvas>();
    BuildTabBar(go, shop);
    toolkit::ScrollRect* scroll = ScrollList("Scroll", go, {kWidth, 940}, {0, -10});
    shop->fullShopScrollRect = scroll;
    engine::GameObject* content = scroll->content()->gameObject();
    shop->scrollContentCanvas = content->AddComponent<toolkit::Canvas>();

    shop->adsTitleObject =
        Label("AdsTitle", content, {kWidth, 50}, {0, 0}, "No more ads", 30)->gameObject();
    toolkit::RectTransform::Of(shop->adsTitleObject.get())->set_anchors({0.5f, 1}, {0.5f, 1});
    toolkit::RectTransform::Of(shop->adsTitleObject.get())->set_anchoredPosition({0, -30});
    engine::GameObject* removeAds = ItemRow("RemoveAds", content, 110);
    toolkit::RectTransform::Of(removeAds)->set_anchoredPosition({0, -60});
    auto* removeAdsItem = removeAds->AddComponent<ShopExceptionUIItem>();
    removeAdsItem->priceText = Label("Price", removeAds, {200, 50}, {200, 0}, "", 30);
    Label("Caption", removeAds, {360, 50}, {-120, 0}, "Remove ads", 30);
    TapSelects<ShopBaseUIItem<IAPData>>(removeAds, removeAdsItem);
    TapPurchases(removeAdsItem);
    shop->removeAdsUiItem = removeAdsItem;

    const std::shared_ptr<toolkit::SpriteAtlas> atlas = ItemAtlas();
    for (const TabData& tab : kTabs) {
        ShopContent* page = BuildPage(tab, content, 190, atlas);
        page->uiView->SetHiddenWithoutNotify();
        shop->contents.emplace_back(page);
    }
}

// The bundle item's tree; every copy the pool makes is built anew from it.
engine::GameObject* BuildBundleItem(engine::GameObject* parent,
                                    const std::shared_ptr<toolkit::SpriteAtlas>& characters,
                                    const std::string& name = "ShopBundleUIItem") {
    toolkit::RectTransform* rt = toolkit::RectTransform::Create(name, parent);
    rt->set_sizeDelta({kWidth - 40, 300});
    engine::GameObject* go = rt->gameObject();
    go->SetActive(false);
    go->AddComponent<toolkit::Image>()->set_color(kItemColour);
    auto* item = go->AddComponent<ShopBundleUIItem>();
    item->titleBgImage = Picture("TitleBg", go, {kWidth - 40, 60}, {0, 120}, kBadgeColour);
    item->bundleTitleLabel = Label("Title", go, {kWidth - 60, 60}, {0, 120}, "", 34);
    item->bundleIconImage = Picture("Icon", go, {140, 140}, {-230, 10});
    item->coinsValueLabel = Label("Coins", go, {140, 44}, {-60, 40}, "", 30);
    item->timeExtensionValueLabel = Label("TimeExtensions", go, {140, 44}, {-60, -10}, "", 30);
    item->fiftyFiftiesValueLabel = Label("FiftyFifties", go, {140, 44}, {-60, -60}, "", 30);
    item->priceLabel = Label("Price", go, {180, 60}, {220, -100}, "", 32);
    item->saveExtraObj = Centered("Save", go, {160, 50}, {230, 60})->gameObject();
    item->saveExtraLabel = Label("Label", item->saveExtraObj.get(), {160, 50}, {0, 0}, "", 26);
    item->unlockBadgeRT = Centered("Characters", go, {250, 70}, {120, -20});
    float x = -90;
    for (const char* name : {"Preview1", "Preview2", "Preview3", "Preview4"}) {
        item->characterPreviews.emplace_back(
            Picture(name, item->unlockBadgeRT->gameObject(), {50, 50}, {x, 0}));
        x += 55;
    }
    item->characterSpriteAtlas = characters;
    item->purchasesImage = Picture("Owned", go, {100, 100}, {230, 10}, {0.3f, 0.9f, 0.3f, 1});
    auto* button = go->AddComponent<toolkit::UIButton>();
    button->set_buttonName(name);
    item->uiButton = button;
    TapSelects<ShopBaseUIItem<IAPData>>(go, item);
    TapPurchases(item);
    go->SetActive(true);
    return go;
}

void BuildOffers(engine::GameObject* parent, ShopScreen* shop) {
    engine::GameObject* go = Stretched("Offers", parent)->gameObject();
    shop->offersContentCanvas = go->AddComponent<toolkit::Canvas>();
    toolkit::ScrollRect* scroll = ScrollList("OffersList", go, {kWidth, 840}, {0, 110});
    StackedColumn(scroll->content()->gameObject(), kSpacing)->set_padding({0, 0, 20, 20});
    scroll->content()->gameObject()->AddComponent<toolkit::ContentSizeFitter>()->set_verticalFit(
        toolkit::ContentSizeFitter::FitMode::PreferredSize);
    shop->offersScrollRect = scroll;
    shop->openFullShopButtonObject = ScreenButton("OpenFullShop", go, {420, 90}, {0, -440}, shop,
                                                  &ShopScreen::SwitchToFullShop, "All offers");
    const std::shared_ptr<toolkit::SpriteAtlas> characters = CharacterAtlas();
    shop->bundleUIItemTemplate = engine::Prefab::Create(
        "ShopBundleUIItem",
        [characters](engine::GameObject* parent) { return BuildBundleItem(parent, characters); });
}

}  // namespace

ShopScreen* BuildShopScreen(engine::GameObject* screensParent) {
    toolkit::RectTransform* root = Stretched("ShopScreen", screensParent);
    engine::GameObject* go = root->gameObject();
    // References are set before anything wakes, as the editor would.
    go->SetActive(false);
    go->AddComponent<toolkit::Image>()->set_color(kBackground);
    toolkit::UIView* view = FadingView(go, "Screens", "ShopScreen");
    auto* shop = go->AddComponent<ShopScreen>();
    shop->IsConcurrentWithScreens = false;
    shop->IsConcurrentWithNavigationMenu = true;
    shop->IsConcurrentWithNotificationsPopups = true;

    BuildOffers(go, shop);
    BuildFullShop(go, shop);
    shop->backButtons.emplace_back(
        ScreenButton("Back", go, {130, 56}, {-285, 610}, shop, &ShopScreen::Back, "Back"));

    go->SetActive(true);
    view->SetHiddenWithoutNotify();
    return shop;
}

OffersScreen* BuildOffersScreen(engine::GameObject* screensParent) {
    toolkit::RectTransform* root = Stretched("OffersScreen", screensParent);
    engine::GameObject* go = root->gameObject();
    go->SetActive(false);
    go->AddComponent<toolkit::Image>()->set_color(kBackground);
    toolkit::UIView* view = FadingView(go, "Screens", "OffersScreen");
    auto* offers = go->AddComponent<OffersScreen>();
    offers->IsConcurrentWithScreens = true;

    const std::shared_ptr<toolkit::SpriteAtlas> characters = CharacterAtlas();
    float y = 360;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* item =
            BuildBundleItem(go, characters, "Bundle" + std::to_string(i + 1));
        toolkit::RectTransform::Of(item)->set_anchoredPosition({0, y});
        offers->bundleUIItems.emplace_back(item->GetComponent<ShopBundleUIItem>());
        y -= 320;
    }
    engine::GameObject* shopButton = Centered("OpenShop", go, {300, 90}, {160, -560})->gameObject();
    shopButton->AddComponent<toolkit::Image>()->set_color(kButtonColour);
    auto* open = shopButton->AddComponent<toolkit::UIButton>();
    open->set_buttonName("OpenShop");
    open->set_label(Label("Caption", shopButton, {300, 90}, {0, 0}, "Shop", 30));
    open->OnClick += engine::Delegate<>::Bind(offers, &OffersScreen::OpenShop);
    engine::GameObject* backButton = Centered("Back", go, {200, 90}, {-200, -560})->gameObject();
    backButton->AddComponent<toolkit::Image>()->set_color(kButtonColour);
    auto* back = backButton->AddComponent<toolkit::UIButton>();
    back->set_buttonName("Back");
    back->set_label(Label("Caption", backButton, {200, 90}, {0, 0}, "Back", 30));
    back->OnClick += engine::Delegate<>::Bind(offers, &OffersScreen::Back);

    go->SetActive(true);
    view->SetHiddenWithoutNotify();
    return offers;
}
