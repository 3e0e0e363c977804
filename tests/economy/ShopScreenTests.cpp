/*
 * Drives the shop screen through a simulated world: each test scripts the server's answers, opens
 * the shop, taps objects by their scene path and runs the world until the effect shows. The
 * results are read from the screen's canvases, tabs and items, from the recorded popups and from
 * the requests and analytics sent. Answers have to be scripted before the shop opens, because
 * opening is what asks for the catalogue. Tabs and pages share one index: 0 for combos, 1 for
 * fifty-fifties, 2 for time extensions and 3 for coins.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GamePictures.h"
#include "ShopScreenScene.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "core/ObjectPool.h"
#include "data/CoinsData.h"
#include "data/IAPData.h"
#include "data/UserFullData.h"
#include "economy/CurrencyPopup.h"
#include "economy/EconomyScreens.h"
#include "economy/ShopBundleUIItem.h"
#include "economy/ShopComboUIItem.h"
#include "economy/ShopContent.h"
#include "economy/ShopCurrencyUIItem.h"
#include "economy/ShopExceptionUIItem.h"
#include "economy/ShopExchangeUIItem.h"
#include "economy/ShopFixture.h"
#include "economy/ShopNavigationButton.h"
#include "economy/ShopPurchasableUIItem.h"
#include "economy/ShopScreen.h"
#include "engine/GameObject.h"
#include "support/PopupRecorder.h"
#include "support/UiTap.h"
#include "toolkit/Canvas.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIToggle.h"
#include "toolkit/UIView.h"
#include "ui/GlobalUIManager.h"
#include "ui/ProgressUIManager.h"

namespace {

// Adds nothing to ShopFixture; the separate type only gives these tests a suite name of their own.
class ShopScreenTest : public ShopFixture {};

TEST_F(ShopScreenTest, TheOffersViewShowsTheBundlesAndTheFullShopOpensOnThePresetPage) {
    ScriptCatalogue(Shop());
    // Without a shop type the offers view comes up in front. The coins preset has no visible
    // effect yet and decides the page only when the full shop is opened further down.
    OpenShop(IAPType::coins);
    EXPECT_TRUE(shop->offersContentCanvas->enabled());
    EXPECT_FALSE(shop->fullShopContentCanvas->enabled());
    ASSERT_EQ(shop->shopBundles().size(), 2u);
    EXPECT_EQ(shop->shopBundles()[0]->bundleTitleLabel->text(), "BUNDLE_BEARSX");
    EXPECT_EQ(shop->shopBundles()[0]->Type(), IAPType::bundles);
    EXPECT_EQ(shop->shopBundles()[1]->bundleTitleLabel->text(), "BUNDLE_STARTER");
    EXPECT_TRUE(shop->openFullShopButtonObject->activeSelf());
    EXPECT_FALSE(shop->backButtons[0]->activeSelf());
    // The ad-removal item carries the catalogue's pack.
    ASSERT_NE(shop->removeAdsUiItem->Data(), nullptr);
    EXPECT_EQ(shop->removeAdsUiItem->Data()->id, "ad_removal");

    ASSERT_TRUE(testsupport::TapPath(std::string(kShop) + "/Offers/OpenFullShop"));
    EXPECT_FALSE(shop->offersContentCanvas->enabled());
    EXPECT_TRUE(shop->fullShopContentCanvas->enabled());
    EXPECT_TRUE(TabOn(3));
    EXPECT_EQ(PagesVisible(), (std::vector<bool>{false, false, false, true}));
    // Opening the full shop switches the preset tab on, and that switch alone sends the one
    // navigation event.
    EXPECT_EQ(NavigationEvents(), Strings{"shop_screen:shop_nav_bar:coins"});
    // The full shop is filled from the catalogue the offers view already loaded, so going from one
    // to the other sends no second request.
    EXPECT_EQ(server.RequestsTo("GET", "/store").size(), 1u);
    EXPECT_TRUE(shop->CanShowGamePopups);
}

// Closing resets the preset type and view but not the page index. Opening on fifty-fifties sets
// the index to 1, closing puts the type back to combos, and characters, which has no page, leaves
// the index at 1 instead of moving it to 0.
TEST_F(ShopScreenTest, APresetThatIsNoPageKeepsThePageOfTheLastOpening) {
    ScriptCatalogue(Shop());
    OpenShop(IAPType::fifty_fifties, ShopScreen::ShopType::Full);
    CloseShop();
    EXPECT_EQ(ShopScreen::PredefinedIAPType, IAPType::combos);
    EXPECT_EQ(ShopScreen::PredefinedShopType, ShopScreen::ShopType::Offers);

    OpenShop(IAPType::characters, ShopScreen::ShopType::Full);
    EXPECT_EQ(shop->predefinedIndex(), 1);
    EXPECT_TRUE(TabOn(1));
    // The tab was still on, so switching it on changed nothing and sent
    // nothing; the page comes from its fit at the end of the frame.
    EXPECT_EQ(NavigationEvents(), Strings{"shop_screen:shop_nav_bar:fifty_fifties"});
    EXPECT_EQ(PagesVisible(), (std::vector<bool>{false, true, false, false}));
    // The catalogue was loaded once for the run.
    EXPECT_EQ(server.RequestsTo("GET", "/store").size(), 1u);
}

TEST_F(ShopScreenTest, SwitchingTabsShowsTheNewPageAndDimsTheOldTab) {
    ScriptCatalogue(Shop());
    OpenShop(IAPType::fifty_fifties, ShopScreen::ShopType::Full);
    ASSERT_TRUE(testsupport::TapPath(std::string(kShop) + "/FullShop/Tabs/TimeExtensions"));
    // Time has to pass between the tap and the checks, so that pages and colours are read after
    // the switch and not in the middle of it.
    world.RunFor(0.5);
    EXPECT_TRUE(TabOn(2));
    EXPECT_FALSE(TabOn(1));
    EXPECT_EQ(PagesVisible(), (std::vector<bool>{false, false, true, false}));
    // The first event comes from opening on the preset page and the second from the tap, so one
    // tap adds exactly one event.
    EXPECT_EQ(NavigationEvents(), (Strings{"shop_screen:shop_nav_bar:fifty_fifties",
                                           "shop_screen:shop_nav_bar:time_extensions"}));
    // Only the newest record is compared, which keeps the check independent of dimensions sent
    // before the tap. The emptiness check has to come first, as back() on an empty vector is
    // undefined.
    const auto dimensions = sent.gameplayAnalytics->Named("custom_dimension");
    ASSERT_FALSE(dimensions.empty());
    // This 3 is not the tab's index, which is 2 for time extensions.
    EXPECT_EQ(dimensions.back().at("index"), 3);
    EXPECT_EQ(dimensions.back().at("value"), "time_extensions");
    // The tab that was left drops to half opacity on both its label and its icon, while the label
    // of the tab now on is fully opaque.
    ShopNavigationButton* old = shop->navigationButtons[1].get();
    EXPECT_EQ(old->labelText->color().a, 0.5f);
    EXPECT_EQ(old->iconImage->color().a, 0.5f);
    EXPECT_EQ(shop->navigationButtons[2]->labelText->color().a, 1.0f);
}

// A page stacks the items it was given, one under the other, and keeps the
// ones without an entry out of sight.
TEST_F(ShopScreenTest, APageStacksItsFilledItemsAndHidesTheRest) {
    ScriptCatalogue(Shop());
    OpenShop(IAPType::coins, ShopScreen::ShopType::Full);
    ShopContent* page = shop->contents[3].get();
    std::vector<engine::Rect> shown;
    // An item without data must be switched off and is then skipped, so the layout checks below
    // see only the filled items.
    for (const auto& item : page->purchasableUiItems()) {
        if (item->Data() == nullptr) {
            EXPECT_FALSE(item->gameObject()->activeSelf());
            continue;
        }
        // The whole chain of parents must be active here, not just the item itself, or the
        // rectangle measured next would belong to something the player cannot see.
        ASSERT_TRUE(item->gameObject()->activeInHierarchy());
        shown.push_back(toolkit::RectTransform::Of(item->gameObject())->worldRect());
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_GT(shown[0].height, 0);
    // World y grows upwards and y is the lower edge, so the first item's bottom must not lie below
    // the second one's top. With the second at y 100 and 50 high, the first has to start at 150 or
    // above.
    EXPECT_GE(shown[0].y, shown[1].y + shown[1].height);  // the first above the second
    // The coins page has no coin offers in this catalogue, so every exchange slot on it must stay
    // hidden.
    for (const auto& offer : page->exchangeUiItems())
        EXPECT_FALSE(offer->gameObject()->activeSelf());
}

// Packs cost real money, which needs the phone's store: a tap says so.
TEST_F(ShopScreenTest, APackTappedSaysPurchasesAreNotAvailableHere) {
    ScriptCatalogue(Shop());
    OpenShop(IAPType::coins, ShopScreen::ShopType::Full);
    ASSERT_TRUE(testsupport::TapPath(Page(IAPType::coins) + "/Pack2"));
    ASSERT_TRUE(RunUntilPopupShown(0));
    const auto shown = popups.Of(Action::ShowStarted).back();
    EXPECT_EQ(shown.templateName, "OneOptionNoSubtitleShortPopup");
    EXPECT_EQ(shown.labels, (Strings{EconomyScreens::PURCHASE_UNAVAILABLE_TITLE,
                                     EconomyScreens::PURCHASE_UNAVAILABLE_TEXT}));
    // A pack tap must not fall through to the coin exchange: no request body may have reached that
    // endpoint.
    EXPECT_TRUE(ExchangeBodies().empty());
}

TEST_F(ShopScreenTest, ACompletedExchangeShowsTheAddedGoodsAndRecordsTheResources) {
    ScriptCatalogue(Shop());
    // The diff holds one loss, one gain and one zero on purpose. Each takes a different path
    // below: the loss is recorded but not shown as added, the gain is both recorded and shown, and
    // the zero is neither.
    server.Script("POST", "/store/exchange/coins",
                  ServerAnswer::Json(200, R"({"coins": 900, "fifty_fifties": 5, "diff": [
                      {"type": "coins", "amount": -100}, {"type": "fifty_fifties", "amount": 3},
                      {"type": "time_extensions", "amount": 0}]})"));
    OpenShop(IAPType::fifty_fifties, ShopScreen::ShopType::Full);
    ShopContent* page = shop->contents[1].get();
    // The page has three offer slots and the catalogue fills two, so the last keeps no data. Scene
    // names count from 1 and the vector from 0: Exchange1 is slot 0, and slot 1 holds x-ff-2.
    ASSERT_EQ(page->exchangeUiItems().size(), 3u);
    EXPECT_EQ(page->exchangeUiItems()[1]->Data()->id, "x-ff-2");
    EXPECT_EQ(page->exchangeUiItems()[2]->Data(), nullptr);

    ASSERT_TRUE(testsupport::TapPath(Page(IAPType::fifty_fifties) + "/Exchange1"));
    // Checked before the world runs any further, so the overlay must already cover the screen when
    // the request has only just been started.
    EXPECT_TRUE(overlay->IsActive());
    ASSERT_TRUE(world.RunUntil([&] { return !popups.Of(Action::ShowStarted).empty(); }, 10));
    // The body names the offer and its goods, a zero amount included, but no price. What the
    // exchange costs is learned from the answer's diff.
    EXPECT_EQ(ExchangeBodies(),
              (std::vector<nlohmann::json>{
                  {{"id", "x-ff-1"}, {"fifty_fifties", 3}, {"time_extensions", 0}}}));
    const auto shown = popups.Of(Action::ShowStarted).back();
    EXPECT_EQ(shown.templateName, "CurrenciesUpdatePopup");
    EXPECT_EQ(shown.labels, (Strings{"Exchange Completed!", "was added to your balance"}));
    EXPECT_EQ(shown.analyticsName, "shop_screen:currencies_update_popup");
    auto* amounts = testsupport::PopupRecorder::Visible()
                        .back()
                        ->gameObject()
                        ->GetComponentInChildren<CurrencyPopup>(true);
    // A stop here is needed, because the lines below dereference the component.
    ASSERT_NE(amounts, nullptr);
    EXPECT_TRUE(amounts->fiftyFiftiesPopupContent->activeSelf());
    // The popup shows the gain of 3, not the new balance of 5.
    EXPECT_EQ(amounts->fiftyFiftiesPopupText->text(), "3");
    EXPECT_FALSE(amounts->timeExtensionsPopupContent->activeSelf());
    // Coins are in the diff with -100, but a loss is not something added to the balance, so their
    // row stays off.
    EXPECT_FALSE(amounts->coinsPopupContent->activeSelf());

    EXPECT_EQ(VirtualGoodsManager::CoinsCount(), 900);
    EXPECT_EQ(VirtualGoodsManager::FiftyFiftiesCount(), 5);
    // Each record is flattened to "flow currency amount item_type item_id", so a single comparison
    // covers the five fields, the number of records and their order.
    std::vector<std::string> resources;
    for (const auto& call : sent.gameplayAnalytics->Named("resource"))
        resources.push_back(
            call.at("flow").get<std::string>() + " " + call.at("currency").get<std::string>() +
            " " + std::to_string(call.at("amount").get<int>()) + " " +
            call.at("item_type").get<std::string>() + " " + call.at("item_id").get<std::string>());
    // The sign of the amount picks the flow and is then dropped: -100 coins become a Sink of 100
    // and +3 fifty-fifties a Source of 3. The zero time extensions leave no record.
    EXPECT_EQ(resources, (Strings{"Sink Coins 100 Exchange coins",
                                  "Source FiftyFifties 3 Exchange fifty_fifties"}));
    const Strings events = DesignEvents();
    // Only the presence of this event is checked, so other design events sent along the way do not
    // matter.
    EXPECT_NE(
        std::find(events.begin(), events.end(), "shop_screen:fifty_fifties:exchange:100_coins"),
        events.end());
    // The overlay may outlast the moment the popup starts to show, so it is given a second to go
    // away.
    world.RunFor(1);
    EXPECT_FALSE(overlay->IsActive());
}

TEST_F(ShopScreenTest, AnExchangeWithoutEnoughCoinsLeadsToTheCoinsPage) {
    ScriptCatalogue(Shop());
    // The shop picks this popup for an exchange the server refuses with this error, so the test
    // scripts the refusal instead of lowering the player's balance.
    server.Script("POST", "/store/exchange/coins",
                  ServerAnswer::Json(400, R"({"error": "not_enough_coins"})"));
    OpenShop(IAPType::fifty_fifties, ShopScreen::ShopType::Full);
    ASSERT_TRUE(testsupport::TapPath(Page(IAPType::fifty_fifties) + "/Exchange2"));
    ASSERT_TRUE(world.RunUntil([&] { return !popups.Of(Action::ShowStarted).empty(); }, 10));
    const auto shown = popups.Of(Action::ShowStarted).back();
    EXPECT_EQ(shown.templateName, "OneOptionWithClosePopup");
    EXPECT_EQ(shown.labels,
              (Strings{"Not enough coins", "Notice",
                       "You don\u2019t have enough coins to make this exchange.\nPurchase or earn "
                       "more coins in the shop."}));
    EXPECT_TRUE(testsupport::PopupRecorder::Visible().back()->hideOnClickOverlay());
    // A refused exchange takes nothing: the balance is still the full 1000 coins.
    EXPECT_EQ(VirtualGoodsManager::CoinsCount(), 1000);

    // The popup's button does more than close it: it moves the shop from the fifty-fifties page,
    // tab 1, to the coins page, tab 3.
    ASSERT_TRUE(TapPopupButton("Button1"));
    world.RunFor(1);
    EXPECT_TRUE(TabOn(3));
    EXPECT_EQ(PagesVisible(), (std::vector<bool>{false, false, false, true}));
    EXPECT_FLOAT_EQ(shop->fullShopScrollRect->verticalNormalizedPosition(), 0);
}

TEST_F(ShopScreenTest, AnExchangeCutOffByTheConnectionCanBeTriedAgain) {
    ScriptCatalogue(Shop());
    // The body is never delivered, because the gate holds this answer back for good. The request
    // can therefore end only by running out of time.
    ServerAnswer silent = ServerAnswer::Json(200, "{}");
    silent.gate = std::make_shared<testsupport::AnswerGate>();  // never let through
    // A sequence gives each request the next answer in turn: the first attempt gets the silent one
    // and the retry gets the real one.
    server.ScriptSequence("POST", "/store/exchange/coins",
                          {silent, ServerAnswer::Json(200, R"({"diff": [
                              {"type": "coins", "amount": -150},
                              {"type": "fifty_fifties", "amount": 3},
                              {"type": "time_extensions", "amount": 3}]})")});
    OpenShop(IAPType::combos, ShopScreen::ShopType::Full);
    ASSERT_TRUE(testsupport::TapPath(Page(IAPType::combos) + "/Exchange1"));
    // The limit is longer than the 10 used for answered requests, since the popup comes only after
    // the request has timed out.
    ASSERT_TRUE(world.RunUntil([&] { return !popups.Of(Action::ShowStarted).empty(); }, 30));
    const auto shown = popups.Of(Action::ShowStarted).back();
    EXPECT_EQ(shown.labels[0], "Connection issue");
    EXPECT_EQ(VirtualGoodsManager::CoinsCount(), 1000);

    ASSERT_TRUE(TapPopupButton("retry"));
    // The wait is on the balance itself, as the diff's -150 takes the 1000 coins to 850 once the
    // retry is applied.
    ASSERT_TRUE(world.RunUntil([&] { return VirtualGoodsManager::CoinsCount() == 850; }, 10));
    const auto bodies = ExchangeBodies();
    ASSERT_EQ(bodies.size(), 2u);
    // Try again has to repeat the same offer with the same goods, so the two bodies must match in
    // full.
    EXPECT_EQ(bodies[0], bodies[1]);
}

TEST_F(ShopScreenTest, ACatalogueThatFailsToLoadOffersTheWayBack) {
    // One way for the load to fail, with the title its popup must carry.
    struct Case {
        const char* name;
        ServerAnswer answer;
        std::string title;
    };
    // An unreadable body with status 200 gets a fixed title, while a server error takes its title
    // from the table of API responses for its code.
    const Case cases[] = {
        {"unreadable", ServerAnswer::Json(200, "{oops"), "Whoops!"},
        {"server error", ServerAnswer::Json(500, R"({"error": "down"})"),
         APIConstants::GetApiResponseDataByCode(500).Title},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Scripting a new answer for each round works because a failed load is not kept: the next
        // opening asks the server again.
        server.Script("GET", "/store", c.answer);
        // The recorder keeps the popups of earlier rounds, so the wait below looks for a count
        // above this one and not for a non-empty list.
        const std::size_t before = popups.Of(Action::ShowStarted).size();
        manager->TryShowObject<ShopScreen>(false);
        ASSERT_TRUE(
            world.RunUntil([&] { return popups.Of(Action::ShowStarted).size() > before; }, 20));
        const auto shown = popups.Of(Action::ShowStarted).back();
        EXPECT_EQ(shown.templateName, "TwoOptionsRedButtonPopup");
        EXPECT_EQ(shown.labels[0], c.title);
        // With no catalogue there is nothing to list, so the scrolling content stays off behind
        // the popup.
        EXPECT_FALSE(shop->scrollContentCanvas->enabled());
        // The popup can start while the shop is still being shown. Going back is tried only once
        // the shop is the current screen, so that the return to the start screen is a real change.
        ASSERT_TRUE(world.RunUntil([&] { return GlobalUIManager::CurrentScreen() == shop; }, 5));
        ASSERT_TRUE(TapPopupButton("back"));
        ASSERT_TRUE(world.RunUntil([&] { return GlobalUIManager::CurrentScreen() == start; }, 5));
        // Lets the closing popup and the screen change finish, so that the next round opens the
        // shop from a settled start screen.
        world.RunFor(1);
    }
}

TEST_F(ShopScreenTest, ACatalogueCutOffByTheConnectionLoadsOnTryAgain) {
    ServerAnswer silent = ServerAnswer::Json(200, "{}");
    silent.gate = std::make_shared<testsupport::AnswerGate>();  // never let through
    server.ScriptSequence("GET", "/store", {silent, ServerAnswer::Json(200, Shop().Json())});
    manager->TryShowObject<ShopScreen>(false);
    ASSERT_TRUE(world.RunUntil([&] { return !popups.Of(Action::ShowStarted).empty(); }, 30));
    EXPECT_EQ(popups.Of(Action::ShowStarted).back().labels[0], "Connection issue");
    ASSERT_TRUE(TapPopupButton("retry"));
    // The content canvas is the sign that the retry filled the shop; it stays off as long as no
    // catalogue has arrived.
    ASSERT_TRUE(world.RunUntil([&] { return shop->scrollContentCanvas->enabled(); }, 10));
    // One request was cut off and one was sent by the retry, with no further attempt in between.
    EXPECT_EQ(server.RequestsTo("GET", "/store").size(), 2u);
    EXPECT_EQ(shop->shopBundles().size(), 2u);
}

TEST_F(ShopScreenTest, AsAPopupTheShopOpensOverTheScreenAndResetsItselfWhenItHides) {
    ScriptCatalogue(Shop());
    // The mode is set before opening, and the setter updates the concurrency flags at once, so the
    // shop can then open without hiding the screen beneath it.
    ShopScreen::set_ShowAsPopup(true);
    EXPECT_TRUE(shop->IsConcurrentWithScreens);
    EXPECT_FALSE(shop->IsConcurrentWithNavigationMenu);
    OpenShop(IAPType::coins);
    EXPECT_TRUE(start->IsVisible());
    // The back button belongs to this mode; when the shop opens as a normal screen it is hidden.
    EXPECT_TRUE(shop->backButtons[0]->activeSelf());
    // Raised as the hide starts, before the shop resets its mode.
    std::vector<bool> closedWhileShopVisible;
    // The handler stores the mode it sees and not just the fact that it ran. A single true
    // therefore proves two things: the event was raised once, and it came before the mode was
    // reset.
    ShopScreen::OnScreenClosed +=
        [&] { closedWhileShopVisible.push_back(ShopScreen::ShowAsPopup()); };
    // The references are taken now because hiding the shop empties shopBundles(). They also turn
    // false if an object is destroyed, which tells a bundle kept for reuse from a deleted one.
    std::vector<engine::Ref<engine::GameObject>> bundles;
    for (const auto& bundle : shop->shopBundles())
        bundles.emplace_back(bundle->gameObject());

    ASSERT_TRUE(testsupport::TapPath(std::string(kShop) + "/Back"));
    EXPECT_EQ(closedWhileShopVisible, std::vector<bool>{true});
    world.RunFor(1);
    EXPECT_FALSE(shop->IsVisible());
    EXPECT_FALSE(ShopScreen::ShowAsPopup());
    EXPECT_FALSE(shop->IsConcurrentWithScreens);
    EXPECT_EQ(ShopScreen::PredefinedShopType, ShopScreen::ShopType::Offers);
    EXPECT_TRUE(shop->shopBundles().empty());
    // A bundle handed back to the pool still exists, is switched off and no longer counts as
    // spawned; all three are needed before it can be given out again.
    for (const auto& bundle : bundles) {
        ASSERT_TRUE(bundle);
        EXPECT_FALSE(bundle->activeSelf());
        EXPECT_FALSE(ObjectPool::SpawnedWithPool(bundle.get()));
    }
    // In the normal mode the back button does nothing.
    OpenShop(IAPType::coins);
    // Called directly because the button is hidden in this mode and could not be tapped.
    shop->Back();
    world.RunFor(1);
    EXPECT_TRUE(shop->IsActive());
}

TEST_F(ShopScreenTest, AnActionItemStartsItsAdvertisementAndAMissingVideoIsExplained) {
    ScriptCatalogue(Shop());
    OpenShop(IAPType::coins, ShopScreen::ShopType::Full);
    ASSERT_TRUE(testsupport::TapPath(Page(IAPType::coins) + "/WatchAd"));
    EXPECT_TRUE(overlay->IsActive());
    // No video comes within the ads manager's wait.
    ASSERT_TRUE(world.RunUntil([&] { return !popups.Of(Action::ShowStarted).empty(); }, 15));
    const auto shown = popups.Of(Action::ShowStarted).back();
    EXPECT_EQ(shown.templateName, "OneOptionNoSubtitleShortPopup");
    EXPECT_EQ(shown.labels,
              (Strings{"No ad available",
                       "Sadly, there doesn't seem to be any ads available for you, right "
                       "now.\nTry again later..."}));
    EXPECT_TRUE(testsupport::PopupRecorder::Visible().back()->hideOnClickAnywhere());
    world.RunFor(1);
    EXPECT_FALSE(overlay->IsActive());

    // The first popup is dismissed and given time to go before the second item is tapped.
    ASSERT_TRUE(TapPopupButton("Button1"));
    world.RunFor(1);
    ASSERT_TRUE(testsupport::TapPath(Page(IAPType::coins) + "/SeeOptions"));
    EXPECT_TRUE(overlay->IsActive());
    // This item's overlay also goes away by itself, but no popup follows: the count below is still
    // 1, from the missing video.
    world.RunFor(12);
    EXPECT_FALSE(overlay->IsActive());
    EXPECT_EQ(popups.Of(Action::ShowStarted).size(), 1u);
    const Strings events = DesignEvents();
    for (const char* event : {"shop_screen:coins:watch_ad", "shop_screen:coins:see_options"})
        EXPECT_NE(std::find(events.begin(), events.end(), event), events.end()) << event;
    const auto tokens = sent.attribution->Named("event");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].at("token"), "w3kz8p");
}

TEST_F(ShopScreenTest, AnAdFreePlayerSeesNoAdRemovalItemAndAnEmptyGroupGivesItNoPack) {
    // The last argument makes the player ad-free. It is set before the shop opens, so the item is
    // already hidden on the first showing.
    SignIn(1000, 2, 3, true);
    Catalogue catalogue = Shop();
    // With empty lists there is no pack to give the item, so its data stays null, whereas the
    // fixture's own group gives it the ad_removal pack.
    catalogue.ad_removal = R"({"iaps": [], "coins": []})";
    ScriptCatalogue(catalogue);
    OpenShop(IAPType::combos, ShopScreen::ShopType::Full);
    EXPECT_FALSE(shop->removeAdsUiItem->gameObject()->activeSelf());
    EXPECT_FALSE(shop->adsTitleObject->activeSelf());
    EXPECT_EQ(shop->removeAdsUiItem->Data(), nullptr);
}

// The heaps of goods and the bundles' chests are drawn when the shop shows
// them; each item shows the picture of its kind under the name it looks up.
TEST_F(ShopScreenTest, EveryPackShowsTheHeapOfItsGoodsAndEveryBundleItsChest) {
    ScriptCatalogue(Shop());
    OpenShop(IAPType::coins, ShopScreen::ShopType::Full);
    // Pairs each kind of pack with the picture its heap must be drawn from.
    const struct {
        IAPType type;
        pictures::Goods goods;
    } pages[] = {{IAPType::fifty_fifties, pictures::Goods::FiftyFifty},
                 {IAPType::time_extensions, pictures::Goods::TimeExtension},
                 {IAPType::coins, pictures::Goods::Coins}};
    int packs = 0;
    for (const auto& page : pages) {
        SCOPED_TRACE(EnumName(page.type));
        for (const auto& content : shop->contents)
            for (const auto& item : content->purchasableUiItems()) {
                // Pages also hold items that are no currency packs, such as combos. The cast gives
                // null for those, and they are skipped along with packs of another kind and empty
                // slots.
                auto* pack = dynamic_cast<ShopCurrencyUIItem*>(item.get());
                if (pack == nullptr || pack->type != page.type || pack->Data() == nullptr)
                    continue;
                const toolkit::SpritePtr shown = pack->bigIconImage->sprite();
                ASSERT_NE(shown, nullptr);
                const std::string& product = pack->Data()->product_id;
                // The sprite's name is the kind, an underscore and the last character of the
                // product id, so a product id ending in 2 needs a name ending in "_2".
                EXPECT_EQ(shown->name(), EnumName(page.type) + "_" + product.substr(product.size() - 1));
                // The name differs from pack to pack, but the texture is the one shared by its
                // kind, so the two are checked separately.
                EXPECT_EQ(shown->texture(), pictures::Pack(page.goods)->texture());
                ++packs;
            }
    }
    // The loops skip whatever does not match, so without this count the test would pass even if no
    // pack had been looked at.
    EXPECT_GT(packs, 0);
    ASSERT_FALSE(shop->shopBundles().empty());
    for (const auto& bundle : shop->shopBundles()) {
        const toolkit::SpritePtr chest = bundle->bundleIconImage->sprite();
        ASSERT_NE(chest, nullptr);
        EXPECT_EQ(chest->texture(), pictures::Chest()->texture());
    }
}

// A count of goods a pack or offer does not include is not shown, and its
// picture goes with it; the goods it does include keep both.
TEST_F(ShopScreenTest, GoodsAPackLacksShowNeitherCountNorPicture) {
    Catalogue catalogue = Shop();
    // The combo pack lacks time extensions and its offer has both goods, so one page covers a
    // hidden count and shown ones.
    catalogue.combos = R"({"iaps": [)" +
                       Pack("combo_small", true, false,
                            R"("fifty_fifties": 5, "time_extensions": 0, "coins": 200)") +
                       R"(], "coins": [{"id": "x-combo", "price": 150, "fifty_fifties": 3,
                           "time_extensions": 3}]})";
    ScriptCatalogue(catalogue);
    OpenShop(IAPType::fifty_fifties, ShopScreen::ShopType::Full);
    auto* combo = dynamic_cast<ShopComboUIItem*>(shop->contents[0]->purchasableUiItems()[0].get());
    ASSERT_NE(combo, nullptr);
    ShopExchangeUIItem* comboOffer = shop->contents[0]->exchangeUiItems()[0].get();
    // The second offer of the fixture's fifty-fifties page grants 10 fifty-fifties and no time
    // extensions.
    ShopExchangeUIItem* fiftiesOffer = shop->contents[1]->exchangeUiItems()[1].get();
    struct Case {
        const char* what;
        toolkit::Text* count;
        const char* text;
        bool shown;
    };
    const Case cases[] = {
        {"combo fifty-fifties", combo->fiftyFiftiesText.get(), "x 5", true},
        {"combo time extensions", combo->timeExtensionText.get(), "x 0", false},
        {"combo coins", combo->coinsText.get(), "x 200", true},
        {"combo offer fifty-fifties", comboOffer->fiftyFiftiesValueText.get(), "x 3", true},
        {"combo offer time extensions", comboOffer->timeExtensionsValueText.get(), "x 3", true},
        {"fifty-fifty offer fifty-fifties", fiftiesOffer->fiftyFiftiesValueText.get(), "x 10",
         true},
        {"fifty-fifty offer time extensions", fiftiesOffer->timeExtensionsValueText.get(), "x 0",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.count, nullptr);
        // The text is filled in even for a missing good, as "x 0". What hides it is the object's
        // active flag, so both are checked.
        EXPECT_EQ(c.count->text(), c.text);
        EXPECT_EQ(c.count->gameObject()->activeSelf(), c.shown);
        // The picture is found under the count's own object, by that object's name with "Icon"
        // added.
        const std::string icon = c.count->gameObject()->name() + "Icon";
        engine::GameObject* picture = c.count->gameObject()->Find(icon);
        ASSERT_NE(picture, nullptr);
        EXPECT_NE(picture->GetComponent<toolkit::Image>()->sprite(), nullptr);
        // Read through the hierarchy, as the picture goes off with the count above it. The combo
        // rows expect true although the fifty-fifties page is in front, so a page that is not
        // showing must keep its objects active.
        EXPECT_EQ(picture->activeInHierarchy(), c.shown);
    }
    // The fifty-fifty page is on screen: its shown count is drawn, the other not.
    EXPECT_TRUE(fiftiesOffer->fiftyFiftiesValueText->gameObject()->activeInHierarchy());
    EXPECT_FALSE(fiftiesOffer->timeExtensionsValueText->gameObject()->activeInHierarchy());
}

// The first good a row grants stands at the row's left whichever good it
// is: an offer of time extensions alone leaves no gap where an offer of
// both shows its fifty-fifties, and so does a combo without fifty-fifties.
TEST_F(ShopScreenTest, TheGoodsOfARowStartAtItsLeftWhicheverItLacks) {
    Catalogue catalogue = Shop();
    // The first combo has all three goods and the second lacks fifty-fifties. The offers repeat
    // this with 3 and 3 against 0 and 3, so the first of each pair serves as the ruler for the
    // second.
    catalogue.combos = R"({"iaps": [)" +
                       Pack("combo_a", false, false,
                            R"("fifty_fifties": 5, "time_extensions": 5, "coins": 200)") +
                       ", " +
                       Pack("combo_b", false, false,
                            R"("fifty_fifties": 0, "time_extensions": 5, "coins": 200)") +
                       R"(], "coins": [{"id": "x-both", "price": 150, "fifty_fifties": 3,
                           "time_extensions": 3}, {"id": "x-time", "price": 100,
                           "fifty_fifties": 0, "time_extensions": 3}]})";
    ScriptCatalogue(catalogue);
    OpenShop(IAPType::combos, ShopScreen::ShopType::Full);
    const auto leftOf = [](const engine::Ref<toolkit::Text>& count) {
        return toolkit::RectTransform::Of(count->gameObject())->GetWorldCorners()[0].x;
    };
    const std::vector<engine::Ref<ShopExchangeUIItem>>& offers =
        shop->contents[0]->exchangeUiItems();
    // The position of a hidden label would prove nothing about the row, so it has to be visible
    // first.
    ASSERT_TRUE(offers[1]->timeExtensionsValueText->gameObject()->activeInHierarchy());
    EXPECT_FLOAT_EQ(leftOf(offers[1]->timeExtensionsValueText),
                    leftOf(offers[0]->fiftyFiftiesValueText));
    // Guards the comparison above: where both goods are present they stand apart, so equal left
    // edges cannot come from labels that all share one place.
    EXPECT_GT(leftOf(offers[0]->timeExtensionsValueText),
              leftOf(offers[0]->fiftyFiftiesValueText));

    auto* full = dynamic_cast<ShopComboUIItem*>(shop->contents[0]->purchasableUiItems()[0].get());
    auto* lacking =
        dynamic_cast<ShopComboUIItem*>(shop->contents[0]->purchasableUiItems()[1].get());
    ASSERT_NE(full, nullptr);
    ASSERT_NE(lacking, nullptr);
    // Every good moves up one place. The full combo runs fifty-fifties, time extensions, coins;
    // without the first, time extensions take the first place and coins the second.
    EXPECT_FLOAT_EQ(leftOf(lacking->timeExtensionText), leftOf(full->fiftyFiftiesText));
    EXPECT_FLOAT_EQ(leftOf(lacking->coinsText), leftOf(full->timeExtensionText));
}

// However short a page, its list starts right under the tabs, as on a page
// longer than the screen.
TEST_F(ShopScreenTest, EveryPageStartsRightUnderTheTabs) {
    ScriptCatalogue(Shop());
    OpenShop(IAPType::combos, ShopScreen::ShopType::Full);
    toolkit::RectTransform* viewport = shop->fullShopScrollRect->viewport();
    toolkit::RectTransform* content = shop->fullShopScrollRect->content();
    const auto top = [](toolkit::RectTransform* rect) { return rect->worldRect().yMax(); };
    struct Case {
        std::size_t tab;
        bool shorterThanTheList;
    };
    // The combo page of the fixture holds less than the list shows; the coins page more.
    for (const Case& c : {Case{0, true}, Case{3, false}, Case{0, true}}) {
        SCOPED_TRACE(c.tab);
        // The shop opens on combos, so the first round finds its tab already on and taps nothing.
        if (!TabOn(c.tab)) {
            ASSERT_TRUE(testsupport::TapPath(std::string(kShop) + "/FullShop/Tabs/" +
                                             shop->navigationButtons[c.tab]->gameObject()->name()));
        }
        // Indexing a vector<bool> yields a proxy and not a bool. The stated return type converts
        // it inside the lambda, so nothing refers to a temporary vector after the lambda returns.
        ASSERT_TRUE(world.RunUntil([&]() -> bool { return PagesVisible()[c.tab]; }, 10));
        // Confirms that the fixture still supplies one page shorter than the list and one longer;
        // otherwise the positions below would cover only one of the two cases.
        EXPECT_EQ(content->rect().height < viewport->rect().height, c.shorterThanTheList);
        EXPECT_NEAR(top(content), top(viewport), 0.5f);
        // The title sits 5 units below the top of the list: with the viewport's top at 800 it must
        // be at 795, give or take half a unit.
        EXPECT_NEAR(top(toolkit::RectTransform::Of(shop->adsTitleObject.get())),
                    top(viewport) - 5, 0.5f);
    }
}

}  // namespace
