/*
 * Ties a skeleton and its animation state to a graphic's redraw. Each Update advances the state,
 * applies it to the skeleton and flattens the result into numbers, and only a difference from the
 * last pose marks the picture as changed.
 */
#include "toolkit/SkeletonGraphic.h"

#include <utility>

#include "engine/Time.h"

namespace toolkit {

void SkeletonGraphic::SetSkeletonData(SkeletonDataPtr data) {
    data_ = std::move(data);
    skeleton_.reset();
    state_.reset();
    if (!data_)
        return;
    skeleton_ = std::make_unique<Skeleton>(data_);
    // An unknown name changes nothing, leaving the "default" skin chosen by the Skeleton
    // constructor.
    skeleton_->SetSkin(initialSkinName);
    skeleton_->SetSlotsToSetupPose();
    state_ = std::make_unique<AnimationState>(data_);
    lastPose_.clear();
    MarkPictureChanged();
}

void SkeletonGraphic::DrawnPose(std::vector<float>& pose) const {
    pose.clear();
    const SkeletonData& data = skeleton_->data();
    pose.reserve(data.slots.size() * 6);
    for (std::size_t i = 0; i < data.slots.size(); ++i) {
        const auto attachment = skeleton_->SlotAttachment(static_cast<int>(i));
        if (!attachment) {
            // A hidden slot adds this one marker, a shown slot six numbers.
            pose.push_back(-1);
            continue;
        }
        const engine::Vector2 at = skeleton_->BoneWorldPosition(data.slots[i].bone);
        pose.insert(pose.end(),
                    {attachment->r, attachment->g, attachment->b, attachment->a, at.x, at.y});
    }
}

void SkeletonGraphic::Update() {
    if (!state_)
        return;
    const double delta =
        unscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    state_->Update(static_cast<float>(delta) * timeScale);
    state_->Apply(*skeleton_);
    DrawnPose(pose_);
    if (pose_ != lastPose_) {
        // Swapping instead of copying keeps both buffers' storage for reuse.
        std::swap(lastPose_, pose_);
        MarkPictureChanged();
    }
}

}  // namespace toolkit
