#include "social/TopicStatsSharePopup.h"

#include <utility>

#include "data/BaseUserData.h"
#include "data/TopicData.h"
#include "data/TopicStatsData.h"
#include "engine/CompositeFormat.h"
#include "game/TopicUIItem.h"
#include "social/RankingViewItem.h"
#include "toolkit/Text.h"
#include "ui/MeasurementDeviceController.h"
#include "ui/UserUIItem.h"

void TopicStatsSharePopup::Awake() {
    SharePopup::Awake();
    if (_correctAnswersPercentageLabel)
        _initialCorrectAnswerText = _correctAnswersPercentageLabel->text();
}

void TopicStatsSharePopup::SetData(std::shared_ptr<BaseUserData> player,
                                   std::shared_ptr<TopicData> topic,
                                   std::shared_ptr<TopicStatsData> stats) {
    playerData = std::move(player);
    topicData = std::move(topic);
    statsData = std::move(stats);
    if (_playerUiItem && playerData)
        _playerUiItem->SetData(playerData);
    if (_topicUiItem && topicData)
        _topicUiItem->SetData(topicData);
    if (_dateLabel)
        _dateLabel->set_text(DateText());
    if (!statsData)
        return;
    if (_rankingViewItem)
        _rankingViewItem->SetData(statsData->topic_rankings);
    if (_correctAnswersPercentageLabel)
        _correctAnswersPercentageLabel->set_text(engine::CompositeFormat(
            _initialCorrectAnswerText, {static_cast<long long>(statsData->correctness)}));
    // The player opened the card from a gauge already run up: no animation.
    if (_measurementDeviceController)
        _measurementDeviceController->SetData(statsData->correctness, true);
}

void TopicStatsSharePopup::Dispose() {
    if (_playerUiItem)
        _playerUiItem->Dispose();
    if (_topicUiItem)
        _topicUiItem->Dispose();
    if (_measurementDeviceController)
        _measurementDeviceController->Dispose();
    if (_rankingViewItem)
        _rankingViewItem->Dispose();
    SharePopup::Dispose();
}
