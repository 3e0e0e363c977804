#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Texture.h"

class BaseImageData;
class FormatLabel;
class MissionData;

namespace toolkit {
class Image;
class RawImage;
class SpriteAtlas;
class Text;
}  // namespace toolkit

// A row of the missions list: picture, title, text and reward of one
// mission. The picture comes through the mission's shared image handle,
// borrowed under the row's object id while the row shows the mission.
class BaseMissionUIItem : public engine::Component {
public:
    virtual void SetData(std::shared_ptr<MissionData> data);
    virtual void UpdateView();
    // Returns the picture to its handle and forgets the mission.
    virtual void Dispose();

    // The reward sprite for an amount: "Coins" and the smallest bucket that
    // holds it (300, 1000, 5000, 10000, 50000), "Coins" alone above that.
    static std::string RewardSpriteName(int amount);
    // The reward sprite for a mission's reward: a power-up's own picture
    // ("FiftyFifties", "TimeExtensions"), coins by the amount's bucket, so
    // that a row never shows coins for a reward of another good.
    static std::string RewardSpriteName(const MissionData& mission);

    // Scene values.
    engine::Ref<toolkit::Text> titleLabel;
    engine::Ref<toolkit::Text> infoLabel;
    engine::Ref<FormatLabel> rewardLabel;
    engine::Ref<toolkit::RawImage> mainIconImage;
    engine::Ref<toolkit::Image> mainIconBgImage;
    engine::Ref<toolkit::Image> rewardTypeImage;
    std::shared_ptr<toolkit::SpriteAtlas> spriteAtlas;

    std::shared_ptr<MissionData> Data;

protected:
    void OnDestroy() override;

private:
    void TextureReady(engine::TexturePtr texture);
    void ShowPicture(const engine::TexturePtr& texture);
    void ForgetPicture();

    // The handle whose texture the row borrowed or waits for.
    std::shared_ptr<BaseImageData> image_;
};
