/*
 * Each LateUpdate finds the bone's index, then sets the object's anchors and position, leaving it
 * alone while no bone matches.
 */
#include "toolkit/BoneFollower.h"

#include "engine/GameObject.h"
#include "toolkit/RectTransform.h"
#include "toolkit/SkeletonGraphic.h"

namespace toolkit {

int BoneFollower::BoneIndex() {
    const SkeletonData* data = skeletonGraphic->skeletonData().get();
    // The lookup is keyed on the data pointer alone: a changed boneName takes effect only with
    // other data, and a miss stays -1.
    if (data != indexedData_) {
        indexedData_ = data;
        boneIndex_ = data != nullptr ? data->FindBone(boneName) : -1;
    }
    return boneIndex_;
}

void BoneFollower::LateUpdate() {
    if (!skeletonGraphic || skeletonGraphic->skeleton() == nullptr)
        return;
    const int bone = BoneIndex();
    RectTransform* rect = RectTransform::Of(gameObject());
    if (bone < 0 || rect == nullptr)
        return;
    // With both anchors on the graphic's pivot, the bone's position serves unchanged as the
    // anchored position.
    const engine::Vector2 origin = RectTransform::Of(skeletonGraphic->gameObject())->pivot();
    const engine::Vector2 at = skeletonGraphic->skeleton()->BoneWorldPosition(bone);
    // Placing the object stamps its picture: only a move places it again.
    if (rect->anchorMin() != origin || rect->anchorMax() != origin)
        rect->set_anchors(origin, origin);
    if (rect->anchoredPosition() != at)
        rect->set_anchoredPosition(at);
}

}  // namespace toolkit
