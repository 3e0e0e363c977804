/*
 * Checks how shop items and the currency popup turn pack data into texts, icons, badges and
 * visible blocks. The item tests build small objects by hand under a canvas, wire the parts the
 * item writes to, wake the object and then call SetData. Several items are given data a second
 * time, because state left over from an earlier pack is as much a concern as the first filling.
 * The popup tests load the UI scene data instead and inspect popups made from the template,
 * including their layout on screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "UiSceneData.h"
#include "data/CharacterShopData.h"
#include "data/CoinsData.h"
#include "data/IAPData.h"
#include "economy/CurrencyPopup.h"
#include "economy/EconomyFixture.h"
#include "economy/ShopBundleUIItem.h"
#include "economy/ShopComboUIItem.h"
#include "economy/ShopCurrencyUIItem.h"
#include "economy/ShopExchangeUIItem.h"
#include "economy/ShopSimpleUIItem.h"
#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/SpriteAtlas.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"

namespace {

using IAPType = VirtualGoodsManager::IAPType;

// The sprites differ in name alone, which is enough because the tests compare icons through
// SpriteName. A name left out of the list stands for an icon the atlas does not have.
std::shared_ptr<toolkit::SpriteAtlas> Atlas(const std::vector<std::string>& names) {
    auto atlas = std::make_shared<toolkit::SpriteAtlas>();
    for (const std::string& name : names)
        atlas->Add(toolkit::Sprite::Create(std::make_shared<engine::Texture>(4, 4), name));
    return atlas;
}

// Sets the flags, the product id and a fixed price text. Goods amounts stay at their defaults
// until a test fills them in.
std::shared_ptr<IAPData> PackRecord(const std::string& productId, bool bestValue, bool popular) {
    auto pack = std::make_shared<IAPData>();
    pack->product_id = productId;
    pack->best_value = bestValue;
    pack->popular = popular;
    pack->LocalizedPriceString = "$4.99";
    return pack;
}

std::string SpriteName(const engine::Ref<toolkit::Image>& image) {
    return image && image->sprite() ? image->sprite()->name() : "<none>";
}

class ShopItemsTest : public EconomyFixture {
protected:
    // An object under the canvas, built inactive so that its values are set
    // before it wakes.
    engine::GameObject* Holder(const char* name) {
        engine::GameObject* go =
            toolkit::RectTransform::Create(name, canvas->gameObject())->gameObject();
        // The caller wires the parts and then activates the object. A part assigned after that
        // would be missing when the item wakes.
        go->SetActive(false);
        return go;
    }
    toolkit::Text* Label(const char* name, engine::GameObject* parent) {
        return toolkit::RectTransform::Create(name, parent)
            ->gameObject()
            ->AddComponent<toolkit::Text>();
    }
    toolkit::Image* Picture(const char* name, engine::GameObject* parent) {
        return toolkit::RectTransform::Create(name, parent)
            ->gameObject()
            ->AddComponent<toolkit::Image>();
    }

    // Wires every part before activation, so the item wakes complete.
    ShopCurrencyUIItem* CurrencyItem() {
        engine::GameObject* go = Holder("Currency");
        auto* item = go->AddComponent<ShopCurrencyUIItem>();
        item->bestValueGo = toolkit::RectTransform::Create("BestValue", go)->gameObject();
        item->popularGo = toolkit::RectTransform::Create("Popular", go)->gameObject();
        item->priceText = Label("Price", go);
        item->itemsCountText = Label("Count", go);
        item->bgImage = Picture("Background", go);
        item->bigIconImage = Picture("BigIcon", go);
        item->smallIconImage = Picture("SmallIcon", go);
        // Holds one pack icon and the shadow of the coins category, so these items find their
        // icons for coins packs with the id ending in "coins_5".
        item->spriteAtlas = Atlas({"coins_5", "coins_shadow"});
        // Three distinct colours, so that a background check tells which of the three states was
        // applied.
        item->normalColor = {1, 1, 1, 1};
        item->bestValueColor = {0, 1, 0, 1};
        item->popularColor = {0, 0, 1, 1};
        go->SetActive(true);
        return item;
    }

    ShopBundleUIItem* BundleItem() {
        engine::GameObject* go = Holder("Bundle");
        auto* item = go->AddComponent<ShopBundleUIItem>();
        item->bundleTitleLabel = Label("Title", go);
        item->coinsValueLabel = Label("Coins", go);
        item->timeExtensionValueLabel = Label("TimeExtensions", go);
        item->fiftyFiftiesValueLabel = Label("FiftyFifties", go);
        item->priceLabel = Label("Price", go);
        item->saveExtraLabel = Label("SaveLabel", go);
        item->saveExtraObj = toolkit::RectTransform::Create("Save", go)->gameObject();
        // Four preview places, one more than the characters used below, so that an unused place
        // can be seen switched off.
        for (const char* name : {"Preview1", "Preview2", "Preview3", "Preview4"})
            item->characterPreviews.emplace_back(Picture(name, go));
        // Two chests for two product ids, then one portrait for each character slug the bundle
        // test uses.
        item->characterSpriteAtlas =
            Atlas({"bundle_starter_chest", "gold_chest", "grandpa", "grandma", "ninja"});
        item->unlockBadgeRT = toolkit::RectTransform::Create("Badge", go);
        // The starting width of 100 differs from both widths expected later, 400 and 250, so a
        // badge that was not resized is noticed.
        item->unlockBadgeRT->set_sizeDelta({100, 60});
        item->bundleIconImage = Picture("Icon", go);
        item->titleBgImage = Picture("TitleBg", go);
        item->purchasesImage = Picture("Owned", go);
        // The names "active" and "inactive" let the test see which title background was chosen.
        item->titleActiveSprite =
            toolkit::Sprite::Create(std::make_shared<engine::Texture>(2, 2), "active");
        item->titleInactiveSprite =
            toolkit::Sprite::Create(std::make_shared<engine::Texture>(2, 2), "inactive");
        item->uiButton = go->AddComponent<toolkit::UIButton>();
        // Stands in for text typed in the scene. The bundle test expects it to be blank once the
        // item has woken.
        item->priceLabel->set_text("designed");
        go->SetActive(true);
        return item;
    }
};

TEST_F(ShopItemsTest, ABestValueAndPopularPackShowsOnlyTheBestValueBadgeAndColour) {
    // One item takes three packs in turn, so each step also proves that the badge and colour of
    // the step before were taken back.
    ShopCurrencyUIItem* item = CurrencyItem();
    item->SetData(PackRecord("shop.coins_5", true, true), IAPType::coins);
    EXPECT_TRUE(item->bestValueGo->activeSelf());
    EXPECT_FALSE(item->popularGo->activeSelf());
    EXPECT_EQ(item->bgImage->color(), item->bestValueColor);
    EXPECT_EQ(item->priceText->text(), "$4.99");
    EXPECT_TRUE(item->gameObject()->activeSelf());

    // Without the best value flag, the popular badge that was suppressed above has to appear.
    item->SetData(PackRecord("shop.coins_5", false, true), IAPType::coins);
    EXPECT_FALSE(item->bestValueGo->activeSelf());
    EXPECT_TRUE(item->popularGo->activeSelf());
    EXPECT_EQ(item->bgImage->color(), item->popularColor);
    item->SetData(PackRecord("shop.coins_5", false, false), IAPType::coins);
    EXPECT_FALSE(item->popularGo->activeSelf());
    EXPECT_EQ(item->bgImage->color(), item->normalColor);
}

TEST_F(ShopItemsTest, ACurrencyPackShowsItsGoodsAmountAndIconsByCategory) {
    ShopCurrencyUIItem* item = CurrencyItem();
    auto pack = PackRecord("shop.coins_5", false, false);
    pack->coins = 12500;
    item->SetData(pack, IAPType::coins);
    // Currency items write an "x", a space and the amount with thousands separators.
    EXPECT_EQ(item->itemsCountText->text(), "x 12,500");
    // The big icon comes from the product id: "shop.coins_5" leads to the sprite "coins_5". The
    // small one comes from the category, coins, with "_shadow" added.
    EXPECT_EQ(SpriteName(item->bigIconImage), "coins_5");
    EXPECT_EQ(SpriteName(item->smallIconImage), "coins_shadow");
    EXPECT_EQ(item->Data(), pack);
    EXPECT_EQ(item->Type(), IAPType::coins);

    // Disposing drops the data and both sprites, so an item that is used again starts without old
    // pictures.
    item->Dispose();
    EXPECT_EQ(item->Data(), nullptr);
    EXPECT_EQ(SpriteName(item->bigIconImage), "<none>");
    EXPECT_EQ(SpriteName(item->smallIconImage), "<none>");
}

TEST_F(ShopItemsTest, AComboAndAnExchangeOfferWriteTheirAmounts) {
    engine::GameObject* go = Holder("Combo");
    auto* combo = go->AddComponent<ShopComboUIItem>();
    combo->fiftyFiftiesText = Label("FiftyFifties", go);
    combo->timeExtensionText = Label("TimeExtensions", go);
    combo->coinsText = Label("Coins", go);
    // Activated after the three labels are wired.
    go->SetActive(true);
    auto pack = PackRecord("combo", false, false);
    pack->fifty_fifties = 5;
    pack->time_extensions = 1000;
    pack->coins = 2000;
    combo->SetData(pack, IAPType::combos);
    EXPECT_EQ(combo->fiftyFiftiesText->text(), "x 5");
    EXPECT_EQ(combo->timeExtensionText->text(), "x 1,000");
    EXPECT_EQ(combo->coinsText->text(), "x 2,000");

    engine::GameObject* offerGo = Holder("Exchange");
    auto* exchange = offerGo->AddComponent<ShopExchangeUIItem>();
    exchange->fiftyFiftiesValueText = Label("FiftyFifties", offerGo);
    exchange->timeExtensionsValueText = Label("TimeExtensions", offerGo);
    exchange->priceText = Label("Price", offerGo);
    offerGo->SetActive(true);
    auto offer = std::make_shared<CoinsData>();
    offer->price = 1500;
    // The time extensions are left unset on purpose: the offer has to write "x 0" for them rather
    // than leave the label blank.
    offer->fifty_fifties = 3;
    exchange->SetData(offer, IAPType::fifty_fifties);
    EXPECT_EQ(exchange->fiftyFiftiesValueText->text(), "x 3");
    EXPECT_EQ(exchange->timeExtensionsValueText->text(), "x 0");
    // The price is the bare number, with neither the "x" nor the separator the amounts get: 1500
    // stays "1500".
    EXPECT_EQ(exchange->priceText->text(), "1500");
}

TEST_F(ShopItemsTest, ABundleShowsPlainAmountsItsChestSavingsAndCharacters) {
    ShopBundleUIItem* item = BundleItem();
    // Emptied when created.
    EXPECT_EQ(item->priceLabel->text(), "");
    EXPECT_FALSE(item->characterPreviews[0]->gameObject()->activeSelf());

    // The id has a prefix and a trailing "x", and the chest icon expected below is found after
    // both are removed.
    auto pack = PackRecord("shop.bundle_starterx", false, false);
    pack->title = "Starter pack";
    pack->coins = 12500;
    pack->time_extensions = 3;
    pack->savings_percentage = 15;
    // Three characters for four previews, given in the order in which the previews should show
    // them.
    for (const char* slug : {"grandpa", "grandma", "ninja"}) {
        auto character = std::make_shared<CharacterShopData>();
        character->slug = slug;
        pack->characters.push_back(character);
    }
    item->SetData(pack, IAPType::bundles);
    // Bundles write amounts in their own way, without a space or separator: 12500 becomes
    // "x12500".
    EXPECT_EQ(item->coinsValueLabel->text(), "x12500");
    EXPECT_EQ(item->timeExtensionValueLabel->text(), "x3");
    // The pack has no fifty-fifties, and a bundle leaves that label blank, where an exchange offer
    // writes "x 0".
    EXPECT_EQ(item->fiftyFiftiesValueLabel->text(), "");
    EXPECT_EQ(item->priceLabel->text(), "$4.99");
    EXPECT_EQ(item->bundleTitleLabel->text(), "STARTER PACK");
    EXPECT_EQ(SpriteName(item->bundleIconImage), "bundle_starter_chest");
    EXPECT_TRUE(item->saveExtraObj->activeSelf());
    EXPECT_EQ(item->saveExtraLabel->text(), "Save 15%");
    std::vector<std::string> previews;
    // Turns each preview into a word, its sprite's name or "off", so that one comparison covers
    // order, pictures and visibility.
    for (const auto& preview : item->characterPreviews)
        previews.push_back(preview->gameObject()->activeSelf() ? SpriteName(preview) : "off");
    EXPECT_EQ(previews, (std::vector<std::string>{"grandpa", "grandma", "ninja", "off"}));
    // The badge is 400 wide with three characters shown; the pack without characters further down
    // brings it to 250.
    EXPECT_EQ(item->unlockBadgeRT->sizeDelta().x, 400);
    EXPECT_TRUE(item->uiButton->interactable());
    EXPECT_FALSE(item->purchasesImage->gameObject()->activeSelf());
    EXPECT_EQ(SpriteName(item->titleBgImage), "active");

    // Owned, nothing saved and no characters.
    auto owned = PackRecord("gold", false, false);
    owned->IsProductOwned = true;
    item->SetData(owned, IAPType::bundles);
    EXPECT_EQ(SpriteName(item->bundleIconImage), "gold_chest");
    EXPECT_FALSE(item->saveExtraObj->activeSelf());
    for (const auto& preview : item->characterPreviews)
        EXPECT_FALSE(preview->gameObject()->activeSelf());
    EXPECT_EQ(item->unlockBadgeRT->sizeDelta().x, 250);
    // An owned bundle cannot be bought again: the button is off, the owned picture shows and the
    // title background changes.
    EXPECT_FALSE(item->uiButton->interactable());
    EXPECT_TRUE(item->purchasesImage->gameObject()->activeSelf());
    EXPECT_EQ(SpriteName(item->titleBgImage), "inactive");
}

TEST_F(ShopItemsTest, TheChestNameIsThePartAfterTheLastDotWithoutATrailingX) {
    // "a.b.megax" is cut at its last dot to "megax" and then loses the "x", giving "mega_chest".
    // "shop.max." ends in a dot, so nothing is left to name and the "x" inside "max" does not
    // count; the result is just "_chest".
    const std::pair<const char*, const char*> cases[] = {
        {"shop.bundle_starterx", "bundle_starter_chest"},
        {"gold", "gold_chest"},
        {"a.b.megax", "mega_chest"},
        {"shop.max.", "_chest"},
    };
    for (auto [product, name] : cases)
        EXPECT_EQ(ShopBundleUIItem::IconName(product), name) << product;
}

TEST_F(ShopItemsTest, AnActionItemTakesItsIconByCategoryAndCopesWithoutOne) {
    engine::GameObject* go = Holder("Action");
    auto* item = go->AddComponent<ShopSimpleUIItem>();
    // The sprite name is the category plus "_shadow", the same pattern as the small icon of a
    // currency item.
    item->spriteAtlas = Atlas({"time_extensions_shadow"});
    item->iconImage = Picture("Icon", go);
    go->SetActive(true);
    item->SetType(IAPType::time_extensions);
    EXPECT_EQ(SpriteName(item->iconImage), "time_extensions_shadow");
    item->Dispose();
    EXPECT_EQ(SpriteName(item->iconImage), "<none>");

    // Neither an atlas nor an image is wired here, and both calls below still have to run through.
    engine::GameObject* bare = Holder("Bare");
    auto* iconless = bare->AddComponent<ShopSimpleUIItem>();
    bare->SetActive(true);
    iconless->SetType(IAPType::coins);
    iconless->Dispose();
    // The type outlives Dispose, and it is set even when there is no icon to change.
    EXPECT_EQ(iconless->Type(), IAPType::coins);

    // A tap reaches the holder with the item; without a holder it goes nowhere.
    iconless->Select();
    std::vector<ShopBaseUIItem<BaseData>*> selected;
    iconless->ItemSelectedDelegate += [&](ShopBaseUIItem<BaseData>* it) { selected.push_back(it); };
    // One entry is expected, from this tap. The earlier tap had no holder and must not be
    // delivered late.
    iconless->Select();
    EXPECT_EQ(selected, (std::vector<ShopBaseUIItem<BaseData>*>{iconless}));
}

class CurrencyPopupTest : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // The tests below fetch the popup by its template name, so the scene data is loaded first.
        // ShopItemsTest builds its objects by hand and skips this step.
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
    }
};

TEST_F(CurrencyPopupTest, OnlyAmountsAboveZeroShowTheirBlocks) {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(CurrencyPopup::TEMPLATE_NAME);
    ASSERT_NE(popup, nullptr);
    auto* script = popup->gameObject()->GetComponentInChildren<CurrencyPopup>(true);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->InitialMessage, "was added to your balance");
    // The arguments are fifty-fifties, time extensions and coins. Here zero hides the first block,
    // while 2 and 1500 show the others.
    script->SetData(0, 2, 1500);
    EXPECT_FALSE(script->fiftyFiftiesPopupContent->activeSelf());
    EXPECT_TRUE(script->timeExtensionsPopupContent->activeSelf());
    EXPECT_TRUE(script->coinsPopupContent->activeSelf());
    EXPECT_EQ(script->timeExtensionsPopupText->text(), "2");
    EXPECT_EQ(script->coinsPopupText->text(), "1,500");

    // Filled again on the same popup: the coins block shown above has to disappear at zero. The
    // negative amount is still written to its label, but its block stays hidden.
    script->SetData(-3, 0, 0);
    EXPECT_EQ(script->fiftyFiftiesPopupText->text(), "-3");
    EXPECT_FALSE(script->fiftyFiftiesPopupContent->activeSelf());
    EXPECT_FALSE(script->coinsPopupContent->activeSelf());

    // Every opening is a fresh popup with its own parts.
    toolkit::UIPopup* next = toolkit::UIPopup::GetPopup(CurrencyPopup::TEMPLATE_NAME);
    EXPECT_NE(next->gameObject()->GetComponentInChildren<CurrencyPopup>(true), script);
}

// The popup reads from the top: its title, the goods added, then the text
// that says so ("was added to your balance"), clear of each other and of
// the button.
TEST_F(CurrencyPopupTest, TheTextThatTheGoodsWereAddedReadsUnderThem) {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(CurrencyPopup::TEMPLATE_NAME);
    ASSERT_NE(popup, nullptr);
    auto* script = popup->gameObject()->GetComponentInChildren<CurrencyPopup>(true);
    ASSERT_NE(script, nullptr);
    script->SetData(0, 0, 50);
    popup->Show();
    // Positions are measured after the popup has had time to settle, since edges taken during its
    // opening would not be the final ones.
    world.Settle(1);
    // Top and bottom edges on screen of an object's rectangle and its
    // children's (a block's picture reaches below the block).
    const auto edges = [](engine::GameObject* go) {
        // Corner 1 is the top left and corner 0 the bottom left, with y growing upwards. The pair
        // is therefore top first, bottom second.
        auto corners = toolkit::RectTransform::Of(go)->GetWorldCorners();
        std::pair<float, float> span{corners[1].y, corners[0].y};
        // Widens the span by direct children and goes no deeper. A block from 100 to 200 with a
        // child from 80 to 150 gives a top of 200 and a bottom of 80.
        for (std::size_t i = 0; i < go->childCount(); ++i) {
            corners = toolkit::RectTransform::Of(go->GetChild(i))->GetWorldCorners();
            span = {std::max(span.first, corners[1].y), std::min(span.second, corners[0].y)};
        }
        return span;
    };
    const float titleBottom = edges(popup->GetLabelText(0)->gameObject()).second;
    const auto [goodsTop, goodsBottom] = edges(script->coinsPopupContent.get());
    const auto [textTop, textBottom] = edges(popup->GetLabelText(1)->gameObject());
    const float buttonTop = edges(popup->GetButton(0)->gameObject()).first;
    EXPECT_EQ(popup->GetLabelText(1)->text(), "was added to your balance");
    // Because y grows upwards, a part lies below another when its top is at or under the other's
    // bottom. Touching edges pass, and an overlap fails.
    EXPECT_LE(goodsTop, titleBottom);
    EXPECT_LE(textTop, goodsBottom);
    EXPECT_LE(buttonTop, textBottom);
}

}  // namespace
