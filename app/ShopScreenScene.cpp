/*
 * Builds the shop screen and the offers screen in code, setting each script's fields as the
 * objects are made. The shop holds two panels, each on its own canvas: a list of bundle offers and
 * the full shop, whose tabs each have a page. The pages lie at the same place and start hidden. A
 * tap on a row's button calls its item's Select, and real-money items also get a handler that
 * shows the purchase notice. Both screens are built inactive, switched on once wired and returned
 * with their views hidden.
 */
#include "ShopScreenScene.h"

#include <string>
#include <vector>

#include "GamePictures.h"
#include "SceneLayout.h"
#include "Theme.h"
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
#include "toolkit/HorizontalLayoutGroup.h"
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
constexpr engine::Color kBackground = theme::colour::kBackground;
constexpr engine::Color kItemColour = theme::colour::kSurfaceRaised;
constexpr engine::Color kBestValueColour{0.2f, 0.55f, 0.3f, 1};
constexpr engine::Color kPopularColour{0.55f, 0.3f, 0.6f, 1};
constexpr engine::Color kTabTextColour = theme::colour::kText;

struct TabData {
    IAPType category;
    const char* name;
    const char* caption;
};
// The order here sets the order of the tabs, of navigationButtons and of contents, so one index
// means the same category in both lists. The name goes to the page's object and view and to the
// tab's object and toggle, while the caption is the text the player reads.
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
    // The leading :: picks the global helper. Without it the name would find this wrapper, which
    // only fills in the shop's settings.
    return ::FadingView(go, category, name, false, kFade);
}

toolkit::Image* Picture(const char* name, engine::GameObject* parent, engine::Vector2 size,
                        engine::Vector2 position, engine::Color colour = {1, 1, 1, 1}) {
    auto* image =
        Centered(name, parent, size, position)->gameObject()->AddComponent<toolkit::Image>();
    image->set_color(colour);
    // With raycasts off, a tap on a picture goes to the row behind it. Keeping the aspect makes
    // size a limit that the drawn picture fits into, not its exact shape.
    image->set_raycastTarget(false);
    image->set_preserveAspect(true);
    return image;
}

// A count of goods with their picture on its left. The picture hangs under
// the count's label, so a count hidden for goods a pack lacks takes it along.
toolkit::Text* CountOf(const char* name, engine::GameObject* parent, engine::Vector2 size,
                       engine::Vector2 position, const toolkit::SpritePtr& picture,
                       float pictureOffset) {
    // pictureOffset counts from the label's centre. In a combo row a 90-wide count reaches left to
    // -45 and a 48-wide picture at -70 spans -94 to -46, just clear of the count's box.
    toolkit::Text* count = Label(name, parent, size, position, "", 30);
    const std::string icon = std::string(name) + "Icon";
    Picture(icon.c_str(), count->gameObject(), {48, 48}, {pictureOffset, 0})->set_sprite(picture);
    return count;
}

// The counts of the goods a row grants, side by side from the row's left:
// a count hidden for a good the row lacks leaves no gap. The padding and
// spacing leave room for each count's picture on its left.
engine::GameObject* GoodsRow(engine::GameObject* row, engine::Vector2 size, float x,
                             float leftPadding, float spacing) {
    engine::GameObject* goods = Centered("Goods", row, size, {x, 0})->gameObject();
    auto* layout = goods->AddComponent<toolkit::HorizontalLayoutGroup>();
    // The padding has to hold the first count's picture. In a combo row the goods start at -140 -
    // 200 = -340, so a padding of 95 puts the first count's left edge at -245 and its centre at
    // -200. Its picture then runs from -294 to -246, inside the row's own edge at -320.
    layout->set_padding({leftPadding, 0, 0, 0});
    layout->set_spacing(spacing);
    layout->set_childAlignment(toolkit::TextAnchor::MiddleLeft);
    // The counts keep the sizes they were made with. With expansion on, spare width would be
    // shared out among them and the spacing would no longer be the given one.
    layout->set_childControlWidth(false);
    layout->set_childControlHeight(false);
    layout->set_childForceExpandWidth(false);
    layout->set_childForceExpandHeight(false);
    return goods;
}

// A themed button running one of the screen's handlers.
engine::GameObject* ScreenButton(const char* name, engine::GameObject* parent, engine::Vector2 size,
                                 engine::Vector2 position, ShopScreen* shop,
                                 void (ShopScreen::*handler)(), const char* caption,
                                 theme::ButtonStyle style = theme::ButtonStyle::Primary) {
    toolkit::UIButton* button = theme::ThemedButton(name, parent, size, position, caption, style);
    button->OnClick += engine::Delegate<>::Bind(shop, handler);
    return button->gameObject();
}

// An item's object: a full-width row that the page's layout stacks.
engine::GameObject* ItemRow(const char* name, engine::GameObject* parent, float height) {
    // Anchored and pivoted at the top centre, so a y position tells how far the row's top edge
    // lies from the parent's top. Rows are 680 - 40 = 640 wide.
    toolkit::RectTransform* rt = toolkit::RectTransform::Create(name, parent);
    rt->set_anchors({0.5f, 1}, {0.5f, 1});
    rt->set_pivot({0.5f, 1});
    rt->set_sizeDelta({kWidth - 40, height});
    engine::GameObject* go = rt->gameObject();
    auto* background = go->AddComponent<toolkit::Image>();
    background->set_color(kItemColour);
    theme::Round(background, theme::corner::kMedium);
    return go;
}

// A real-money item: the tap is a purchase, which this device cannot make.
template <typename Item>
void TapPurchases(Item* item) {
    // Added to the item's own selection event, so it runs beside other listeners and does not
    // replace them. The item passed in is ignored, as the notice is the same for every product.
    item->ItemSelectedDelegate += [](ShopBaseUIItem<IAPData>*) {
        EconomyScreens::ShowPurchaseUnavailable();
    };
}

// Makes the row's button call the item's Select, adding a button if the object has none. Callers
// name the item's base class as the template argument, so the stored reference is to the base and
// one instance of this code serves all the items with that kind of data.
template <typename Item>
void TapSelects(engine::GameObject* go, Item* item) {
    auto* button = go->GetComponent<toolkit::UIButton>();
    if (button == nullptr) {
        button = go->AddComponent<toolkit::UIButton>();
        button->set_buttonName(go->name());
    }
    // The handler holds a Ref and tests it before use, since a click could come when the item is
    // no longer there.
    button->OnClick += [item = engine::Ref<Item>(item)] {
        if (item)
            item->Select();
    };
}

// The goods each category sells, for its pictures.
pictures::Goods GoodsOf(IAPType category) {
    // Coins are served by the default, and so would be a category added later: a new one needs its
    // own case both here and in IconOf.
    switch (category) {
        case IAPType::fifty_fifties: return pictures::Goods::FiftyFifty;
        case IAPType::time_extensions: return pictures::Goods::TimeExtension;
        case IAPType::combos: return pictures::Goods::Combo;
        default: return pictures::Goods::Coins;
    }
}

// One of the goods, for small icons and the tabs.
toolkit::SpritePtr IconOf(IAPType category) {
    switch (category) {
        case IAPType::fifty_fifties: return pictures::FiftyFifty();
        case IAPType::time_extensions: return pictures::TimeExtension();
        case IAPType::combos: return pictures::Gift();
        default: return pictures::Coin();
    }
}

void AddUnder(toolkit::SpriteAtlas& atlas, const toolkit::SpritePtr& picture,
              const std::string& name) {
    atlas.Add(pictures::Renamed(picture, name));
}

// The pictures under the names the items look up: "<category>_shadow" is
// one of its goods, "<category>_<last character of a product>" a heap of them.
std::shared_ptr<toolkit::SpriteAtlas> ItemAtlas() {
    auto atlas = std::make_shared<toolkit::SpriteAtlas>();
    for (const TabData& tab : kTabs) {
        const std::string type = EnumName(tab.category);
        AddUnder(*atlas, IconOf(tab.category), type + "_shadow");
        // A heap is drawn when an item first shows it: the shop is seldom open.
        for (char c : std::string("0123456789abcdefghijklmnopqrstuvwxyz")) {
            // Registers 36 heaps for each category, one for each digit and lowercase letter. A
            // product ending in 3 is served by the category's name followed by _3, while one
            // ending in an uppercase letter or a symbol has no heap here.
            const std::string name = type + "_" + c;
            // The goods and the name are copied into the lambda because it runs later, when the
            // loop's variables are gone.
            atlas->AddMadeOnDemand(name, [goods = GoodsOf(tab.category), name] {
                return pictures::Renamed(pictures::Pack(goods), name);
            });
        }
    }
    return atlas;
}

// A bundle's chest and the faces of the characters it unlocks.
std::shared_ptr<toolkit::SpriteAtlas> CharacterAtlas() {
    auto atlas = std::make_shared<toolkit::SpriteAtlas>();
    // Drawn when a bundle shows them, as are the faces.
    for (const char* chest : {"bundle_bears_chest", "bundle_starter_chest"})
        atlas->AddMadeOnDemand(chest, [name = std::string(chest)] {
            return pictures::Renamed(pictures::Chest(), name);
        });
    for (std::string_view skin : Constants::CHARACTERS_SKINS_ARRAY) {
        // The lambda outlives this step of the loop, so it needs a string that owns its text.
        const std::string slug(skin);
        atlas->AddMadeOnDemand(
            slug, [slug] { return toolkit::Sprite::Create(pictures::CharacterPortrait(slug), slug); });
    }
    return atlas;
}

// The two badges share one spot and would overprint each other if both were shown. Neither is
// switched off here.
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
    // The pack starts switched off. An inactive row takes no room in the page's column, so packs
    // that stay off leave no gap.
    go->SetActive(false);
}

// Takes no atlas, unlike CurrencyPack: the icons are the same in each combo and are set right
// here, and what varies is the three counts, the price and the badges.
void ComboPack(engine::GameObject* page, int index) {
    const std::string name = "Pack" + std::to_string(index + 1);
    engine::GameObject* go = ItemRow(name.c_str(), page, kItemHeight);
    auto* item = go->AddComponent<ShopComboUIItem>();
    PurchasableParts(item, go);
    engine::GameObject* goods = GoodsRow(go, {400, 50}, -140, 95, 50);
    item->fiftyFiftiesText =
        CountOf("FiftyFifties", goods, {90, 50}, {0, 0}, pictures::FiftyFifty(), -70);
    item->timeExtensionText =
        CountOf("TimeExtensions", goods, {90, 50}, {0, 0}, pictures::TimeExtension(), -70);
    item->coinsText = CountOf("Coins", goods, {100, 50}, {0, 0}, pictures::Coin(), -70);
    TapSelects<ShopBaseUIItem<IAPData>>(go, item);
    TapPurchases(item);
    go->SetActive(false);
}

void ExchangeOffer(engine::GameObject* page, int index) {
    const std::string name = "Exchange" + std::to_string(index + 1);
    engine::GameObject* go = ItemRow(name.c_str(), page, 110);
    auto* item = go->AddComponent<ShopExchangeUIItem>();
    // The padding puts the first count's left edge at -320 + 75 = -245, the same place as in a
    // combo row, so the first counts and their pictures line up down the page. Changing the
    // numbers in one function breaks that line.
    engine::GameObject* goods = GoodsRow(go, {320, 50}, -160, 75, 60);
    item->fiftyFiftiesValueText =
        CountOf("FiftyFifties", goods, {100, 50}, {0, 0}, pictures::FiftyFifty(), -75);
    item->timeExtensionsValueText =
        CountOf("TimeExtensions", goods, {100, 50}, {0, 0}, pictures::TimeExtension(), -75);
    // The price is paid in coins.
    Picture("CoinIcon", go, {44, 44}, {120, 0})->set_sprite(pictures::Coin());
    item->priceText = Label("Price", go, {140, 50}, {220, 0}, "", 30);
    // There is no TapPurchases here: an exchange is paid in coins, so a tap calls Select without
    // adding the purchase notice.
    TapSelects<ShopBaseUIItem<CoinsData>>(go, item);
    go->SetActive(false);
}

void ActionItem(engine::GameObject* page, const char* name, ShopSimpleUIItem::ItemTarget target,
                const char* caption, const std::shared_ptr<toolkit::SpriteAtlas>& atlas) {
    // Unlike the packs and the exchanges, this row is left active, so it shows as soon as its page
    // does.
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
    // The page spans the content's width and hangs the given distance below its top. The height of
    // 600 is only a starting value, which the fitter below replaces with the column's preferred
    // height.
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
    // Rows stack in the order they are made: packs, then exchanges, then the two actions, which
    // the combos page goes without. That gives combos 2 + 3 = 5 rows and the other pages 3 + 3 + 2
    // = 8.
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
    auto* background = go->AddComponent<toolkit::Image>();
    background->set_color(kItemColour);
    theme::Round(background, theme::corner::kMedium);
    // The first tab starts on, so the group has its one tab on from the start.
    go->AddComponent<toolkit::Toggle>()->SetIsOnWithoutNotify(tab.category == IAPType::combos);
    auto* toggle = go->AddComponent<toolkit::UIToggle>();
    toggle->set_toggleName(tab.name);
    auto* button = go->AddComponent<ShopNavigationButton>();
    button->uiToggle = toggle;
    button->labelText = Label("Label", go, {160, 40}, {0, -18}, tab.caption, theme::type::kCaption);
    button->labelText->set_color(kTabTextColour);
    button->iconImage = Picture("Icon", go, {36, 36}, {0, 20});
    button->iconImage->set_sprite(IconOf(tab.category));
    button->Category = tab.category;
    return button;
}

ShopNavigationMenu* BuildTabBar(engine::GameObject* parent, ShopScreen* shop) {
    // Below the back button of the popup mode.
    engine::GameObject* go = Centered("Tabs", parent, {kWidth, 90}, {0, 528})->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(kBackground);
    auto* group = go->AddComponent<toolkit::ToggleGroup>();
    // Tabs are 160 wide and 170 apart, so their centres fall at -255, -85, 85 and 255, evenly
    // about the middle of the 680-wide bar. A fifth tab would run past its edge unless the start,
    // the step and the width changed.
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
    // A fully transparent image still catches touches, so a drag that starts in a gap between rows
    // scrolls the list too.
    go->AddComponent<toolkit::Image>()->set_color({0, 0, 0, 0});
    go->AddComponent<toolkit::RectMask2D>();
    auto* scroll = go->AddComponent<toolkit::ScrollRect>();
    scroll->set_horizontal(false);
    scroll->set_movementType(toolkit::ScrollRect::MovementType::Clamped);
    toolkit::RectTransform* content = toolkit::RectTransform::Create("Content", go);
    // The content hangs from the top edge and grows downwards, starting as tall as the visible
    // area.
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
    // The content has no layout group in the full shop, so its parts are placed by hand. The
    // anchors are set first because the position is measured from them.
    toolkit::RectTransform::Of(shop->adsTitleObject.get())->set_anchors({0.5f, 1}, {0.5f, 1});
    toolkit::RectTransform::Of(shop->adsTitleObject.get())->set_anchoredPosition({0, -30});
    engine::GameObject* removeAds = ItemRow("RemoveAds", content, 110);
    toolkit::RectTransform::Of(removeAds)->set_anchoredPosition({0, -60});
    auto* removeAdsItem = removeAds->AddComponent<ShopExceptionUIItem>();
    removeAdsItem->priceText = Label("Price", removeAds, {200, 50}, {200, 0}, "", 30);
    Picture("Icon", removeAds, {70, 70}, {-260, 0})->set_sprite(pictures::NoAds());
    Label("Caption", removeAds, {280, 50}, {-50, 0}, "Remove ads", 30);
    TapSelects<ShopBaseUIItem<IAPData>>(removeAds, removeAdsItem);
    TapPurchases(removeAdsItem);
    shop->removeAdsUiItem = removeAdsItem;

    const std::shared_ptr<toolkit::SpriteAtlas> atlas = ItemAtlas();
    for (const TabData& tab : kTabs) {
        // The ads row starts 60 below the top and is 110 high, so it ends at 170, and a page at
        // 190 leaves a gap of 20. All the pages share that spot, which is why each one is hidden
        // as soon as it is built.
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
    // Switched off while it is built, so that the item's script wakes with its fields set when the
    // last step switches it on. Under an inactive parent it goes on waiting until the parent is
    // active as well.
    go->SetActive(false);
    auto* background = go->AddComponent<toolkit::Image>();
    background->set_color(kItemColour);
    theme::Round(background, theme::corner::kLarge);
    auto* item = go->AddComponent<ShopBundleUIItem>();
    // The title's band: the badge colour while it can be bought, quiet once owned.
    item->titleBgImage = Picture("TitleBg", go, {kWidth - 40, 60}, {0, 120});
    // Picture keeps the aspect, but the band has to fill its whole rectangle. Slicing then
    // stretches the middle and leaves the rounded corners as they are.
    item->titleBgImage->set_preserveAspect(false);
    item->titleBgImage->set_type(toolkit::Image::Type::Sliced);
    item->titleActiveSprite =
        theme::ColouredRoundedSprite(theme::colour::kBadge, theme::corner::kMedium);
    item->titleInactiveSprite =
        theme::ColouredRoundedSprite(theme::colour::kQuiet, theme::corner::kMedium);
    item->titleBgImage->set_sprite(item->titleActiveSprite);
    item->bundleTitleLabel = Label("Title", go, {kWidth - 60, 60}, {0, 120}, "", 34);
    item->bundleIconImage = Picture("Icon", go, {140, 140}, {-230, 10});
    item->coinsValueLabel = Label("Coins", go, {140, 44}, {-60, 40}, "", 30);
    item->timeExtensionValueLabel = Label("TimeExtensions", go, {140, 44}, {-60, -10}, "", 30);
    item->fiftyFiftiesValueLabel = Label("FiftyFifties", go, {140, 44}, {-60, -60}, "", 30);
    item->priceLabel = Label("Price", go, {180, 60}, {220, -100}, "", 32);
    item->saveExtraObj = Centered("Save", go, {160, 50}, {230, 60})->gameObject();
    item->saveExtraLabel = Label("Label", item->saveExtraObj.get(), {160, 50}, {0, 0}, "", 26);
    item->unlockBadgeRT = Centered("Characters", go, {250, 70}, {120, -20});
    // Four slots for faces, 50 wide and 55 apart, have their centres at -90, -35, 20 and 75. They
    // run from -115 to 100 and so fit the 250-wide strip, which reaches from -125 to 125.
    float x = -90;
    for (const char* name : {"Preview1", "Preview2", "Preview3", "Preview4"}) {
        item->characterPreviews.emplace_back(
            Picture(name, item->unlockBadgeRT->gameObject(), {50, 50}, {x, 0}));
        x += 55;
    }
    item->characterSpriteAtlas = characters;
    item->purchasesImage = Picture("Owned", go, {100, 100}, {230, 10});
    item->purchasesImage->set_sprite(pictures::CheckMark());
    // Made before TapSelects, which finds this button and does not add another, so the button kept
    // in uiButton is the one that gets the click handler.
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
    // Here, unlike in the full shop, a column and a fitter size the content to the bundles it
    // holds, so the scroll range follows their number.
    StackedColumn(scroll->content()->gameObject(), kSpacing)->set_padding({0, 0, 20, 20});
    scroll->content()->gameObject()->AddComponent<toolkit::ContentSizeFitter>()->set_verticalFit(
        toolkit::ContentSizeFitter::FitMode::PreferredSize);
    shop->offersScrollRect = scroll;
    shop->openFullShopButtonObject = ScreenButton("OpenFullShop", go, {420, 90}, {0, -440}, shop,
                                                  &ShopScreen::SwitchToFullShop, "All offers");
    const std::shared_ptr<toolkit::SpriteAtlas> characters = CharacterAtlas();
    // The prefab holds a function that builds an item, not a finished one. The lambda copies the
    // shared pointer, so the atlas lives on after this function returns and the copies all use the
    // same one.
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
    // A video watched here is rewarded by a push: its popup shows here.
    shop->SuitableMessagesPopup = MessageData::MessageType::Rewarded;

    // Later siblings are drawn in front, so this order puts the full shop over the offers and the
    // back button over both.
    BuildOffers(go, shop);
    BuildFullShop(go, shop);
    shop->backButtons.emplace_back(
        ScreenButton("Back", go, {130, 56}, {-285, 610}, shop, &ShopScreen::Back, "Back",
                     theme::ButtonStyle::Quiet));

    // Switched on only after the fields and children are in place. The view is then hidden without
    // notifying, so its listeners do not take the starting state for the screen being closed.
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
    // The centres fall at 360, 40 and -280. The step of 320 leaves 20 units between items that are
    // 300 high.
    float y = 360;
    for (int i = 0; i < 3; ++i) {
        // Built directly and not through a prefab, with names Bundle1 to Bundle3. Each item
        // switches itself on at the end of its building, but stays asleep while the screen above
        // it is inactive.
        engine::GameObject* item =
            BuildBundleItem(go, characters, "Bundle" + std::to_string(i + 1));
        toolkit::RectTransform::Of(item)->set_anchoredPosition({0, y});
        offers->bundleUIItems.emplace_back(item->GetComponent<ShopBundleUIItem>());
        y -= 320;
    }
    theme::ThemedButton("OpenShop", go, {300, 90}, {160, -560}, "Shop")->OnClick +=
        engine::Delegate<>::Bind(offers, &OffersScreen::OpenShop);
    theme::ThemedButton("Back", go, {200, 90}, {-200, -560}, "Back", theme::ButtonStyle::Quiet)
        ->OnClick += engine::Delegate<>::Bind(offers, &OffersScreen::Back);

    go->SetActive(true);
    view->SetHiddenWithoutNotify();
    return offers;
}
