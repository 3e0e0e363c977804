#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "toolkit/Sprite.h"

class MissionData;

namespace toolkit {
class Image;
class Text;
class TweenAnimation;
}  // namespace toolkit

// One of the day's missions on the daily challenge screen: done (the first
// done one is the active step), or the wins still to go with its reward.
class DailyMissionUIItem : public engine::Component {
public:
    static constexpr const char* ACTIVE_RESULT = "    Completed";
    static constexpr const char* COMPLETED_RESULT = "Completed";
    static constexpr const char* WINS_TO_GO_FORMAT = "<size=85%>{0} wins to go</size>";
    static constexpr const char* REWARD_FORMAT = "x{0}";

    void SetData(std::shared_ptr<MissionData> mission, bool activeState);
    void UpdateView();
    // Finishes the text tween at once and forgets the mission.
    void Dispose();

    const std::shared_ptr<MissionData>& data() const { return data_; }
    bool hasActiveState() const { return hasActiveState_; }

    // Scene values.
    engine::Ref<toolkit::Text> titleLabel;
    engine::Ref<toolkit::Text> rewardLabel;
    engine::Ref<toolkit::Text> resultLabel;
    engine::Ref<toolkit::Image> rewardImage;
    toolkit::SpritePtr fiftyFiftiesSprite;
    toolkit::SpritePtr timeExtensionsSprite;
    toolkit::SpritePtr coinsSprite;
    engine::Color activeColor;
    engine::Color completedColor;
    engine::Ref<toolkit::Image> passedBgImage;
    engine::Ref<toolkit::Image> currentBgImage;
    engine::Ref<toolkit::Image> upcomingBgImage;
    engine::Ref<toolkit::TweenAnimation> textTween;

private:
    std::shared_ptr<MissionData> data_;
    bool hasActiveState_ = false;
};
