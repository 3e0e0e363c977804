#include "toolkit/SkeletonGraphic.h"

#include "engine/Time.h"

namespace toolkit {

void SkeletonGraphic::SetSkeletonData(SkeletonDataPtr data) {
    data_ = std::move(data);
    skeleton_.reset();
    state_.reset();
    if (!data_)
        return;
    skeleton_ = std::make_unique<Skeleton>(data_);
    skeleton_->SetSkin(initialSkinName);
    skeleton_->SetSlotsToSetupPose();
    state_ = std::make_unique<AnimationState>(data_);
}

void SkeletonGraphic::Update() {
    if (!state_)
        return;
    const double delta =
        unscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    state_->Update(static_cast<float>(delta) * timeScale);
    state_->Apply(*skeleton_);
}

}  // namespace toolkit
