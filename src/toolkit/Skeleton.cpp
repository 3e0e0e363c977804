/*
 * Works out what a posed skeleton shows from shared data plus its own state: one offset per bone
 * and one optional colour per slot. Choosing a skin only stores a pointer into the data, and
 * SetSlotsToSetupPose then turns it into slot colours.
 */
#include "toolkit/Skeleton.h"

namespace toolkit {

Skeleton::Skeleton(SkeletonDataPtr data) : data_(std::move(data)) {
    offsets_.resize(data_->bones.size());
    attachments_.resize(data_->slots.size());
    // Without a "default" skin this fails and skin_ stays null, which the slot setup accepts.
    SetSkin("default");
    SetSlotsToSetupPose();
}

bool Skeleton::SetSkin(const std::string& name) {
    const SkeletonData::Skin* skin = data_->FindSkin(name);
    if (skin == nullptr)
        return false;
    skin_ = skin;
    skinName_ = name;
    return true;
}

void Skeleton::SetSlotsToSetupPose() {
    const SkeletonData::Skin* fallback = data_->FindSkin("default");
    for (std::size_t i = 0; i < attachments_.size(); ++i) {
        std::optional<engine::Color> shown;
        if (skin_ != nullptr)
            shown = skin_->attachments[i];
        if (!shown && fallback != nullptr)
            shown = fallback->attachments[i];
        attachments_[i] = shown;
    }
}

void Skeleton::SetBonesToSetupPose() {
    // Offsets are relative to the setup place, so zero is the setup pose.
    for (engine::Vector2& offset : offsets_)
        offset = {};
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBoneOffset(int bone, engine::Vector2 offset) {
    if (bone >= 0 && static_cast<std::size_t>(bone) < offsets_.size())
        offsets_[static_cast<std::size_t>(bone)] = offset;
}

engine::Vector2 Skeleton::BoneWorldPosition(int bone) const {
    engine::Vector2 position;
    while (bone >= 0 && static_cast<std::size_t>(bone) < offsets_.size()) {
        const auto index = static_cast<std::size_t>(bone);
        // A root at y 0 and a child at y 40 with offset 6 give 46. Parsed parents have lower
        // indices, so the walk ends at -1.
        position.x += data_->bones[index].position.x + offsets_[index].x;
        position.y += data_->bones[index].position.y + offsets_[index].y;
        bone = data_->bones[index].parent;
    }
    return position;
}

std::optional<engine::Color> Skeleton::SlotAttachment(int slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= attachments_.size())
        return std::nullopt;
    return attachments_[static_cast<std::size_t>(slot)];
}

}  // namespace toolkit
