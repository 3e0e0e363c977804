#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/EconomyFixture.h"
#include "economy/ShopScreen.h"
#include "support/PopupRecorder.h"
#include "ui/GlobalUIManager.h"

class OffersScreen;
class ProgressUIManager;
namespace device {
class ScriptedAdMediation;
}

// The screen the shop is opened from.
class StartScreen : public UIScreen {};

// The shop and the offers screen as the scene lays them out, under the screen
// manager, opened from a plain screen, with the busy overlay and the object
// pool; a player is signed in.
class ShopFixture : public EconomyFixture {
protected:
    using IAPType = VirtualGoodsManager::IAPType;
    using Action = toolkit::UIPopup::Action;
    using Strings = std::vector<std::string>;
    static constexpr const char* kShop = "Canvas/Screens/ShopScreen";

    void SetUp() override;
    static StartScreen* AddStartScreen(engine::GameObject* parent);
    // Two packs in most groups, an ad-removal pack and two bundles.
    static Catalogue Shop();
    // Opens the shop and waits for its catalogue.
    void OpenShop(IAPType page, ShopScreen::ShopType view = ShopScreen::ShopType::Offers);
    void CloseShop();
    bool TabOn(std::size_t index) const;
    std::vector<bool> PagesVisible() const;
    std::string Page(IAPType type) const;
    Strings NavigationEvents() const;
    std::vector<nlohmann::json> ExchangeBodies() const;
    // Taps a button of the topmost popup by its name.
    static bool TapPopupButton(const std::string& name);
    bool RunUntilPopupShown(std::size_t before, double maxSeconds = 10);

    StartScreen* start = nullptr;
    ShopScreen* shop = nullptr;
    OffersScreen* offers = nullptr;
    GlobalUIManager* manager = nullptr;
    ProgressUIManager* overlay = nullptr;
    // No advertisement is available unless a test says so.
    device::ScriptedAdMediation* mediation = nullptr;
    testsupport::PopupRecorder popups;
};
