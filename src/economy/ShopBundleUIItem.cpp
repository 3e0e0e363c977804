/*
 * Draws one bundle card from its pack record. Awake blanks the labels and hides the character
 * previews; SetData in the base class then stores the record and calls UpdateView, which writes
 * the parts and ends with ShowCharacters. Labels and images are tested before use, so a card may
 * lack some of them.
 */
#include "economy/ShopBundleUIItem.h"

#include <string>

#include "engine/CompositeFormat.h"
#include "engine/Culture.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/SpriteAtlas.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"

namespace {

constexpr float kBadgeWidthPerCharacter = 50;
constexpr float kBadgeBaseWidth = 250;

void Clear(const engine::Ref<toolkit::Text>& label) {
    if (label)
        label->set_text("");
}

// "x" and the amount in plain digits, nothing for none.
void ShowValue(const engine::Ref<toolkit::Text>& label, int amount) {
    // An amount of 3 gives "x3"; zero or less gives an empty label.
    if (label)
        label->set_text(amount > 0 ? "x" + std::to_string(amount) : std::string());
}

}  // namespace

void ShopBundleUIItem::Awake() {
    ShopBaseUIItem::Awake();
    for (const auto* label : {&priceLabel, &coinsValueLabel, &timeExtensionValueLabel,
                              &fiftyFiftiesValueLabel, &bundleTitleLabel})
        Clear(*label);
    for (const engine::Ref<toolkit::Image>& preview : characterPreviews)
        if (preview)
            preview->gameObject()->SetActive(false);
}

// Takes the part after the last dot, or the whole id without one, and drops a single trailing x:
// "shop.pack5x" becomes "pack5_chest".
std::string ShopBundleUIItem::IconName(const std::string& productId) {
    const std::size_t dot = productId.rfind('.');
    std::string name = dot == std::string::npos ? productId : productId.substr(dot + 1);
    // The empty test comes first because back() on an empty string is undefined; an id ending in a
    // dot leaves such a string.
    if (!name.empty() && name.back() == 'x')
        name.pop_back();
    return name + "_chest";
}

void ShopBundleUIItem::SetActive(bool active) {
    if (uiButton)
        uiButton->set_interactable(active);
    if (purchasesImage)
        purchasesImage->gameObject()->SetActive(!active);
    if (titleBgImage)
        titleBgImage->set_sprite(active ? titleActiveSprite : titleInactiveSprite);
}

void ShopBundleUIItem::UpdateView() {
    // Without a record the card keeps what it last showed.
    if (!data)
        return;
    SetActive(!data->IsProductOwned);
    ShowValue(coinsValueLabel, data->coins);
    ShowValue(timeExtensionValueLabel, data->time_extensions);
    ShowValue(fiftyFiftiesValueLabel, data->fifty_fifties);
    if (priceLabel)
        priceLabel->set_text(data->LocalizedPriceString);
    if (bundleIconImage) {
        // Without an atlas the sprite is set to null, so an earlier bundle's icon does not stay.
        bundleIconImage->set_sprite(
            characterSpriteAtlas ? characterSpriteAtlas->GetSprite(IconName(data->product_id))
                                 : nullptr);
        bundleIconImage->set_enabled(true);
    }
    if (bundleTitleLabel)
        bundleTitleLabel->set_text(engine::Culture::ToUpper(data->title));
    if (saveExtraObj)
        saveExtraObj->SetActive(data->savings_percentage > 0);
    if (data->savings_percentage > 0 && saveExtraLabel)
        saveExtraLabel->set_text(engine::CompositeFormat(
            "Save {0}%", {static_cast<long long>(data->savings_percentage)}));
    ShowCharacters();
}

void ShopBundleUIItem::ShowCharacters() {
    const std::size_t count = data->characters.size();
    for (std::size_t i = 0; i < characterPreviews.size(); ++i) {
        toolkit::Image* preview = characterPreviews[i].get();
        if (preview == nullptr)
            continue;
        // The index test must come first, as there may be more previews than characters. A null
        // character hides its preview.
        const bool shown = i < count && data->characters[i];
        if (shown && characterSpriteAtlas)
            preview->set_sprite(characterSpriteAtlas->GetSprite(data->characters[i]->slug));
        preview->gameObject()->SetActive(shown);
    }
    if (unlockBadgeRT) {
        // The width follows the record's character count: 3 characters give 50 * 3 + 250 = 400.
        // The height is kept.
        const float width = kBadgeWidthPerCharacter * static_cast<float>(count) + kBadgeBaseWidth;
        unlockBadgeRT->set_sizeDelta({width, unlockBadgeRT->sizeDelta().y});
    }
}
