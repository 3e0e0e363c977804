#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace toolkit {

class SkeletonGraphic;

// Keeps a UI object on a bone of a skeleton graphic as the bone moves: a
// caption rides its banner, a badge its figure. The object is placed from
// the graphic's pivot, where the skeleton's origin is drawn; put it under the
// graphic so that it shows and hides with it.
class BoneFollower : public engine::Component {
public:
    // Scene values.
    engine::Ref<SkeletonGraphic> skeletonGraphic;
    std::string boneName;

protected:
    void LateUpdate() override;

private:
    // The bone's index in the graphic's data, found once per data.
    int BoneIndex();

    const void* indexedData_ = nullptr;
    int boneIndex_ = -1;
};

}  // namespace toolkit
