#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/AnimationState.h"
#include "toolkit/Graphic.h"
#include "toolkit/Skeleton.h"
#include "toolkit/SkeletonData.h"

namespace toolkit {

// A UI graphic that plays a skeleton's animations: it owns a posed skeleton
// and its animation state, moves the state on every frame while it is active
// and enabled, and is drawn as each slot's coloured box placed on its bone,
// with the skeleton's origin at the rectangle's pivot.
class SkeletonGraphic : public Graphic {
public:
    // Builds the skeleton (on the initial skin) and a fresh animation state;
    // null data leaves the graphic without either.
    void SetSkeletonData(SkeletonDataPtr data);
    const SkeletonDataPtr& skeletonData() const { return data_; }

    // Null until data is set.
    Skeleton* skeleton() { return skeleton_.get(); }
    AnimationState* animationState() { return state_.get(); }

    // Scene values: the skin put on when the data is set, and the speed of
    // the animations, on game time unless unscaledTime.
    std::string initialSkinName = "default";
    float timeScale = 1;
    bool unscaledTime = false;

    // Its slots are boxes in colours and shapes painted once: a pose that
    // moves an arm leaves the rest of the picture as it was.
    bool drawnByItsParts() const override { return true; }

protected:
    void Update() override;

private:
    // What the pose draws (each slot's colour and bone position), to tell a
    // frame that moved the picture from one that did not.
    void DrawnPose(std::vector<float>& pose) const;

    SkeletonDataPtr data_;
    // The pose last drawn, and this frame's (kept to be filled again).
    std::vector<float> lastPose_;
    std::vector<float> pose_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
};

}  // namespace toolkit
