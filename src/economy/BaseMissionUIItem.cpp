/*
 * Shows one mission in a list item: its picture, reward icon, title, text and reward amount.
 * SetData stores the mission and UpdateView draws it, borrowing the picture's texture under this
 * object's instance id or waiting for OnTextureReady when it is not there yet. ForgetPicture ends
 * both the wait and the loan, and runs when the picture changes, on Dispose and on destruction.
 */
#include "economy/BaseMissionUIItem.h"

#include <utility>

#include "data/BaseImageData.h"
#include "data/MissionData.h"
#include "engine/Culture.h"
#include "engine/GameObject.h"
#include "toolkit/Image.h"
#include "toolkit/RawImage.h"
#include "toolkit/SpriteAtlas.h"
#include "toolkit/Text.h"
#include "ui/FormatLabel.h"

namespace {
void SetShown(toolkit::Graphic* graphic, bool shown) {
    if (graphic != nullptr)
        graphic->gameObject()->SetActive(shown);
}
}  // namespace

void BaseMissionUIItem::SetData(std::shared_ptr<MissionData> data) {
    Data = std::move(data);
    UpdateView();
}

void BaseMissionUIItem::UpdateView() {
    if (!Data)
        return;
    // Hidden first, so a picture from an earlier mission is not seen while the new one loads;
    // ShowPicture turns both images on again.
    SetShown(mainIconImage.get(), false);
    SetShown(mainIconBgImage.get(), false);
    // A redraw of the same mission keeps its borrowed picture.
    if (image_ != Data->ImageData())
        ForgetPicture();
    if (const std::shared_ptr<BaseImageData>& image = Data->ImageData()) {
        image_ = image;
        const auto ready =
            engine::Delegate<engine::TexturePtr>::Bind(this, &BaseMissionUIItem::TextureReady);
        // Removed before it may be added again, so repeated redraws of the same picture do not
        // stack up handlers.
        image->OnTextureReady -= ready;
        if (engine::TexturePtr texture = image->GetTexture(gameObject()->GetInstanceID()))
            ShowPicture(texture);
        else
            image->OnTextureReady += ready;
    }
    if (rewardTypeImage && !rewardTypeImage->sprite() && spriteAtlas)
        rewardTypeImage->set_sprite(spriteAtlas->GetSprite(RewardSpriteName(*Data)));
    if (titleLabel)
        titleLabel->set_text(Data->title);
    if (infoLabel)
        infoLabel->set_text(Data->text);
    if (rewardLabel)
        rewardLabel->SetText(engine::Culture::FormatN0(Data->reward_amount));
}

void BaseMissionUIItem::Dispose() {
    ForgetPicture();
    if (mainIconImage)
        mainIconImage->set_texture(nullptr);
    // UpdateView picks a reward sprite only when none is set, so clearing it lets the next mission
    // get its own.
    if (rewardTypeImage)
        rewardTypeImage->set_sprite(nullptr);
    Data.reset();
}

std::string BaseMissionUIItem::RewardSpriteName(const MissionData& mission) {
    switch (mission.reward_type) {
        case IAPType::fifty_fifties:
            return "FiftyFifties";
        case IAPType::time_extensions:
            return "TimeExtensions";
        default:
            return RewardSpriteName(mission.reward_amount);
    }
}

std::string BaseMissionUIItem::RewardSpriteName(int amount) {
    // The buckets must stay in ascending order, as the first one that fits wins: 300 gives
    // Coins300, 301 gives Coins1000, and 50001 falls through to plain Coins.
    for (int bucket : {300, 1000, 5000, 10000, 50000}) {
        if (amount <= bucket)
            return "Coins" + std::to_string(bucket);
    }
    return "Coins";
}

void BaseMissionUIItem::OnDestroy() {
    // Otherwise the image's event would keep a handler bound to a destroyed item, and the texture
    // would stay on loan.
    ForgetPicture();
}

void BaseMissionUIItem::TextureReady(engine::TexturePtr texture) {
    ShowPicture(texture);
}

void BaseMissionUIItem::ShowPicture(const engine::TexturePtr& texture) {
    if (!texture)
        return;
    if (mainIconImage)
        mainIconImage->set_texture(texture);
    SetShown(mainIconImage.get(), true);
    SetShown(mainIconBgImage.get(), true);
}

void BaseMissionUIItem::ForgetPicture() {
    if (!image_)
        return;
    image_->OnTextureReady -=
        engine::Delegate<engine::TexturePtr>::Bind(this, &BaseMissionUIItem::TextureReady);
    // Uses the same instance id as GetTexture in UpdateView, which is how the loan is matched.
    // Resetting image_ next makes a second call, such as OnDestroy after Dispose, do nothing.
    image_->ReturnTexture(gameObject()->GetInstanceID());
    image_.reset();
}
