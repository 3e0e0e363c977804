#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "toolkit/SkeletonData.h"

namespace toolkit {

// One posed instance of a skeleton: where each bone stands now, which skin is
// on and what each slot shows.
class Skeleton {
public:
    explicit Skeleton(SkeletonDataPtr data);

    const SkeletonData& data() const { return *data_; }

    // The skin by name; false (and the skin unchanged) when the data has none
    // of that name. The slots show the new skin after SetSlotsToSetupPose.
    bool SetSkin(const std::string& name);
    const std::string& skinName() const { return skinName_; }

    // Every slot back to the attachment its skin gives it.
    void SetSlotsToSetupPose();
    // Every bone back to its place in the data.
    void SetBonesToSetupPose();
    void SetToSetupPose();

    // Moves a bone off its setup place by an offset (animations do this).
    void SetBoneOffset(int bone, engine::Vector2 offset);
    // The bone's place in skeleton space (parents' places added up).
    engine::Vector2 BoneWorldPosition(int bone) const;

    // What a slot shows now: the colour of its attachment, or none.
    std::optional<engine::Color> SlotAttachment(int slot) const;

private:
    SkeletonDataPtr data_;
    std::string skinName_;
    const SkeletonData::Skin* skin_ = nullptr;
    std::vector<engine::Vector2> offsets_;
    std::vector<std::optional<engine::Color>> attachments_;
};

}  // namespace toolkit
