/*
 * Drives the two places that sell currency outside the full shop: the popup that states a
 * shortfall, and the offers screen with its bundles. Both suites stand on ShopFixture, which
 * leaves a plain start screen showing and a player signed in. Wallet changes enter through
 * VirtualGoodsManager and packs through a loaded or scripted catalogue, and the tests then let the
 * simulated world run before they check texts, visibility, analytics and server requests. A
 * scripted answer has to be in place before the screen that requests it opens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/IAPData.h"
#include "economy/ExternalShopItem.h"
#include "economy/NotEnoughCurrencyPopup.h"
#include "economy/OffersScreen.h"
#include "economy/ShopBundleUIItem.h"
#include "economy/ShopFixture.h"
#include "economy/VirtualGoodsManager.h"
#include "support/UiTap.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "ui/ProgressUIManager.h"
#include "ui/UIPopupExtensions.h"

namespace {

class NotEnoughCurrencyPopupTest : public ShopFixture {
protected:
    // The popup as the character screen opens it.
    NotEnoughCurrencyPopup* Open(int difference, IAPType type) {
        toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(NotEnoughCurrencyPopup::TEMPLATE_NAME);
        EXPECT_NE(popup, nullptr);
        // EXPECT_NE records the failure but does not stop the function, and gtest's ASSERT macros
        // cannot be used where a value is returned. Hence the explicit null return.
        if (popup == nullptr)
            return nullptr;
        // This screen name is the first part of the design events that the tests below look for,
        // such as "character_screen:not_enough_currency_popup:shop_screen".
        UIPopupExtensions::SetPopupAnalyticsName(popup, "character_screen",
                                                 NotEnoughCurrencyPopup::TEMPLATE_NAME);
        auto* script = popup->gameObject()->GetComponentInChildren<NotEnoughCurrencyPopup>(true);
        script->SetData(difference, type);
        popup->Show();
        world.Settle(0.5);
        return script;
    }
    static std::string Message(NotEnoughCurrencyPopup* popup) { return popup->_messageTMP->text(); }
};

TEST_F(NotEnoughCurrencyPopupTest, TheShortfallFollowsTheWalletUntilItIsCovered) {
    NotEnoughCurrencyPopup* popup = Open(-250, IAPType::coins);
    // Covering the shortfall destroys the popup, so the test holds a Ref that turns false with it.
    // The raw popup pointer must not be used after that point.
    engine::Ref<toolkit::UIPopup> view(popup->UIPopup());
    EXPECT_EQ(Message(popup), "You need 250 more coins.");
    // The third argument is coins: -250 plus 100 leaves -150, and the message drops the sign.
    VirtualGoodsManager::AddOrRemoveCurrency(0, 0, 100);
    EXPECT_EQ(popup->CurrencyDifference(), -150);
    EXPECT_EQ(Message(popup), "You need 150 more coins.");
    // Another currency changes nothing.
    VirtualGoodsManager::AddOrRemoveCurrency(4, 0, 0);
    EXPECT_EQ(popup->CurrencyDifference(), -150);
    // 200 coins against the 150 still missing overshoots, so the popup has to close on a surplus
    // as well as on an exact match.
    VirtualGoodsManager::AddOrRemoveCurrency(0, 0, 200);
    world.Settle(1);
    EXPECT_FALSE(view);  // hidden and gone
    // A later wallet change reaches no popup.
    VirtualGoodsManager::AddOrRemoveCurrency(0, 0, -500);
    // There is nothing to compare here; the test passes if the change and the two frames after it
    // run without touching the destroyed popup.
    world.RunFrames(2);
}

TEST_F(NotEnoughCurrencyPopupTest, TheBestPacksFillThePackItemsWhileTheyLast) {
    Catalogue catalogue;
    // "plain" comes first in the catalogue but carries neither flag, so it must be passed over and
    // "both" must take the first pack place.
    catalogue.coins = R"({"iaps": [)" + Pack("plain", false, false) + ", " +
                      Pack("both", true, true, R"("coins": 12500)") + R"(], "coins": []})";
    ASSERT_TRUE(LoadCatalogue(catalogue));
    NotEnoughCurrencyPopup* popup = Open(-10, IAPType::coins);
    // Item 0 is the video offer and items 1 to 3 are places for packs. The check is an ASSERT
    // because the lines below index up to 3.
    ASSERT_EQ(popup->externalShopItems.size(), 4u);
    ExternalShopItem* video = popup->externalShopItems[0].get();
    EXPECT_EQ(video->Data(), nullptr);
    EXPECT_EQ(video->Type(), IAPType::coins);
    ExternalShopItem* first = popup->externalShopItems[1].get();
    ASSERT_NE(first->Data(), nullptr);
    EXPECT_EQ(first->Data()->id, "both");
    // With both flags set this item's title goes to the popular one, unlike ShopCurrencyUIItem,
    // where best value wins.
    EXPECT_EQ(first->titleLabel->text(), "POPULAR");
    EXPECT_EQ(first->countLabel->text(), "x 12,500");
    EXPECT_EQ(popup->externalShopItems[2]->Data(), nullptr);
    EXPECT_EQ(popup->externalShopItems[3]->Data(), nullptr);
    EXPECT_EQ(Message(popup), "You need 10 more coins.");
    // Items left without a pack are not shown (a tap on one would play a
    // video); the free item and the pack stand together in the middle.
    EXPECT_TRUE(video->gameObject()->activeInHierarchy());
    EXPECT_TRUE(first->gameObject()->activeInHierarchy());
    EXPECT_FALSE(popup->externalShopItems[2]->gameObject()->activeInHierarchy());
    EXPECT_FALSE(popup->externalShopItems[3]->gameObject()->activeInHierarchy());
    world.Settle(0.5);
    const engine::Rect left = toolkit::RectTransform::Of(video->gameObject())->worldRect();
    const engine::Rect right = toolkit::RectTransform::Of(first->gameObject())->worldRect();
    const engine::Rect panel =
        toolkit::RectTransform::Of(popup->UIPopup()->gameObject())->worldRect();
    // The midpoint between the left edge of the video item and the right edge of the pack has to
    // match the panel's centre within one unit. Hidden items that still took up room in the row
    // would shift it.
    EXPECT_NEAR((left.x + right.xMax()) / 2, panel.x + panel.width / 2, 1);
}

TEST_F(NotEnoughCurrencyPopupTest, TheVideoItemAsksForARewardedVideoOfTheCurrency) {
    NotEnoughCurrencyPopup* popup = Open(-2, IAPType::fifty_fifties);
    popup->externalShopItems[0]->Select();
    EXPECT_TRUE(overlay->IsActive());
    // The event joins the screen name, the popup, the currency and the action with colons, so a
    // change to any part breaks the match.
    const Strings events = DesignEvents();
    EXPECT_NE(std::find(events.begin(), events.end(),
                        "character_screen:not_enough_currency_popup:fifty_fifties:watch_ad"),
              events.end());
    ASSERT_EQ(sent.attribution->Count("event"), 1);
    // The video's end, whatever it is, takes the overlay away.
    world.RunFor(12);
    EXPECT_FALSE(overlay->IsActive());
    EXPECT_EQ(popup->GetAnalyticsName(), "NotEnoughCurrencyPopup");
}

TEST_F(NotEnoughCurrencyPopupTest, TheShopButtonOpensTheCurrencysPageOverTheCurrentScreen) {
    // Scripted before the popup opens, so the answer is ready when the shop asks for its
    // catalogue.
    ScriptCatalogue(Shop());
    NotEnoughCurrencyPopup* popup = Open(-100, IAPType::coins);
    engine::Ref<toolkit::UIPopup> view(popup->UIPopup());
    view->GetButton(0)->ExecuteClick();
    ASSERT_TRUE(world.RunUntilPatiently([&] { return shop->IsActive(); }, 10));
    ASSERT_TRUE(world.RunUntilAnswered());  // the catalogue fills the pages
    world.Settle(1);
    EXPECT_FALSE(view);
    // In popup mode the shop lies over the start screen instead of replacing it, so both are
    // visible together.
    EXPECT_TRUE(start->IsVisible());
    EXPECT_TRUE(ShopScreen::ShowAsPopup());
    // Index 3 is the coins page, taken from the popup's currency. The tab check at the end expects
    // the same index once the full shop is opened.
    EXPECT_EQ(shop->predefinedIndex(), 3);
    const Strings events = DesignEvents();
    EXPECT_NE(std::find(events.begin(), events.end(),
                        "character_screen:not_enough_currency_popup:shop_screen"),
              events.end());
    ASSERT_TRUE(testsupport::TapPath(std::string(kShop) + "/Offers/OpenFullShop"));
    EXPECT_TRUE(TabOn(3));
}

class OffersScreenTest : public ShopFixture {};

TEST_F(OffersScreenTest, TheBundlesFillTheItemsWhileTheyLastAndLeadToTheShop) {
    ScriptCatalogue(Shop());
    int closed = 0;
    OffersScreen::OnScreenClosed += [&] { ++closed; };
    manager->TryShowObject<OffersScreen>(false);
    // The first item getting its data is the sign that the catalogue has arrived and been handed
    // out.
    ASSERT_TRUE(world.RunUntilPatiently([&] { return offers->bundleUIItems[0]->Data() != nullptr; }, 10));
    world.Settle(1);
    // Items take the bundles in catalogue order. Shop() lists two, so the third item stays without
    // data.
    EXPECT_EQ(offers->bundleUIItems[0]->Data()->id, "bundle_bearsx");
    EXPECT_EQ(offers->bundleUIItems[0]->Type(), IAPType::bundles);
    EXPECT_EQ(offers->bundleUIItems[1]->Data()->id, "bundle_starter");
    EXPECT_EQ(offers->bundleUIItems[2]->Data(), nullptr);
    // The item beyond the packs is not shown as an empty card.
    EXPECT_TRUE(offers->bundleUIItems[1]->gameObject()->activeSelf());
    EXPECT_FALSE(offers->bundleUIItems[2]->gameObject()->activeSelf());
    EXPECT_FALSE(overlay->IsActive());

    ASSERT_TRUE(testsupport::TapPath("Canvas/Screens/OffersScreen/Bundle1"));
    EXPECT_TRUE(log.Contains("SimpleItemSelected. Item: bundles"));

    ASSERT_TRUE(testsupport::TapPath("Canvas/Screens/OffersScreen/OpenShop"));
    EXPECT_EQ(closed, 1);
    ASSERT_TRUE(world.RunUntilPatiently([&] { return shop->IsActive(); }, 10));
    world.Settle(1);
    EXPECT_FALSE(offers->IsVisible());
    // Two screens needed the catalogue, yet one request was made: the shop works from what the
    // offers screen had already loaded.
    EXPECT_EQ(server.RequestsTo("GET", "/store").size(), 1u);
}

TEST_F(OffersScreenTest, BackHidesTheScreenAndLeavesThePopupMode) {
    ScriptCatalogue(Shop());
    // Switched on first, so that the last check proves Back cleared the mode rather than finding
    // it off from the start.
    ShopScreen::set_ShowAsPopup(true);
    manager->TryShowObject<OffersScreen>(false);
    ASSERT_TRUE(world.RunUntilPatiently(
        [&] { return offers->bundleUIItems[0]->Data() != nullptr && !overlay->IsActive(); }, 10));
    ASSERT_TRUE(testsupport::TapPath("Canvas/Screens/OffersScreen/Back"));
    world.Settle(1);
    EXPECT_FALSE(offers->IsVisible());
    EXPECT_FALSE(ShopScreen::ShowAsPopup());
}

TEST_F(OffersScreenTest, ACatalogueThatFailsToLoadOffersTheWayBack) {
    // The status is a success, but the body is an empty array with no catalogue in it, which has
    // to count as a failed load.
    server.Script("GET", "/store", ServerAnswer::Json(200, "[]"));
    manager->TryShowObject<OffersScreen>(false);
    // No popup has been shown yet in this test, so a count of 0 makes the wait end at the first
    // one.
    ASSERT_TRUE(RunUntilPopupShown(0));
    EXPECT_EQ(popups.Of(Action::ShowStarted).back().labels[0], "Whoops!");
    // The popup can appear while the screen change is still under way. Its back button is pressed
    // once the offers screen is the current one, so that there is a screen to leave.
    ASSERT_TRUE(world.RunUntilPatiently([&] { return GlobalUIManager::CurrentScreen() == offers; }, 5));
    ASSERT_TRUE(TapPopupButton("back"));
    world.Settle(1);
    EXPECT_FALSE(offers->IsVisible());
    EXPECT_EQ(offers->bundleUIItems[0]->Data(), nullptr);
}

}  // namespace
