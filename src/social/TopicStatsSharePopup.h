#pragma once

#include <memory>

#include "ui/BasePopup.h"

class BaseUserData;
class TopicData;
class TopicStatsData;

// The share card of one topic's statistics. So far it keeps what it is to
// show: the player, the topic and the topic's statistics.
class TopicStatsSharePopup : public BasePopup {
public:
    static constexpr const char* TEMPLATE_NAME = "TopicStatsSharePopup";

    void SetData(std::shared_ptr<BaseUserData> playerData, std::shared_ptr<TopicData> topicData,
                 std::shared_ptr<TopicStatsData> statsData);

    std::shared_ptr<BaseUserData> playerData;
    std::shared_ptr<TopicData> topicData;
    std::shared_ptr<TopicStatsData> statsData;
};
