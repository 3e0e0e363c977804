/*
 * Adds content and behaviour to the economy popups by registering a callback for each template
 * name. ExtendEconomyPopups does the registering; the callbacks do the work on the popup they are
 * given. The one for too little currency adds a script, a row of offers and the way to the shop,
 * while the free reward ones just set a picture.
 */
#include "EconomyPopupsScene.h"

#include <string>

#include "GamePictures.h"
#include "MessagePopupsScene.h"
#include "SceneLayout.h"
#include "Theme.h"
#include "economy/ExternalShopItem.h"
#include "economy/NotEnoughCurrencyPopup.h"
#include "engine/GameObject.h"
#include "toolkit/Image.h"
#include "toolkit/HorizontalLayoutGroup.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"

namespace {

constexpr engine::Vector2 kItemSize{140, 150};
// The step from one item to the next, not the gap: with items 140 wide, the gap is 10.
constexpr float kItemSpacing = 150;
constexpr float kItemsY = -10;
constexpr engine::Color kItemColour = theme::colour::kSurfaceRaised;

// Item 0 plays a video; the others show the currency's best packs.
ExternalShopItem* OfferItem(const std::string& name, engine::GameObject* parent,
                            const char* caption) {
    engine::GameObject* go = Centered(name.c_str(), parent, kItemSize, {0, 0})->gameObject();
    theme::Round(go->AddComponent<toolkit::Image>(), theme::corner::kMedium);
    go->GetComponent<toolkit::Image>()->set_color(kItemColour);
    auto* item = go->AddComponent<ExternalShopItem>();
    item->titleLabel = Label("Title", go, {kItemSize.x, 40}, {0, 50}, caption, 20);
    item->countLabel = Label("Count", go, {kItemSize.x, 40}, {0, 0}, "", 28);
    item->priceLabel = Label("Price", go, {kItemSize.x, 40}, {0, -50}, "", 24);
    auto* button = go->AddComponent<toolkit::UIButton>();
    button->set_buttonName(name);
    // The Ref is tested at the click, so nothing is selected once the item is gone.
    button->OnClick += [item = engine::Ref<ExternalShopItem>(item)] {
        if (item)
            item->Select();
    };
    return item;
}

// Builds the row inside the popup's container, or on the popup itself if it has none, and fills
// the script's fields with the parts.
void WireNotEnoughCurrencyPopup(toolkit::UIPopup* popup) {
    auto* script = popup->gameObject()->AddComponent<NotEnoughCurrencyPopup>();
    engine::GameObject* content =
        popup->container() != nullptr ? popup->container()->gameObject() : popup->gameObject();
    // The free item and the packs there are stand side by side in the middle.
    engine::GameObject* row =
        Centered("Items", content, {4 * kItemSpacing, kItemSize.y}, {0, kItemsY})->gameObject();
    auto* layout = row->AddComponent<toolkit::HorizontalLayoutGroup>();
    // Four items take 4 x 140 + 3 x 10 = 590 of the row's 600. The layout sets their positions,
    // which is why OfferItem creates them at 0, 0.
    layout->set_spacing(kItemSpacing - kItemSize.x);
    layout->set_childAlignment(toolkit::TextAnchor::MiddleCenter);
    // With size control and expansion off, the items keep the kItemSize they were created with.
    layout->set_childControlWidth(false);
    layout->set_childControlHeight(false);
    layout->set_childForceExpandWidth(false);
    layout->set_childForceExpandHeight(false);
    ExternalShopItem* free = OfferItem("WatchVideo", row, "FREE");
    // What the free item does, on two lines where a pack shows its count.
    free->countLabel->set_text("Watch\na video");
    free->countLabel->set_fontSize(22);
    toolkit::RectTransform::Of(free->countLabel->gameObject())->set_sizeDelta({kItemSize.x, 60});
    // Order matters: the free item has to go in first to be item 0, with the packs following as 1
    // to 3.
    script->externalShopItems.emplace_back(free);
    for (int i = 1; i <= 3; ++i)
        script->externalShopItems.emplace_back(OfferItem("Pack" + std::to_string(i), row, ""));
    script->_messageTMP = popup->GetLabelText(1);
    // The shop button is optional: a popup without buttons still gets its offers and message, just
    // no way to the shop from here.
    if (toolkit::UIButton* shop = popup->GetButton(0))
        shop->OnClick += engine::Delegate<>::Bind(script, &NotEnoughCurrencyPopup::OpenShopScreen);
}

// The picture that heads an offer popup, over the top edge of its panel.
void ShowOfferPicture(toolkit::UIPopup* popup, const toolkit::SpritePtr& picture) {
    // The path is looked up from the popup's root, and a template without such an object is left
    // as it is.
    engine::GameObject* image = popup->gameObject()->Find("Container/Image");
    if (image != nullptr)
        pictures::Show(image->GetComponent<toolkit::Image>(), picture);
}

}  // namespace

// Registers by template name, so a renamed template must be renamed here too. Both coin popups
// share one callback, as they show the same pile.
void ExtendEconomyPopups() {
    AttachPopupScript(NotEnoughCurrencyPopup::TEMPLATE_NAME, WireNotEnoughCurrencyPopup);
    for (const char* name : {"FreeCoinsPopup", "FreeCoinsHighPopup"})
        AttachPopupScript(name, [](toolkit::UIPopup* popup) {
            ShowOfferPicture(popup, pictures::CoinPile());
        });
    AttachPopupScript("FreeRewardPopup",
                      [](toolkit::UIPopup* popup) { ShowOfferPicture(popup, pictures::Gift()); });
}
