/*
 * Takes over the three shared pointers by moving them into the popup's fields, replacing whatever
 * an earlier call stored.
 */
#include "social/TopicStatsSharePopup.h"

#include <utility>

void TopicStatsSharePopup::SetData(std::shared_ptr<BaseUserData> player,
                                   std::shared_ptr<TopicData> topic,
                                   std::shared_ptr<TopicStatsData> stats) {
    playerData = std::move(player);
    topicData = std::move(topic);
    statsData = std::move(stats);
}
