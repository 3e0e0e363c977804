#pragma once

#include <memory>
#include <string>

#include "data/TopicData.h"
#include "engine/Object.h"
#include "ui/BaseNotificationPopup.h"

class TopicUIItem;
namespace toolkit {
class Text;
}

// The prize of a finished tournament: the topic, the reward and the rank.
class TournamentRewardPopup : public BaseNotificationPopup {
public:
    // The reward with group separators; the rank through the rating format on
    // the rank label's text as designed.
    void SetData(std::shared_ptr<TopicData> topic, int reward, int rank);

    // Scene values.
    engine::Ref<TopicUIItem> _topicUiItem;
    engine::Ref<toolkit::Text> _rewardText;
    engine::Ref<toolkit::Text> _rankText;

protected:
    void Awake() override;

private:
    std::string initialRankText_;
};
