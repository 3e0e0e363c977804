#pragma once

#include <memory>
#include <string>

#include "engine/Object.h"
#include "social/SharePopup.h"

class BaseUserData;
class MeasurementDeviceController;
class RankingViewItem;
class TopicData;
class TopicStatsData;
class TopicUIItem;
class UserUIItem;
namespace toolkit {
class Text;
}

// The share card of the player's statistics in one topic: the player, the
// topic, its ranks, the date and the correct-answer percentage on a gauge.
class TopicStatsSharePopup : public SharePopup {
public:
    static constexpr const char* TEMPLATE_NAME = "TopicStatsSharePopup";

    void SetData(std::shared_ptr<BaseUserData> playerData, std::shared_ptr<TopicData> topicData,
                 std::shared_ptr<TopicStatsData> statsData);

    // What the card shows.
    std::shared_ptr<BaseUserData> playerData;
    std::shared_ptr<TopicData> topicData;
    std::shared_ptr<TopicStatsData> statsData;

    // Scene values.
    engine::Ref<UserUIItem> _playerUiItem;
    engine::Ref<TopicUIItem> _topicUiItem;
    engine::Ref<toolkit::Text> _dateLabel;
    engine::Ref<toolkit::Text> _correctAnswersPercentageLabel;
    engine::Ref<MeasurementDeviceController> _measurementDeviceController;
    engine::Ref<RankingViewItem> _rankingViewItem;

protected:
    void Awake() override;
    std::string ShareName() const override { return "stats_share"; }
    void Dispose() override;

private:
    std::string _initialCorrectAnswerText;
};
